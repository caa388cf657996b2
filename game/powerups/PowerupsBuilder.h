#pragma once
// The power-ups' interface: the panel of three buttons down the left edge (clear of the
// timer and power bar at the top, the upgrade buttons at the bottom and the open middle where
// the joystick is held), the "SPEED UP!" banner, the combo offer and the layer won charges
// fly in. Paths for QA taps:
//   Canvas/PowerupPanel/MagnetButton, .../TimerButton, .../SpeedButton
//   Canvas/PowerupComboPanel/Popup/ClaimButton, Canvas/PowerupComboPanel/Popup/CloseButton

namespace sh {
class World;
class Transform;
}  // namespace sh

namespace sh::game {

class PowerupsManager;

PowerupsManager* BuildPowerups(World& w, Transform* canvas);

}  // namespace sh::game
