/*
 * Turns a JSON table into a list of bonus layout names plus a rule for indexes past its end.
 * Loading by id resolves a path, loads the text and parses it. The parser repairs small mistakes
 * with a warning and hands a table it can't use to Fallback, which builds the list from the layout
 * folder. That list is empty if the folder has no layouts.
 */
#include "game/content/BonusLevelsConfiguration.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/content/ContentJson.h"
#include "game/content/LayoutFolders.h"

namespace sh::game {

using namespace content_json;

namespace {

BonusLevelsConfiguration FromFolder() {
    BonusLevelsConfiguration c;
    // Paths are expected to start with the folder; the + 1 also drops the slash after it, so names
    // are stored relative to the folder.
    for (const std::string& path : Resources::List(kBonusLevelPatterns))
        c.bonusLevelNames.push_back(path.substr(kBonusLevelPatterns.size() + 1));
    if (!c.bonusLevelNames.empty()) c.defaultBonusLevelName = c.bonusLevelNames.front();
    return c;
}

BonusLevelsConfiguration Fallback(std::string_view what) {
    Log::Error(what, ": using every layout in \"", kBonusLevelPatterns, "\" instead");
    return FromFolder();
}

}  // namespace

std::optional<std::string> BonusLevelsConfiguration::GetBonusLevelName(int b) const {
    if (b < 0) return std::nullopt;
    const int count = static_cast<int>(bonusLevelNames.size());
    if (b < count) return bonusLevelNames[b];
    // Must come before the switch: with no names, b % count would divide by zero and back() would
    // read an empty vector.
    if (count == 0) return defaultBonusLevelName;
    // With three names and b = 7, Loop gives 7 % 3 = 1, the second name; UseLast gives the third;
    // UseDefault gives the default name.
    switch (exceedStrategy) {
        case Strategies::Loop:
            return bonusLevelNames[b % count];
        case Strategies::UseLast:
            return bonusLevelNames.back();
        case Strategies::UseDefault:
            return defaultBonusLevelName;
    }
    return defaultBonusLevelName;
}

std::string_view BonusConfigurationPath(BonusConfigurationId id) {
    return id == BonusConfigurationId::NewShapes ? "tables/bonus_new_shapes" : "tables/bonus_default";
}

BonusLevelsConfiguration ParseBonusConfiguration(const std::string& text, std::string_view what) {
    const std::optional<Json> doc = Parse(text, what);
    if (!doc) return Fallback(what);
    if (!doc->is_object() || !doc->contains("bonusLevelNames") || !(*doc)["bonusLevelNames"].is_array()) {
        Log::Error(what, ": 'bonusLevelNames' must be a list of layout names");
        return Fallback(what);
    }
    const std::string ctx(what);
    BonusLevelsConfiguration c;
    const Json& names = (*doc)["bonusLevelNames"];
    for (size_t i = 0; i < names.size(); ++i) {
        // A skipped entry leaves no gap: "A", 5, "B" gives A at index 0 and B at index 1, so later
        // bonus levels shift.
        if (names[i].is_string() && !names[i].get<std::string>().empty())
            c.bonusLevelNames.push_back(names[i].get<std::string>());
        else
            Log::Warning(what, ": bonusLevelNames[", i, "] must be a layout name; skipped");
    }
    // Accepts the name or the enum's number. A missing key means Loop without a warning, whereas
    // an explicit null matches no case and is warned about.
    const Json strategy = doc->value("exceedStrategy", Json("Loop"));
    if (strategy == "Loop" || strategy == 0)
        c.exceedStrategy = Strategies::Loop;
    else if (strategy == "UseLast" || strategy == 1)
        c.exceedStrategy = Strategies::UseLast;
    else if (strategy == "UseDefault" || strategy == 2)
        c.exceedStrategy = Strategies::UseDefault;
    else
        Log::Warning(what, ": 'exceedStrategy' must be Loop, UseLast or UseDefault; using Loop");
    c.defaultBonusLevelName = OptString(*doc, "defaultBonusLevelName", "", ctx);
    if (c.defaultBonusLevelName.empty() && !c.bonusLevelNames.empty()) {
        if (c.exceedStrategy == Strategies::UseDefault)
            Log::Warning(what, ": 'defaultBonusLevelName' is empty; using the first name");
        c.defaultBonusLevelName = c.bonusLevelNames.front();
    }
    // An empty default was filled from the names just above, so with no names the table is usable
    // only if it gave a default itself.
    if (c.bonusLevelNames.empty()) {
        if (c.defaultBonusLevelName.empty()) {
            Log::Error(what, ": no bonus layout names at all");
            return Fallback(what);
        }
        Log::Warning(what, ": no bonus layout names; every bonus level uses \"", c.defaultBonusLevelName,
                     "\"");
    }
    return c;
}

BonusLevelsConfiguration LoadBonusConfiguration(std::string_view resourcePath) {
    const auto asset = Resources::Load(resourcePath);
    if (!asset) {
        Log::Error("Bonus configuration \"", resourcePath, "\" not found");
        return Fallback(resourcePath);
    }
    return ParseBonusConfiguration(asset->text, resourcePath);
}

BonusLevelsConfiguration LoadBonusConfiguration(BonusConfigurationId id) {
    return LoadBonusConfiguration(BonusConfigurationPath(id));
}

}  // namespace sh::game
