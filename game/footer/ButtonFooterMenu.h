#pragma once
// One button of the footer bar: selected, its icon rises and its caption pops in; unselected,
// the icon settles and the caption hides; locked, a padlock takes the icon's place, the
// button greys and a tap shakes the padlock.

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/time/Routine.h"
#include "engine/ui/Sprite.h"

namespace sh {
class Image;
class Button;
}  // namespace sh

namespace sh::game {

class ButtonFooterMenu : public Behaviour {
public:
    Color grayOverlayColorLocked{0.55f, 0.55f, 0.62f, 1};
    SpriteRef unselectedSprite, selectedSprite;
    Transform* selectedIconPosTransform = nullptr;
    float introMovingDuration = 1;
    float introStartingPosOffset = -100;
    float shakeDuration = 0.3f;
    Vec3 shakeStrength{0, 0, 20};
    int shakeVibrato = 20;
    float iconTimeToMove = 0.5f;
    Image* buttonImage = nullptr;
    Transform* iconTransform = nullptr;
    GameObject* nameGo = nullptr;
    GameObject* iconLockedGo = nullptr;
    Button* button = nullptr;
    Vec3 unselectedIconPos{}, selectedIconPos{};
    bool isSelected = false;
    bool isLocked = false;
    Vec3 initialPos{}, appearStartingPos{};

    bool IsSelected() const { return isSelected; }
    bool IsLocked() const { return isLocked; }
    void Selected();
    void Unselected();
    void SetLockedOrNot(bool locked);
    void ClickedOnLockedButton();
    void Appear(float delay);

    // Records the icon's resting and raised places and the button's own (call once built).
    void RecordPositions();
    void Start() override;

private:
    Routine CaptionReveal();
    bool positionsRecorded_ = false;
    RoutineHandle reveal_{};
    bool revealing_ = false;
};

}  // namespace sh::game
