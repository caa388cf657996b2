#pragma once
// The price and value table of one upgrade, one entry per level. Entry L - 1 holds the
// value at level L; entry L holds the price of going from L to L + 1. With the sliding
// level set on, an entry's slide columns replace the plain ones where they are not 0.

#include <string>
#include <string_view>
#include <vector>

namespace sh::game {

struct UpgradeInfo {
    float cost = 0;
    float slideLevelsCost = 0;
    float value = 0;
    float slideLevelsValues = 0;
};

struct UpgradeSO {
    std::vector<UpgradeInfo> upgradeInfo;
    // Authoring aids: the tables are generated from these; not read at run time.
    int count = 0;
    float baseCost = 0;
    float baseValue = 0;
    float costIncrement = 0;
    float valueIncrement = 0;

    int Count() const { return static_cast<int>(upgradeInfo.size()); }
    // `index` must lie in the table (callers clamp).
    float GetCost(int index, bool slideLevels) const;
    float GetValue(int index, bool slideLevels) const;

    // A table from the authoring aids (the fallback when content is missing): values rise
    // by valueIncrement a level, prices start at baseCost and grow by the factor
    // costIncrement a level.
    static UpgradeSO FromAids(int count, float baseCost, float baseValue, float costIncrement,
                              float valueIncrement);
};

enum class UpgradeKind { Timer, Size, Power };

// The built-in table of a kind: what the game plays with when its content file is bad.
UpgradeSO DefaultUpgradeTable(UpgradeKind kind);
// "ui/upgrades_timer" and so on.
std::string UpgradeTablePath(UpgradeKind kind);

// Reads a table from JSON text. A malformed file or an empty table gives false with an
// error logged; a bad field in an entry is logged with the entry's index and read as 0.
bool ParseUpgradeSO(const std::string& text, std::string_view what, UpgradeSO& out);
// False (with a line naming the file, entry and field) when a cost or value is negative or
// past what the kind can use (a hole wider than the ground, a timer of hours).
bool CheckUpgradeTable(const UpgradeSO& so, UpgradeKind kind, std::string_view what);
// The kind's table from content, or its built-in table (with a logged line) when the
// file is missing or bad.
UpgradeSO LoadUpgradeTable(UpgradeKind kind);

}  // namespace sh::game
