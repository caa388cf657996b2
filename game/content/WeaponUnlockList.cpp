/*
 * Turns a progression variant into its per-level unlock list: the variant picks a resource path,
 * the loaded text is parsed as JSON, and the entries become enum values in level order. Trouble
 * with the list as a whole ends in the fallback, while a bad entry costs only its own level.
 * Either way the result has at least one entry, so maxLevel() is never negative.
 */
#include "game/content/WeaponUnlockList.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/content/ContentJson.h"
#include "game/content/LayoutFolders.h"

namespace sh::game {

using namespace content_json;

namespace {

WeaponUnlockData Fallback(std::string_view what) {
    const size_t layouts = Resources::List(kLevelPatterns).size();
    Log::Error(what, ": no weapon unlocks; ", layouts, " levels from \"", kLevelPatterns,
               "\" unlock nothing");
    WeaponUnlockData d;
    // With no layouts found, one None entry is still written; an empty vector would make
    // maxLevel() -1.
    d.weaponToUnlockAtEolPerLevel.assign(std::max<size_t>(layouts, 1), WeaponsToUnlock::None);
    return d;
}

}  // namespace

std::string_view UnlockListPath(ProgressionVariant variant) {
    switch (variant) {
        case ProgressionVariant::Default:
            return "tables/unlock_default";
        case ProgressionVariant::DefaultNewLevels:
            return "tables/unlock_default_new_levels";
        case ProgressionVariant::Slide:
            return "tables/unlock_slide";
        case ProgressionVariant::Slower:
            return "tables/unlock_slower";
        case ProgressionVariant::SlowerNewLevels:
            return "tables/unlock_slower_new_levels";
        case ProgressionVariant::NewItemSizes:
            return "tables/unlock_new_item_sizes";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an int.
    return "tables/unlock_default";
}

// The two NewLevels variants share a folder with their base variants, so they differ from them
// here only by unlock list.
std::string_view LayoutFolderFor(ProgressionVariant variant) {
    switch (variant) {
        case ProgressionVariant::Slide:
            return kLevelPatternsSlide;
        case ProgressionVariant::Slower:
        case ProgressionVariant::SlowerNewLevels:
            return kLevelPatternsSlower;
        case ProgressionVariant::NewItemSizes:
            return kLevelPatternsNewItemsSizes;
        case ProgressionVariant::Default:
        case ProgressionVariant::DefaultNewLevels:
            return kLevelPatterns;
    }
    return kLevelPatterns;
}

WeaponUnlockData ParseWeaponUnlockList(const std::string& text, std::string_view what) {
    const std::optional<Json> doc = Parse(text, what);
    if (!doc) return Fallback(what);
    // Null stands both for a document that is not an object and for a missing key. Otherwise this
    // points into `doc`, which must outlive the loop below.
    const Json* list = doc->is_object() && doc->contains("weaponToUnlockAtEolPerLevel")
                           ? &(*doc)["weaponToUnlockAtEolPerLevel"]
                           : nullptr;
    if (!list || !list->is_array() || list->empty()) {
        Log::Error(what, ": 'weaponToUnlockAtEolPerLevel' must be a list with at least one entry");
        return Fallback(what);
    }
    WeaponUnlockData d;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        // The range is tested on 64 bits before narrowing to int: 4294967296 is rejected here,
        // where a 32-bit read could wrap it to 0, a valid kind. A number written as 3.0 is not an
        // integer to the JSON library and ends up as None.
        if (e.is_number_integer() && e.get<int64_t>() >= -1 && e.get<int64_t>() < kWeaponKindCount) {
            d.weaponToUnlockAtEolPerLevel.push_back(static_cast<WeaponsToUnlock>(e.get<int>()));
        } else if (e.is_string() && WeaponTypeFromName(e.get<std::string>())) {
            d.weaponToUnlockAtEolPerLevel.push_back(
                static_cast<WeaponsToUnlock>(static_cast<int>(*WeaponTypeFromName(e.get<std::string>()))));
        } else {
            Log::Warning(what, ": entry ", i, " (", e.dump(),
                         ") is not a weapon; that level unlocks nothing");
            // Pushing None instead of skipping holds the index: [2, "?", 5] gives level 2 its 5,
            // not level 1.
            d.weaponToUnlockAtEolPerLevel.push_back(WeaponsToUnlock::None);
        }
    }
    return d;
}

WeaponUnlockData LoadWeaponUnlockList(std::string_view resourcePath) {
    const auto asset = Resources::Load(resourcePath);
    if (!asset) {
        Log::Error("Weapon unlock list \"", resourcePath, "\" not found");
        return Fallback(resourcePath);
    }
    return ParseWeaponUnlockList(asset->text, resourcePath);
}

WeaponUnlockData LoadWeaponUnlockList(ProgressionVariant variant) {
    return LoadWeaponUnlockList(UnlockListPath(variant));
}

}  // namespace sh::game
