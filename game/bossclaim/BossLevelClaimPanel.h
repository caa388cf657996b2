#pragma once
// The boss-level claim's screen: a dimmed full-screen holder on the upgrade-button layer (so
// a tap on it never starts play), a card with the red "BOSS LEVEL!" ribbon, the level number,
// a portrait of a giant boss, the purple video button and the "No thanks" button that shows
// after a moment. Paths: Canvas/BossLevelClaimPanel/Popup/ClaimButton and .../NoThanksButton.

namespace sh {
class World;
class Transform;
}  // namespace sh

namespace sh::game {

class BossLevelClaim;

BossLevelClaim* BuildBossLevelClaimPanel(World& world, Transform* canvas);

}  // namespace sh::game
