#pragma once
// Converting points between interface elements: where an element sits in another element's
// space, and on the screen.

#include "engine/math/Math.h"

namespace sh {
class RectTransform;
class Transform;
}  // namespace sh

namespace sh::game {

// The anchored position that puts a centre-anchored child of `parent` over the centre of
// `target` (the two may sit in different branches of the canvas). With no parent element,
// the target's canvas point.
Vec2 AnchoredPositionOver(const RectTransform* target, const Transform* parent);
// The centre of `target` in screen pixels, origin top-left.
Vec2 ScreenPointOf(const RectTransform* target);

}  // namespace sh::game
