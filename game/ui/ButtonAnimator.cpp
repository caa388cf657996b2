/*
 * Puts a short motion between a Button's click and the action behind it: Awake subscribes OnClick,
 * which plays a bounce and then invokes `_onClickEvents`, or plays a wiggle and invokes nothing.
 */
#include "game/ui/ButtonAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "game/ui/Feedback.h"

namespace sh::game {

void ButtonAnimator::Awake() {
    if (!_buttonTransform) _buttonTransform = transform();
    _originalScale = _buttonTransform->localScale().x;
    if (!_button) _button = gameObject()->GetComponent<Button>();
    if (_button) {
        Handle<ButtonAnimator> self = handle<ButtonAnimator>();
        listener_ = _button->onClick.AddListener([self] {
            if (ButtonAnimator* a = self.Get()) a->OnClick();
        });
    }
}

void ButtonAnimator::OnCloned(const CloneMap& map) {
    // A copy's pointers still name the original's objects until they are remapped to its own.
    _buttonTransform = map.Remap(_buttonTransform);
    _button = map.Remap(_button);
}

void ButtonAnimator::OnClick() {
    Transform* t = _buttonTransform ? _buttonTransform : transform();
    // A second tap during the bounce kills it before its callback, so a quick double tap runs the
    // action once. The rotation is reset because a killed wiggle can leave the button tilted.
    motion::DOKill(t);
    t->SetLocalEulerAngles({0, 0, 0});
    if (canBeClicked) {
        Handle<ButtonAnimator> self = handle<ButtonAnimator>();
        feedback::PressBounce(t, _originalScale, [self] {
            if (ButtonAnimator* a = self.Get()) a->_onClickEvents.Invoke();
        });
    } else {
        feedback::Wiggle(t);
    }
}

}  // namespace sh::game
