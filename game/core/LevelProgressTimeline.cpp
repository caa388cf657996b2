/*
 * Works out which level indices a row covers and relabels one circle for each. DynamicTimeline
 * discards its old circles and clones the template across the span, while StaticTimeline reuses
 * the circles it holds. Both hand each circle its index and a current flag, and the circle itself
 * picks between number, bonus mark and backgrounds.
 */
#include "game/core/LevelProgressTimeline.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Graphic.h"
#include "game/core/LevelIndicesHelper.h"

namespace sh::game {

bool IsBonusLevelIndex(int i) { return LevelIndicesHelper::IsBonusLevel(i); }

TimelineSpan DynamicTimelineSpan(int level) {
    level = std::clamp(level, 0, LevelIndicesHelper::kMaxLevelIndex);
    int first = 0;
    // The scan starts one below the level, so a bonus level closes its own row instead of opening
    // the next. If 3 and 7 are bonus indices, levels 5 and 7 both give {4, 7}. With no bonus level
    // below, first stays 0.
    for (int i = level - 1; i >= 0; --i) {
        if (IsBonusLevelIndex(i)) {
            first = i + 1;
            break;
        }
    }
    int last = level;
    while (!IsBonusLevelIndex(last)) ++last;  // a bonus level comes within every 4
    return {first, last};
}

// The copied pointers still name the template's objects, so they are remapped to the clone's own;
// otherwise SetLevel on a clone would change the template.
void TimelineLevelCircle::OnCloned(const CloneMap& map) {
    bonusLevelIndicator = map.Remap(bonusLevelIndicator);
    levelLabel = map.Remap(levelLabel);
    currentLevelBackground = map.Remap(currentLevelBackground);
    notCurrentLevelBackground = map.Remap(notCurrentLevelBackground);
}

void TimelineLevelCircle::SetLevel(int level, bool isCurrentLevel) {
    level_ = level;
    if (levelLabel) levelLabel->SetText(std::to_string(level + 1));
    // A bonus level that is also the current one shows its number, not the mark.
    const bool showBonusMark = IsBonusLevelIndex(level) && !isCurrentLevel;
    if (bonusLevelIndicator) bonusLevelIndicator->SetActive(showBonusMark);
    if (levelLabel) levelLabel->gameObject()->SetActive(!showBonusMark);
    if (currentLevelBackground) currentLevelBackground->SetActive(isCurrentLevel);
    if (notCurrentLevelBackground) notCurrentLevelBackground->SetActive(!isCurrentLevel);
}

void Timeline::Hide() {
    motion::DOScale(transform(), 0.0f, 0.5f).SetEase(Ease::InBack);
}

void DynamicTimeline::SetLevel(int level) {
    if (!levelCirclesParent || !circleTemplate) {
        Log::Warning("DynamicTimeline ", gameObject()->name(),
                     ": no circle parent or template; nothing laid out");
        return;
    }
    // Children go at the end of the frame; hide them now so the new row shows alone.
    for (Transform* child : std::vector<Transform*>(levelCirclesParent->children())) {
        child->gameObject()->SetActive(false);
        world().Destroy(child->gameObject());
    }
    const TimelineSpan span = DynamicTimelineSpan(level);
    for (int i = span.first; i <= span.last; ++i) {
        GameObject* go = world().Instantiate(*circleTemplate, levelCirclesParent);
        go->SetName("Level_" + std::to_string(i + 1));
        go->SetActive(true);
        if (auto* circle = go->GetComponent<TimelineLevelCircle>()) circle->SetLevel(i, i == level);
    }
}

std::vector<TimelineLevelCircle*> DynamicTimeline::Circles() const {
    std::vector<TimelineLevelCircle*> out;
    if (!levelCirclesParent) return out;
    for (Transform* child : levelCirclesParent->children()) {
        GameObject* go = child->gameObject();
        // Circles of the previous row stay children until the end of the frame, so they are
        // skipped here.
        if (go->isDestroyed()) continue;
        if (auto* c = go->GetComponent<TimelineLevelCircle>()) out.push_back(c);
    }
    return out;
}

// With level 6 and four circles the labels read 7, 8, 9 and 10, the first highlighted. A null
// entry still uses up its number.
void StaticTimeline::SetLevel(int level) {
    for (size_t i = 0; i < levelCircles.size(); ++i)
        if (levelCircles[i]) levelCircles[i]->SetLevel(level + static_cast<int>(i), i == 0);
}

}  // namespace sh::game
