#pragma once
// Press feedback for a button: a tap bounces the button and only then runs its real
// action; while the button may not be clicked a tap rocks it and runs nothing.
// Wire the real action to `_onClickEvents`, not to the Button's own onClick.

#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"

namespace sh::game {

class ButtonAnimator : public Behaviour {
public:
    bool canBeClicked = true;
    Transform* _buttonTransform = nullptr;
    UiEvent<> _onClickEvents;
    float _originalScale = 1;  // resting x scale, taken when created
    Button* _button = nullptr;

    ButtonAnimator() = default;
    // Copies keep the settings; listeners stay with the original.
    ButtonAnimator(const ButtonAnimator& o)
        : Behaviour(o),
          canBeClicked(o.canBeClicked),
          _buttonTransform(o._buttonTransform),
          _originalScale(o._originalScale),
          _button(o._button) {}

    void Awake() override;
    void OnCloned(const CloneMap& map) override;
    void OnClick();

private:
    int listener_ = 0;
};

}  // namespace sh::game
