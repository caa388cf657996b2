#pragma once
// One level node of the flat saga map: its number, the boss of its level (or the bonus gem),
// three stars once cleared, the cleared, available or active mark, the lit path piece leading
// to it, a padlock while locked, and the endless pulse of the node to play next. A tap on an
// open node starts its level through the level menu.

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"

namespace sh {
class Image;
class RectTransform;
class Text;
}  // namespace sh

namespace sh::game {

class ButtonAnimator;
class SagaMapPathSection;
class SagaMapSectionLock;
class StarData;

class SagaMapNode : public Behaviour {
public:
    // Makes a flying star under `parent` (hidden scale 1), the node's star template.
    std::function<RectTransform*(Transform* parent)> _flyingStar;
    GameObject* _bossIcon = nullptr;
    GameObject* bonusIcon = nullptr;
    GameObject* _starHolder = nullptr;
    Image* _bossImage = nullptr;
    RectTransform* rectTrans = nullptr;
    GameObject* _clearedNodeIndicator = nullptr;
    GameObject* _activeNodeIndicator = nullptr;
    GameObject* _availableNodeIndicator = nullptr;
    Text* _levelNumberText = nullptr;
    std::vector<StarData*> _stars;
    GameObject* _overlay = nullptr;  // the padlock over a locked node
    ButtonAnimator* buttonAnimator = nullptr;
    GameObject* _activePath = nullptr;
    SagaMapPathSection* _path = nullptr;
    SagaMapSectionLock* _sectionLock = nullptr;
    bool isUnlocked = false;
    bool _isBonus = false;
    int levelNumber = 1;  // 1-based
    float _originalScale = 1;

    void Init(int levelNumber, bool isUnlocked, bool isBonus, SagaMapSectionLock* lock, SagaMapPathSection* path,
              GameObject* activePath);
    // The endless pulse of the node to play next.
    void InitCTA();
    void NodeClicked();
    void SetAsActiveNode();
    // Unlights the stars from `previouslyOwnedStars` on and sets the current lock back to the
    // total before the new stars.
    void ResetStars(int previouslyOwnedStars, int newlyEarnedStars);
    // Lights the new stars one by one, 0.3 s apart.
    Routine AnimateStars(int previouslyOwnedStars, int newlyEarnedStars);
    // Each new star's copy flies from its lit image into the current lock, 0.25 s apart.
    Routine SpawnFlyingStars(int previouslyOwnedStars, int newlyEarnedStars);
    // The next node's unlock shown: its path piece, its mark and its pulse.
    void EnableForUnlock();
    // Before the unlock is shown: marks off, path piece hidden, pulse stopped.
    void DisableForUnlock();
    void KillTween();
    void Lock() {}

    // The mark it shows: "inactive", "available", "active" or "cleared".
    const char* MarkName() const;
    // Its first letter, "x" for active: the map's --dump-state line.
    char MarkLetter() const;
    bool Pulsing() const { return pulsing_; }

    void OnDestroy() override;

private:
    void ShowMark(GameObject* mark);
    bool pulsing_ = false;
};

}  // namespace sh::game
