/*
 * Adapts two kinds of upgrade to UpgradeSource. The table version keeps its own level, while the
 * other forwards to the upgrade it was given and, without one, acts as a level 1 upgrade worth 0.
 */
#include "game/core/UpgradeTableSource.h"

#include <algorithm>

#include "game/economy/IncrementalUpgrade.h"

namespace sh::game {

float UpgradeTableSource::ValueAtLevel(int index) const {
    // An empty table would give std::clamp an upper bound of -1, below its lower bound, which is
    // undefined.
    if (table_.Count() == 0) return 0;
    return table_.GetValue(std::clamp(index, 0, table_.Count() - 1), slide_);
}

void UpgradeTableSource::SetLevel(int level) {
    // With five entries, level 9 becomes 5 and level 0 becomes 1.
    level_ = std::clamp(level, 1, std::max(1, table_.Count()));
}

int IncrementalUpgradeSource::CurrentLevel() const {
    return upgrade_ ? upgrade_->GetLevel() : 1;
}
float IncrementalUpgradeSource::ValueAtLevel(int index) const {
    return upgrade_ ? upgrade_->GetLevelValue(index) : 0;
}
float IncrementalUpgradeSource::CurrentValue() const {
    return upgrade_ ? upgrade_->GetValue() : 0;
}
void IncrementalUpgradeSource::SetLevel(int level) {
    if (upgrade_) upgrade_->SetValue(level);
}
int IncrementalUpgradeSource::MaxLevel() const {
    return upgrade_ ? upgrade_->data.Count() : 1;
}

void IncrementalUpgradeSource::ResetToLevelOne() {
    if (upgrade_) upgrade_->ResetUpgrade();
}

}  // namespace sh::game
