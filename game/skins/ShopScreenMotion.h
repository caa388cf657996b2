#pragma once

#include <functional>

namespace sh {
class CanvasGroup;
class GameObject;
}  // namespace sh

namespace sh::game {

// How the skin shops' screens come and go: the shop panel fades over 0.25 s while a touch
// blocker swallows presses, and the panels around it fade out of the way.

// Fades an overlay to `to` (0 hidden, 1 shown); it takes presses only while shown, and
// `deactivateAtEnd` switches its object off once it is hidden.
void FadeOverlay(CanvasGroup* group, float to, bool deactivateAtEnd);

// Fades the shop panel in from transparent, then lifts the touch blocker. Without a group the
// blocker lifts at once.
void FadeShopIn(CanvasGroup* panel, GameObject* touchBlocker);

// Fades the shop panel out and then calls `hidden` (at once without a group).
void FadeShopOut(CanvasGroup* panel, std::function<void()> hidden);

// Switches a possibly missing object.
void SetActive(GameObject* object, bool on);

}  // namespace sh::game
