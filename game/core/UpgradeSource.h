#pragma once
// What the game controller and the hole read of an upgrade (timer, size, power): its level
// and the value at a level. The wallet-and-upgrades code provides the real ones; a table of
// values stands in wherever none is wired.

#include <algorithm>
#include <vector>

namespace sh::game {

class UpgradeSource {
public:
    virtual ~UpgradeSource() = default;
    virtual int CurrentLevel() const = 0;
    virtual float ValueAtLevel(int level) const = 0;
    virtual void SetLevel(int level) = 0;
    virtual int MaxLevel() const = 0;
    float CurrentValue() const { return ValueAtLevel(CurrentLevel()); }
    float MaxValue() const { return ValueAtLevel(MaxLevel()); }
};

// A fixed table; the level is held in memory only.
class TableUpgrade : public UpgradeSource {
public:
    explicit TableUpgrade(std::vector<float> values, int level = 0) : values_(std::move(values)), level_(level) {}
    int CurrentLevel() const override { return level_; }
    float ValueAtLevel(int level) const override {
        if (values_.empty()) return 0;
        return values_[std::clamp(level, 0, static_cast<int>(values_.size()) - 1)];
    }
    void SetLevel(int level) override { level_ = std::clamp(level, 0, MaxLevel()); }
    int MaxLevel() const override { return values_.empty() ? 0 : static_cast<int>(values_.size()) - 1; }

private:
    std::vector<float> values_;
    int level_;
};

}  // namespace sh::game
