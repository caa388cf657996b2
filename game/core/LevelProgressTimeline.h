#pragma once
// The level timeline at the top of the level screen: a row of level circles with the
// current level highlighted and bonus levels marked, with the level's power bar, the
// sprite of the weapon it unlocks and the star marks. Two layouts: DynamicTimeline builds
// its circles from the last bonus level up to the next one; StaticTimeline relabels a
// fixed row starting at the current level.

#include <vector>

#include "engine/core/Behaviour.h"

namespace sh {
class Text;
class RectTransform;
}  // namespace sh

namespace sh::game {

class WeaponCollectionProgressBar;
class UnlockWeaponSprites;

// Whether a level index is a bonus level (the level sequence's rule).
bool IsBonusLevelIndex(int levelIndex);

// The level indices a dynamic timeline shows for `level`: from the level after the last
// bonus level before it (or 0) up to and including the next bonus level at or after it.
struct TimelineSpan {
    int first = 0;
    int last = 0;
};
TimelineSpan DynamicTimelineSpan(int level);

class TimelineLevelCircle : public Behaviour {
public:
    GameObject* bonusLevelIndicator = nullptr;
    Text* levelLabel = nullptr;
    GameObject* currentLevelBackground = nullptr;
    GameObject* notCurrentLevelBackground = nullptr;

    TimelineLevelCircle() = default;
    TimelineLevelCircle(const TimelineLevelCircle& o) = default;
    void OnCloned(const CloneMap& map) override;

    // `level` is a level index; the label shows the visual number (index + 1).
    void SetLevel(int level, bool isCurrentLevel);
    int level() const { return level_; }

private:
    int level_ = -1;
};

class ProgressBarStars : public Behaviour {
public:
    std::vector<Transform*> _stars;
    RectTransform* _starParent = nullptr;

    const std::vector<Transform*>& Stars() const { return _stars; }
    RectTransform* StarsParent() const { return _starParent; }
};

class Timeline : public Behaviour {
public:
    WeaponCollectionProgressBar* progressBar = nullptr;
    UnlockWeaponSprites* unlockWeaponSprites = nullptr;
    ProgressBarStars* starsContainer = nullptr;

    virtual void SetLevel(int level) = 0;
    // Shrinks to nothing over 0.5 s (bonus levels).
    virtual void Hide();
};

class DynamicTimeline : public Timeline {
public:
    Transform* levelCirclesParent = nullptr;
    GameObject* circleTemplate = nullptr;  // copied once per circle

    void SetLevel(int level) override;
    // The circles of the current row, in order.
    std::vector<TimelineLevelCircle*> Circles() const;
};

class StaticTimeline : public Timeline {
public:
    std::vector<TimelineLevelCircle*> levelCircles;

    void SetLevel(int level) override;
};

}  // namespace sh::game
