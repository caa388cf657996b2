/*
 * Turns the track's JSON text into RunnerTrackData, starting from the struct's defaults and
 * passing them as the fallback for scalars and track colours. LoadRunnerTrack finds the text and
 * ParseRunnerTrack reads it, so a document that is no object yields the plain defaults. Groups are
 * read before layouts, because each set stores its group as an index found by name.
 */
#include "game/runner/RunnerTrack.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/content/ContentJson.h"

namespace sh::game {

using namespace content_json;

RunnerTrackData ParseRunnerTrack(const std::string& text, std::string_view what) {
    RunnerTrackData t;
    const auto doc = Parse(text, what);
    if (!doc || !doc->is_object()) return t;
    const Json& j = *doc;
    // Lower bounds hold whatever the data says: a sectionLength of 2 becomes 5, and the counts
    // can't go below 0.
    t.sectionLength = std::max(5.0f, OptFloat(j, "sectionLength", t.sectionLength, what));
    t.pathStart = OptFloat(j, "pathStart", t.pathStart, what);
    t.startZ = OptFloat(j, "startZ", t.startZ, what);
    t.defaultSections = std::max(0, OptInt(j, "defaultSections", t.defaultSections, what));
    t.width = std::max(4.0f, OptFloat(j, "width", t.width, what));
    if (auto g = j.find("gate"); g != j.end() && g->is_object()) {
        t.gateStart = OptFloat(*g, "start", t.gateStart, what);
        t.gateStep = OptFloat(*g, "step", t.gateStep, what);
        t.gatesPerSection = std::max(0, OptInt(*g, "perSection", t.gatesPerSection, what));
        t.defaultGates = std::max(0, OptInt(*g, "defaultGates", t.defaultGates, what));
        if (auto m = g->find("materials"); m != g->end() && m->is_array()) {
            // An array replaces the default list and drops entries ToColor can't read; the check
            // after this block puts one colour back if none is left.
            t.gateColors.clear();
            for (const Json& c : *m)
                if (auto col = ToColor(c)) t.gateColors.push_back(*col);
        }
    }
    if (t.gateColors.empty()) t.gateColors.push_back(Color::Hex(0x4AB8FF));
    if (auto k = j.find("track"); k != j.end() && k->is_object()) {
        t.ground = OptColor(*k, "ground", t.ground, what);
        t.edge = OptColor(*k, "edge", t.edge, what);
        t.stripe = OptColor(*k, "stripe", t.stripe, what);
    }
    if (auto g = j.find("enemyGroups"); g != j.end() && g->is_array())
        for (const Json& e : *g) {
            EnemyGroup group;
            group.name = OptString(e, "name", "", what);
            if (auto m = e.find("members"); m != e.end() && m->is_array())
                for (const Json& p : *m)
                    if (p.is_array() && p.size() == 2) group.members.push_back({p[0].get<float>(), p[1].get<float>()});
            t.groups.push_back(std::move(group));
        }
    if (auto l = j.find("levelWiseEnemySets"); l != j.end() && l->is_array())
        for (const Json& layout : *l) {
            std::vector<EnemySet> sets;
            if (auto s = layout.find("sets"); s != layout.end() && s->is_array())
                for (const Json& e : *s) {
                    EnemySet set;
                    set.maxPercent = OptFloat(e, "maxPercent", 100, what);
                    const std::string name = OptString(e, "enemySet", "", what);
                    // The scan runs to the end, so among groups of the same name the last one
                    // wins.
                    for (size_t i = 0; i < t.groups.size(); ++i)
                        if (t.groups[i].name == name) set.group = static_cast<int>(i);
                    if (set.group < 0) Log::Warning(what, ": unknown enemy group \"", name, "\"");
                    // A set with an unknown name is kept with group -1, so code using the index
                    // must check for it first.
                    sets.push_back(set);
                }
            // Pushed even when empty, so later layouts keep their pattern index.
            t.levelWiseEnemySets.push_back(std::move(sets));
        }
    return t;
}

RunnerTrackData LoadRunnerTrack(std::string_view resourcePath) {
    const auto asset = Resources::Load(resourcePath);
    if (!asset) {
        Log::Error("runner track \"", resourcePath, "\" not found; a plain track without enemies is used");
        return {};
    }
    return ParseRunnerTrack(asset->text, resourcePath);
}

}  // namespace sh::game
