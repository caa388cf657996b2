#pragma once
// The weapon skin shop's screen: "<parent>/WeaponShop" (hidden until opened) with "Dim",
// "Panel" ("Title", "CloseButton", "Scroll/Content" with one row "Set_<Kind>" per weapon
// kind, "EarnGemsButton"), "TouchBlocker" and "Confetti". A row holds "Name",
// "AvailableAtLevel" and its three cards named by their UIDs
// ("WeaponSkin_<Kind>_Default|Realistic|Crazy"), each with "Outline", "Picture", "Style",
// "Banner_Level", "Banner_Currency", "Banner_Rv".

#include <vector>

#include "engine/math/Math.h"
#include "game/weaponskins/WeaponSkinRecords.h"

namespace sh {
class World;
class Transform;
class GameObject;
class Renderer;
}  // namespace sh

namespace sh::game {

class WeaponsShop;

WeaponsShop* BuildWeaponShop(World& world, Transform* parent, std::vector<WeaponSkinSetInfo> sets, Renderer* renderer);

// "<parent>/WeaponShopButton": opens the weapon shop.
GameObject* BuildWeaponShopButton(World& world, Transform* parent, WeaponsShop* shop, Vec2 position);

}  // namespace sh::game
