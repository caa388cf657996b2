/*
 * Turns the section texts into records, then lays those records out as numbered runs of nodes for
 * a given star total. Text passes through ParseText and ReadSection into the parsers' results,
 * which BuildLayout combines; the queries for nodes, locks and the play button then read the
 * finished layout without changing it. Level numbers count from 1 and level indices from 0, so
 * several functions convert between them. Nothing is stored between calls, so a layout has to be
 * rebuilt when the star total changes.
 */
#include "game/sagamap/SagaMapSections.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/config/RemoteVariableList.h"

namespace sh::game::sagamap {

using Json = nlohmann::json;

namespace {

// Reads one section object; false (with a log line naming `what`) when a member is missing or
// not a whole number, or the section has no nodes.
bool ReadSection(const Json& j, const char* what, SagaMapSectionData& out) {
    // Every check comes before the first write to `out`, so a refused section leaves the caller's
    // record as it was.
    if (!j.is_object()) {
        Log::Warning("SagaMap: ", what, " is not a JSON object; keeping the scene's section data");
        return false;
    }
    const auto req = j.find("starsRequiredToUnlockNextSection");
    const auto nodes = j.find("nodesInSection");
    if (req == j.end() || nodes == j.end() || !req->is_number_integer() || !nodes->is_number_integer()) {
        Log::Warning("SagaMap: ", what,
                     " lacks whole-number starsRequiredToUnlockNextSection and nodesInSection; "
                     "keeping the scene's section data");
        return false;
    }
    // Read as long long so that the range test sees the full value before it is narrowed to int.
    const long long n = nodes->get<long long>();
    if (n < 1 || n > 1000) {
        Log::Warning("SagaMap: ", what, " has ", n, " nodes; keeping the scene's section data");
        return false;
    }
    const long long r = req->get<long long>();
    if (r < 0) Log::Warning("SagaMap: ", what, " requires ", r, " stars; read as 0");
    out.nodesInSection = static_cast<int>(n);
    // The cap also protects BuildLayout's running sum: with parsed data, about 2000 default
    // sections of 1,000,000 stars each still fit in an int.
    out.starsRequiredToUnlockNextSection = static_cast<int>(std::clamp<long long>(r, 0, 1000000));
    return true;
}

Json ParseText(std::string_view text, const char* what, bool& ok) {
    ok = false;
    const std::string cleaned = RemoveBackslashes(text);
    // A blank text gives up before parsing, which keeps it out of the log; `ok` stays false, and
    // that flag, not the returned null value, tells the caller.
    if (cleaned.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    Json doc = Json::parse(cleaned, nullptr, false);
    if (doc.is_discarded()) {
        Log::Warning("SagaMap: ", what, " is not valid JSON; keeping the scene's section data");
        return {};
    }
    ok = true;
    return doc;
}

}  // namespace

SagaMapSections SceneSections() {
    SagaMapSections s;
    ParseSagaMapSections(kSagaMapSectionDataDefault, s);
    return s;
}

SagaMapSectionData SceneDefaultSection() {
    SagaMapSectionData d;
    ParseSagaMapSectionData(kSagaMapDefaultSectionDataDefault, d);
    return d;
}

std::string RemoveBackslashes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\\') out.push_back(c);
    return out;
}

bool ParseSagaMapSections(std::string_view text, SagaMapSections& out) {
    bool ok = false;
    const Json doc = ParseText(text, "the section list", ok);
    if (!ok) return false;
    const auto list = doc.is_object() ? doc.find("sagaSections") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array() || list->empty()) {
        Log::Warning("SagaMap: the section list has no sagaSections list; keeping the scene's section data");
        return false;
    }
    SagaMapSections parsed;
    for (const Json& e : *list) {
        SagaMapSectionData d;
        // One bad entry refuses the whole list; entries gather in `parsed`, so `out` never holds
        // half a list.
        if (!ReadSection(e, "a listed section", d)) return false;
        parsed.sagaSections.push_back(d);
    }
    out = std::move(parsed);
    return true;
}

