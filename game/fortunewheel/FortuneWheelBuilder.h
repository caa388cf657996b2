#pragma once
// The fortune wheel's object tree: the popup (a dimmed screen, the title, the wheel with its
// rim, pegs, hub and pointer, the spin button, the video button and the countdown, the close
// button) and the start screen's wheel button with its badge. Paths for QA taps:
//   Canvas/FortuneWheel/Panel/SpinButton      (spins the waiting spin)
//   Canvas/FortuneWheel/Panel/RVSpinButton    (a rewarded video for a spin)
//   Canvas/FortuneWheel/Panel/CloseButton
//   Canvas/StartPanel/FortuneWheelButton      (opens the popup)

namespace sh {
class World;
class Transform;
class GameObject;
}  // namespace sh

namespace sh::game {

class PickerWheel;

// The popup on `canvas` (hidden until opened), with the wheel controller on its root.
PickerWheel* BuildFortuneWheel(World& world, Transform* canvas);
// The start screen's button that opens `wheel`; its badge becomes the wheel's `alertIcon`.
GameObject* BuildFortuneWheelButton(World& world, Transform* startPanel, PickerWheel* wheel);

}  // namespace sh::game
