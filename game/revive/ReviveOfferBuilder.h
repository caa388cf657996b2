#pragma once
// The revive offer's panel: a dimmed screen, the card with the seconds a revive grants, the
// countdown bar, the revive button (a video, or an owned revive with its count), the gems
// button and the decline. Paths for QA taps: Canvas/RevivePanel/Popup/ReviveButton,
// .../ReviveGemsButton, .../NoThanksButton.

namespace sh {
class World;
class Transform;
}  // namespace sh

namespace sh::game {

class ReviveOffer;

ReviveOffer* BuildReviveOffer(World& world, Transform* canvas);

}  // namespace sh::game
