#pragma once
// The end screen's object tree, on the interface layer, hidden until a level ends:
//
// "Canvas/EndScreen": "Background", "Shine", "Banner" ("Title"), "Panel/ScaleContainer" with
// "CoinsHolder", "StarsHolder" ("Star_1".."Star_3"), "LevelBonus" ("Caption", "Value"),
// "Multiplier" ("Value"), "BossDamage" ("Caption", "Value"), "Earnings" ("Bg", "Coins",
// "Gems"), "SkinProgress" ("Picture", "Fill", "Percent", "Caption", "Glow"); "RetryButton";
// "RewardMultiplier" with "Zones" / "SuperZones", "WayPoints" / "SuperWayPoints", "Hand",
// "ClaimButton" (its "Label" shows the coins under the hand, "SuperCaption" tags the super
// variant), "Arrow" (nudging towards the claim), "GemReward", "NoThanksButton" and "TouchBlocker"; "ShopButton"; "ClaimPanel"
// ("Popup" with "SkinIcon", "ClaimButton", "NoThanksButton"); "SkinFlight"; "Confetti".

namespace sh {
class World;
class Transform;
}  // namespace sh

namespace sh::game {

class EndScreen;

EndScreen* BuildEndScreen(World& world, Transform* canvas);

}  // namespace sh::game
