/*
 * Builds the hidden footer bar and wires each button to the manager. BuildFooterMenu makes the
 * root, a manager on an object of its own, then the backdrop and one button per row of a table
 * whose icon functions draw the pictures. Each pass of the loop fills a ButtonFooterMenu, records
 * its positions and stores it in the manager's array under the index that its taps report. The
 * layer is set once the tree is complete, and the root is switched off last.
 */
#include "game/footer/FooterMenuBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/config/GameLayers.h"
#include "game/footer/ButtonFooterMenu.h"
#include "game/footer/FooterMenuManager.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiArt.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

constexpr float kBarHeight = 200;
constexpr Vec2 kButton{204, 176};
constexpr float kIconRise = 30;

// Turns raycasts off, so a decorative shape does not take the press meant for the button under it.
Image* Shape(World& w, Transform* parent, const char* name, Color color, Vec2 pos, Vec2 size, float radius = 0) {
    Image* img = UiPlainImage(w, parent, name, color, pos, size, radius);
    img->raycastTarget = false;
    return img;
}

// The icons, drawn from the art where it has one and from plain shapes where it does not.
void ShopIcon(World& w, Transform* icon, Renderer*) {
    UiIcon(w, icon, "Coin", "coin", {0, 0}, 104)->raycastTarget = false;
}
void WeaponsIcon(World& w, Transform* icon, Renderer* renderer) {
    // Only this icon uses the renderer; the others take it so that all five fit the function
    // pointer in ButtonLook.
    Image* img = Shape(w, icon, "Weapon", Color::White(), {0, 0}, {118, 118});
    img->sprite = UiArt::LoadImage("ui/weapons/Uzi_default.png", renderer);
    img->preserveAspect = true;
}
void HomeIcon(World& w, Transform* icon, Renderer*) {
    const Color roof = Color::Hex(0xFF6B4A), wall = Color::Hex(0xFFF4E0), door = Color::Hex(0x8A5A3C);
    // A 74-unit square turned by 45 degrees stands about 52 above and below its centre. The walls
    // are made later and cover its lower part, leaving a gable; their bottom and the door's both
    // lie at -47.
    Image* top = Shape(w, icon, "Roof", roof, {0, 16}, {74, 74}, 10);
    top->transform()->SetLocalRotation(Quat::Euler({0, 0, 45}));
    Shape(w, icon, "Walls", wall, {0, -18}, {78, 58}, 8);
    Shape(w, icon, "Door", door, {0, -30}, {24, 34}, 6);
}
void SkinsIcon(World& w, Transform* icon, Renderer*) {
    // Each radius is half the side, so the squares become discs. Stacked from large to small they
    // leave rings 6 and 10 units wide round the hole.
    Shape(w, icon, "Rim", Color::Hex(0xFFFFFF), {0, 0}, {106, 106}, 53);
    Shape(w, icon, "Trim", Color::Hex(0x7CE0FF), {0, 0}, {94, 94}, 47);
    Shape(w, icon, "Hole", Color::Hex(0x15121F), {0, 0}, {74, 74}, 37);
}
void SoonIcon(World& w, Transform* icon, Renderer*) {
    UiIcon(w, icon, "Star", "star", {0, 0}, 100)->raycastTarget = false;
}

// One row of the button table: object name, first caption text, localisation key and the function
// that draws the icon.
struct ButtonLook {
    const char* name;
    const char* caption;
    const char* key;
    void (*icon)(World&, Transform*, Renderer*);
};

}  // namespace