bool ParseSagaMapSectionData(std::string_view text, SagaMapSectionData& out) {
    bool ok = false;
    const Json doc = ParseText(text, "the default section", ok);
    if (!ok) return false;
    return ReadSection(doc, "the default section", out);
}

// Gives 4, 9, 13, 17 and so on; 5 also leaves remainder 1 but is shut out by the lower bound.
bool IsBonusNode(int levelNumber) { return levelNumber == 4 || (levelNumber > 5 && levelNumber % 4 == 1); }

// Example: listed sections of 5 nodes asking 10 stars and 8 nodes asking 25, a default of 6 nodes
// asking 20, and 50 stars in total. The listed ones start at nodes 1 and 6. Since 50 meets 25,
// default sections follow at nodes 14 and 20, asking 45 and 65. 50 is below 65, so building stops
// with 25 nodes and a preview starting at 26.
SagaMapLayout BuildLayout(const SagaMapSections& list, const SagaMapSectionData& defaultSection, int totalStars,
                          [[maybe_unused]] int maxNode) {
    SagaMapLayout layout;
    int next = 1;
    int required = 0;  // the previous section's requirement
    auto add = [&](const SagaMapSectionData& d, bool fromDefault) {
        SectionPlan p;
        p.data = d;
        p.firstNode = next;
        p.fromDefault = fromDefault;
        // `required` still holds the previous section's figure here, so it must be updated after
        // this test.
        p.isAvailable = layout.sections.empty() || totalStars >= required;
        p.isMaxSection = totalStars < d.starsRequiredToUnlockNextSection;
        layout.sections.push_back(p);
        next += d.nodesInSection;
        required = d.starsRequiredToUnlockNextSection;
    };
    size_t listed = 0;
    for (; listed < list.sagaSections.size(); ++listed) {
        const SagaMapSectionData& d = list.sagaSections[listed];
        if (d.nodesInSection < 1) continue;
        add(d, false);
        if (totalStars < d.starsRequiredToUnlockNextSection) {
            // The break skips the loop's own increment; without this step the preview search would
            // find the section just added.
            ++listed;
            break;
        }
    }
    if (defaultSection.nodesInSection >= 1) {
        // A section that asks nothing more than the last one would repeat without end.
        const int step = std::max(defaultSection.starsRequiredToUnlockNextSection, 1);
        // When the list stopped on an unmet requirement, `required` already exceeds the total and
        // nothing is added. The empty test gives a map without usable listed sections one default
        // section whatever the total.
        while (layout.sections.empty() || totalStars >= required) {
            SagaMapSectionData d{required + step, defaultSection.nodesInSection};
            add(d, true);
            if (layout.sections.size() > 2000) break;  // a corrupt star total cannot run away
        }
    }
    layout.nodeCount = next - 1;
    // The preview: the next listed section, else the default section as it stands.
    SectionPlan preview;
    preview.firstNode = next;
    preview.isAvailable = false;
    preview.data = defaultSection;
    preview.fromDefault = true;
    for (size_t i = listed; i < list.sagaSections.size(); ++i)
        if (list.sagaSections[i].nodesInSection >= 1) {
            preview.data = list.sagaSections[i];
            preview.fromDefault = false;
            break;
        }
    layout.preview = preview;
    return layout;
}

// Each section covers a half-open range: first node 6 with 8 nodes holds numbers 6 to 13, which
// are indices 5 to 12.
int SectionOfLevel(const SagaMapLayout& layout, int levelIndex) {
    const int n = levelIndex + 1;
    for (size_t i = 0; i < layout.sections.size(); ++i) {
        const SectionPlan& s = layout.sections[i];
        if (n >= s.firstNode && n < s.firstNode + s.data.nodesInSection) return static_cast<int>(i);
    }
    return -1;
}

