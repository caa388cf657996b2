#pragma once
// The small motions every panel and button shares: pops, pulses, the "no" wiggle, the
// press bounce and number count-ups. All run on the main tween manager and target the
// object they move, so DOKill on it stops them.

#include <cstdint>
#include <functional>

#include "engine/tween/Tween.h"

namespace sh {
class GameObject;
class Transform;
class Text;
}  // namespace sh

namespace sh::game::feedback {

// Scale to `peak` and back to 1, `half` seconds each way, linear (a gain on a counter icon).
Sequence Pulse(Transform* t, float peak = 1.1f, float half = 0.1f);
// The refusal rock: z rotation -5 deg, to +5 over 0.05 s, three runs there and back (linear),
// then back to 0; `done` runs at the end.
Sequence Wiggle(Transform* t, std::function<void()> done = {});
// Press bounce: to 0.9 x rest over 0.05 s, back to rest over 0.05 s, then `done`.
Sequence PressBounce(Transform* t, float restScale, std::function<void()> done = {});
// Panels entering and leaving: from 0 to 1 with an overshoot, and back to 0.
Tween PopIn(Transform* t, float duration = 0.2f);
Tween PopOut(Transform* t, float duration = 0.2f);
// A springy kick of the scale that ends where it began.
Tween Punch(Transform* t, float strength = 0.2f, float duration = 0.3f);

// A banner ("SIZE UP!") shown for 1.5 s: it pops in, its first child rises into place and
// it fades in and out (through its CanvasGroup, when it has one). It stays active after.
Sequence RiseAndFade(GameObject* banner);

// Counts a number shown by `format` from `from` to `to` over `duration`, writing each step
// into `text`; the last step writes exactly `to`. The text is the tween's target.
Tween CountUp(Text* text, int64_t from, int64_t to, float duration,
              std::function<std::string(int64_t)> format);

}  // namespace sh::game::feedback
