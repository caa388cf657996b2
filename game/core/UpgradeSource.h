#pragma once
// What the game controller and the hole read of an upgrade (timer, size, power). Levels are
// 1-based; table entry i holds the value at level i + 1, so `ValueAtLevel(i)` reads entry i
// (the size-step walk and the bonus-level sizes index the table that way). The wallet-and-
// upgrades code provides the real ones; a table of values stands in wherever none is wired.

#include <algorithm>
#include <vector>

namespace sh::game {

class UpgradeSource {
public:
    virtual ~UpgradeSource() = default;
    virtual int CurrentLevel() const = 0;
    // Table entry `index`, clamped into the table.
    virtual float ValueAtLevel(int index) const = 0;
    virtual void SetLevel(int level) = 0;
    virtual int MaxLevel() const = 0;
    virtual float CurrentValue() const { return ValueAtLevel(CurrentLevel() - 1); }
    // Back to level 1 after a completed level (an upgrade may keep its level where its rules
    // say so).
    virtual void ResetToLevelOne() { SetLevel(1); }
    float MaxValue() const { return ValueAtLevel(MaxLevel() - 1); }
};

// A fixed table; the level is held in memory only.
class TableUpgrade : public UpgradeSource {
public:
    explicit TableUpgrade(std::vector<float> values, int level = 1)
        : values_(std::move(values)), level_(level) {}
    int CurrentLevel() const override { return level_; }
    float ValueAtLevel(int index) const override {
        if (values_.empty()) return 0;
        return values_[std::clamp(index, 0, static_cast<int>(values_.size()) - 1)];
    }
    void SetLevel(int level) override { level_ = std::clamp(level, 1, MaxLevel()); }
    int MaxLevel() const override { return std::max(1, static_cast<int>(values_.size())); }

private:
    std::vector<float> values_;
    int level_;
};

}  // namespace sh::game