bool IsNodeUnlocked(const SagaMapLayout& layout, int levelNumber, int maxNode) {
    if (levelNumber < 1 || levelNumber > maxNode) return false;
    const int s = SectionOfLevel(layout, levelNumber - 1);
    return s >= 0 && layout.sections[static_cast<size_t>(s)].isAvailable;
}

int MaxPlayableLevelIndex(const SagaMapLayout& layout) { return layout.nodeCount - 1; }

int CapLevelIndex(const SagaMapLayout& layout, int level) {
    if (layout.nodeCount < 1) return level;
    return std::min(level, MaxPlayableLevelIndex(layout));
}

// Example: four sections, the third asking 45, and 50 stars now. Earning 8 means 42 before, so the
// result is 2 and IsNewSectionUnlocking sees 3 < 4. Earning 3 means 47 before, so the result is 4
// and nothing is unlocking.
int CalculateSavedLockIndex(const SagaMapLayout& layout, int totalStars, int newlyEarnedStars) {
    const int c = static_cast<int>(layout.sections.size());
    if (c > 1 &&
        totalStars - newlyEarnedStars < layout.sections[static_cast<size_t>(c - 2)].data.starsRequiredToUnlockNextSection)
        return c - 2;
    return c;
}

bool IsNewSectionUnlocking(int savedLockIndex, int sectionCount) { return savedLockIndex + 1 < sectionCount; }

int CurrentLockSection(const SagaMapLayout& layout, bool newSectionUnlocking) {
    const int c = static_cast<int>(layout.sections.size());
    if (c == 0) return -1;
    return newSectionUnlocking && c > 1 ? c - 2 : c - 1;
}

// The order of the tests sets the priority: locked beats in play, and in play beats cleared. A
// bonus node ignores stars and counts as cleared once the frontier has moved past it.
NodeState NodeStateOf(bool unlocked, bool isBonus, int stars, int levelNumber, int maxNode, bool inPlay) {
    if (!unlocked) return NodeState::Inactive;
    if (inPlay) return NodeState::Active;
    if (isBonus) return levelNumber < maxNode ? NodeState::Cleared : NodeState::Available;
    return stars > 0 ? NodeState::Cleared : NodeState::Available;
}

const char* NodeStateName(NodeState state) {
    switch (state) {
        case NodeState::Inactive: return "inactive";
        case NodeState::Available: return "available";
        case NodeState::Active: return "active";
        case NodeState::Cleared: return "cleared";
    }
    return "inactive";
}

std::string LockText(int count, int requirement) { return std::to_string(count) + "/" + std::to_string(requirement); }

bool LockOpens(int count, int requirement) { return count >= requirement; }

int PlayButtonLevel(const SagaMapLayout& layout, int frontier) {
    if (layout.nodeCount < 1) return -1;
    // `frontier` is an index, hence the strict comparison with the count here and the + 1 where
    // IsNodeUnlocked expects a node number.
    if (frontier >= 0 && frontier < layout.nodeCount) return frontier;
    // The highest open node: the frontier lies beyond every node, so every node of an
    // available section is open.
    for (int n = layout.nodeCount; n >= 1; --n)
        if (IsNodeUnlocked(layout, n, frontier + 1)) return n - 1;
    return 0;
}

int SanitizeLatestUnlockedNode(int saved) {
    if (saved >= 1) return saved;
    // The message spells out the replacement value, so it must change together with the constant
    // returned below.
    Log::Warning("SagaMap: saved LatestUnlockedNode ", saved, " is below 1; read as 1");
    return kLatestUnlockedNodeDefault;
}

int SanitizeActiveLockIndex(int saved) {
    if (saved >= 0) return saved;
    Log::Warning("SagaMap: saved ActiveLockIndex ", saved, " is negative; read as 0");
    return kActiveLockIndexDefault;
}

}  // namespace sh::game::sagamap
