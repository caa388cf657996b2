#pragma once
// The footer bar's object tree, with stable names for QA taps: "Canvas/FooterMenu" with "Bar"
// and the five buttons "ShopButton", "WeaponsButton", "HomeButton", "SkinsButton" and
// "LockedButton" (index 0..4), each holding "Icon", "IconSelectedPos", "Name" (the caption,
// shown while selected) and "Padlock". The bar is hidden until the start-up shows it.

namespace sh {
class World;
class Transform;
class Renderer;
}  // namespace sh

namespace sh::game {

class FooterMenuManager;

FooterMenuManager* BuildFooterMenu(World& world, Transform* canvas, Renderer* renderer = nullptr);

}  // namespace sh::game
