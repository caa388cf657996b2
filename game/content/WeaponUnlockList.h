#pragma once
// The weapon unlocked at each ordinary level's end, per level-progression variant. The
// list's length also sets how many layouts the variant has: maxLevel = entries - 1.

#include <string>
#include <string_view>
#include <vector>

#include "game/content/WeaponTypes.h"

namespace sh::game {

enum class ProgressionVariant { Default, DefaultNewLevels, Slide, Slower, SlowerNewLevels, NewItemSizes };
inline constexpr int kProgressionVariantCount = 6;

struct WeaponUnlockData {
    std::vector<WeaponsToUnlock> weaponToUnlockAtEolPerLevel;

    const std::vector<WeaponsToUnlock>& WeaponToUnlockAtEolPerLevel() const {
        return weaponToUnlockAtEolPerLevel;
    }
    int maxLevel() const { return static_cast<int>(weaponToUnlockAtEolPerLevel.size()) - 1; }
};

std::string_view UnlockListPath(ProgressionVariant variant);  // "tables/unlock_default", ...
// The layout folder a variant's levels load from (shapes off); the default lists also serve
// "levelPatterns Shapes".
std::string_view LayoutFolderFor(ProgressionVariant variant);

// A value outside -1..12 becomes -1 (the entry keeps its place, so later levels keep
// theirs). A missing or unusable list is logged and replaced by "no unlock" for every
// layout in "levelPatterns".
WeaponUnlockData LoadWeaponUnlockList(ProgressionVariant variant);
WeaponUnlockData LoadWeaponUnlockList(std::string_view resourcePath);
WeaponUnlockData ParseWeaponUnlockList(const std::string& text, std::string_view what);

}  // namespace sh::game