FooterMenuManager* BuildFooterMenu(World& w, Transform* canvas, Renderer* renderer) {
    GameObject* root = UiRect(w, canvas, "FooterMenu", {0, kBarHeight * 0.5f}, {1080, kBarHeight}, {0.5f, 0});
    // The manager lives beside the bar, so it runs while the bar is hidden.
    auto* menu = w.Create("FooterMenuManager")->AddComponent<FooterMenuManager>();
    menu->footerMenu = root;
    Image* bar = UiPlainImage(w, root->transform(), "Bar", Color::Hex(0x2B2350), {0, 0}, {1080, kBarHeight});
    bar->gameObject()->GetComponent<RectTransform>()->Stretch();
    // Centred at 96 and 8 high, the edge spans 92 to 100 and ends flush with the bar's top.
    Shape(w, root->transform(), "Edge", Color::Hex(0x4B3F86), {0, kBarHeight * 0.5f - 4}, {1080, 8});

    // Row order is the button index, so it must match MenuState and the switch in
    // ClickOnButtonFooterMenu.
    const ButtonLook looks[footer::kButtonCount] = {
        {"ShopButton", "SHOP", "Footer_Shop", ShopIcon},
        {"WeaponsButton", "WEAPONS", "Footer_Weapons", WeaponsIcon},
        {"HomeButton", "HOME", "Footer_Home", HomeIcon},
        {"SkinsButton", "SKINS", "Footer_Skins", SkinsIcon},
        {"LockedButton", "SOON", "ComingSoon", SoonIcon},
    };
    const SpriteRef unselected = UiArt::Get("button_blue");
    const SpriteRef selected = UiArt::Get("button_yellow");
    for (int i = 0; i < footer::kButtonCount; ++i) {
        const ButtonLook& s = looks[i];
        // Index 2 lands in the middle: the centres are -428, -214, 0, 214 and 428. At 204 wide the
        // buttons stand 10 apart, with 10 left at each end of the 1080 bar.
        const float x = (static_cast<float>(i) - 2) * 214;
        ButtonParts b = UiButton(w, root->transform(), s.name, ButtonSkin::Blue, {x, -4}, kButton);
        auto* fb = b.root->AddComponent<ButtonFooterMenu>();
        fb->buttonImage = b.face;
        fb->button = b.button;
        fb->unselectedSprite = unselected;
        fb->selectedSprite = selected;
        GameObject* icon = UiRect(w, b.root->transform(), "Icon", {0, 0}, {120, 120});
        s.icon(w, icon->transform(), renderer);
        fb->iconTransform = icon->transform();
        // An empty marker whose place tells the button where its icon goes when selected.
        fb->selectedIconPosTransform = UiRect(w, b.root->transform(), "IconSelectedPos", {0, kIconRise}, {10, 10})->transform();
        Text* caption = UiLabel(w, b.root->transform(), "Name", s.caption, 36, {0, -58}, {200, 48});
        caption->autoSize = true;
        caption->maxSize = 36;
        caption->minSize = 20;
        caption->raycastTarget = false;
        caption->gameObject()->AddComponent<LocalizedText_TMP>(s.key);
        // Caption and padlock start hidden to agree with the button's initial flags, neither
        // selected nor locked.
        caption->gameObject()->SetActive(false);
        fb->nameGo = caption->gameObject();
        Image* padlock = UiIcon(w, b.root->transform(), "Padlock", "lock", {0, 0}, 96);
        padlock->raycastTarget = false;
        padlock->gameObject()->SetActive(false);
        fb->iconLockedGo = padlock->gameObject();
        const int index = i;
        // The instance check comes before any use of the captured pointer: the manager clears
        // instance when destroyed, so a later tap does nothing.
        b.animator->_onClickEvents.AddListener(std::function<void()>([menu, index] {
            if (FooterMenuManager::instance == menu) menu->ClickOnButtonFooterMenu(index);
        }));
        // Needs iconTransform and selectedIconPosTransform, so it stays after both are assigned.
        fb->RecordPositions();
        menu->buttonsFooterMenu[static_cast<size_t>(i)] = fb;
    }
    const int layer = Layers::NameToLayer(layers::kUpgradeButtonName);
    // A negative result means the layer name is unknown; the tree then keeps the layers it has.
    if (layer >= 0) SetLayerInTree(root, layer);
    root->SetActive(false);
    return menu;
}

}  // namespace sh::game
