#pragma once
// The hole skin shop's screen: "<parent>/HoleShop" (hidden until opened) with
//   "Dim", "Panel" ("Title", "CloseButton", "Tabs/Tab_<t>" each with "Cover", "Scroll" with
//   "Content_<t>" holding one card per skin named by its UID, "EarnGemsButton"),
//   "TouchBlocker" and "Confetti".
// A card holds "Outline", "Picture", "Name", "Perk", "Banner_Level", "Banner_Currency" and
// "Banner_Rv" (each with "Text"), and "Progress" (ad cards).
// The ShopManager lives on its own object "HoleSkinShop" so it loads while the screen is
// hidden.

#include <memory>

#include "game/skins/HoleSkinCatalogue.h"

namespace sh {
class World;
class Transform;
class GameObject;
class Renderer;
}  // namespace sh

namespace sh::game {

class ShopManager;

ShopManager* BuildHoleShop(World& world, Transform* parent, std::shared_ptr<const HoleSkinCatalogue> catalogue,
                           Renderer* renderer);

// "<parent>/SkinShopButton": the active skin's picture in a round button with "SKINS" under
// it; it opens the shop. Also the shop's preview image of the active skin.
GameObject* BuildHoleShopButton(World& world, Transform* parent, ShopManager* shop, Vec2 position);

}  // namespace sh::game
