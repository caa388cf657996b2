#pragma once
// Upgrade sources for the game controller and the hole: one over a start-screen upgrade
// button, one over a bare value table (when no button is wired, e.g. headless tools).
// Levels are 1-based: level L has the table's entry L - 1.

#include "game/core/UpgradeSource.h"
#include "game/economy/UpgradeSO.h"

namespace sh::game {

class IncrementalUpgrade;

class UpgradeTableSource : public UpgradeSource {
public:
    explicit UpgradeTableSource(UpgradeSO table, int level = 1, bool slideLevels = false)
        : table_(std::move(table)), level_(level), slide_(slideLevels) {}
    int CurrentLevel() const override { return level_; }
    float ValueAtLevel(int index) const override;
    void SetLevel(int level) override;
    int MaxLevel() const override { return table_.Count(); }

private:
    UpgradeSO table_;
    int level_;
    bool slide_;
};

class IncrementalUpgradeSource : public UpgradeSource {
public:
    explicit IncrementalUpgradeSource(IncrementalUpgrade* upgrade) : upgrade_(upgrade) {}
    int CurrentLevel() const override;
    float ValueAtLevel(int index) const override;
    float CurrentValue() const override;
    void SetLevel(int level) override;
    int MaxLevel() const override;
    void ResetToLevelOne() override;

private:
    IncrementalUpgrade* upgrade_;
};

}  // namespace sh::game
