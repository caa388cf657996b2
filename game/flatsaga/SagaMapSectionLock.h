#pragma once
// The star lock at the end of the last reachable section of the flat saga map: a padlock and
// the player's total stars against the stars that open the next section ("9/12"). The stars of
// a play fly into it one by one; once the count reaches the requirement the lock fades away and
// the next section fades in.

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/time/Routine.h"
#include "game/sagamap/SagaMapSections.h"

namespace sh {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace sh

namespace sh::game {

class SagaMapPathSection;
class UiGradient;

class SagaMapSectionLock : public Behaviour {
public:
    UiGradient* _gradient = nullptr;
    RectTransform* rectTransform = nullptr;
    GameObject* _lockContainer = nullptr;
    GameObject* _lock = nullptr;
    Transform* _starSprite = nullptr;
    Text* _starsText = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    Transform* _starParent = nullptr;
    int _starCount = 0;
    int _tempStarCount = 0;  // stars still flying in
    SagaMapPathSection* _path = nullptr;
    sagamap::SagaMapSectionData data;

    // Shows the lock with the total stars against the requirement.
    void Activate(const sagamap::SagaMapSectionData& data, SagaMapPathSection* path);
    void Deactivate();
    // The count before `newlyEarnedStars` (the reward flies them in).
    void ResetStars(int newlyEarnedStars);
    // Takes a flying star: scrolls to the lock, flies the star onto the star icon and counts it.
    void CollectStar(RectTransform* star);
    // Counts `value` more stars, with the icon's pulse.
    void UpdateStars(int value);
    // When the count reaches the requirement: the lock fades out and the next section opens.
    Routine CheckForUnlock();
    void SetGradient(Color next, Color lastBlend);

    bool Shown() const;
    bool Opened() const { return opened_; }
    std::string Text_() const;

private:
    Routine CollectRoutine(RectTransform* star);
    void Refresh();
    bool opened_ = false;
};

}  // namespace sh::game
