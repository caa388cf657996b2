/*
 * Builds the row of weapon buttons and turns touches on them into press and release signals
 * carrying the kind index. A WeaponButtonHold keeps its own held flag and emits through pointers
 * to the panel's two signals, so listeners subscribe once on the panel. The panel's lists run in
 * parallel, with the kind as the index into all of them. A press that was reported gets its
 * release from the pointer, from the button being disabled, or from DisableButton.
 */
#include "game/finish/WeaponPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/WeaponTypes.h"
#include "game/ui/UiArt.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

void WeaponButtonHold::OnPointerDown(const PointerEventData& e) {
    Button::OnPointerDown(e);
    if (!interactable) return;
    // Set before the signal goes out, so a listener that asks IsHeld already gets true.
    held = true;
    if (onDown) onDown->Emit(kind);
}

void WeaponButtonHold::OnPointerUp(const PointerEventData& e) {
    Button::OnPointerUp(e);
    // A press that was refused, or whose release DisableButton has already sent, ends here without
    // a second signal.
    if (!held) return;
    held = false;
    if (onUp) onUp->Emit(kind);
}

void WeaponButtonHold::OnDisable() {
    Button::OnDisable();
    // A button switched off under the finger may get no pointer release, so the release is sent
    // from here; otherwise a listener would go on treating the weapon as held.
    if (held && onUp) onUp->Emit(kind);
    held = false;
}

void WeaponPanel::Show(bool shown) {
    gameObject()->SetActive(shown);
}

bool WeaponPanel::Shown() const {
    return gameObject()->activeSelf();
}

void WeaponPanel::EnableButton(int kind) {
    if (kind < 0 || kind >= Count()) return;
    Button* b = weaponButtons[kind];
    b->interactable = true;
    // Found by child index, so the lock cover must stay the fifth child that BuildWeaponPanel
    // adds.
    if (Transform* lock = b->transform()->GetChild(kLockChild)) lock->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
}

void WeaponPanel::DisableButton(int kind) {
    if (kind < 0 || kind >= Count()) return;
    Button* b = weaponButtons[kind];
    b->interactable = false;
    if (Transform* lock = b->transform()->GetChild(kLockChild)) lock->gameObject()->SetActive(true);
    // The button stays active under its lock cover, so OnDisable does not send the release.
    // Clearing held first also makes the later pointer release a no-op.
    if (holds[kind]->held) {
        holds[kind]->held = false;
        onWeaponUp.Emit(kind);
    }
}

void WeaponPanel::SetButtonShown(int kind, bool shown) {
    if (kind >= 0 && kind < Count()) weaponButtons[kind]->gameObject()->SetActive(shown);
}

void WeaponPanel::SetCount(int kind, int count) {
    SetCountText(kind, std::to_string(count));
}

void WeaponPanel::SetCountText(int kind, const std::string& text) {
    if (kind >= 0 && kind < Count() && weaponCount[kind]) weaponCount[kind]->SetText(text);
}

bool WeaponPanel::IsHeld(int kind) const {
    return kind >= 0 && kind < Count() && holds[kind]->held;
}

WeaponPanel* BuildWeaponPanel(World& world, Transform* canvas, Renderer* renderer) {
    GameObject* root = UiElement(world, canvas, "WeaponsPanel", {0.5f, 0}, {1080, 420}, {0, 230});
    auto* panel = root->AddComponent<WeaponPanel>();
    // Two rows of up to seven: the kinds a level has are shown, the rest stay hidden.
    constexpr float kSize = 138, kGap = 12;
    for (int k = 0; k < kWeaponKindCount; ++k) {
        const int row = k / 7, col = k % 7;
        // Column 3 is the centre and the pitch is 150, so seven tiles span -519 to 519 within the
        // 1080 width. Kind 9 is row 1, column 2: x = -150, y = -80. The layout holds 14 kinds; a
        // third row would land on the second.
        const float x = (col - 3) * (kSize + kGap);
        const float y = row == 0 ? 80 : -80;
        const std::string name = "Weapon_" + std::to_string(k);
        // A navy tile with a lighter rim, readable over pale tracks and grass alike.
        Image* face = UiRoundedImage(world, root->transform(), name.c_str(), Color{0.16f, 0.13f, 0.32f, 0.92f},
                                     {0.5f, 0.5f}, {kSize, kSize}, {x, y}, 30);
        auto* button = face->gameObject()->AddComponent<WeaponButtonHold>();
        // 0: the icon.
        Image* icon = UiRoundedImage(world, face->transform(), "Icon", Color::White(), {0.5f, 0.58f},
                                     {kSize * 0.72f, kSize * 0.72f}, {}, 0);
        const auto type = static_cast<WeaponType>(k);
        icon->sprite = UiArt::LoadImage("ui/weapons/" + std::string(WeaponTypeName(type)) + "_default.png", renderer);
        if (!icon->sprite) icon->color = Color::Hex(0xC8C8D0);
        // The decorations take no touches, which leaves the press to the tile that carries the
        // button.
        icon->raycastTarget = false;
        // 1: the count.
        Text* count = UiLabel(world, face->transform(), "Count", "0", 40, {0, -kSize * 0.36f}, {kSize, 50});
        count->raycastTarget = false;
        // 2: the kind's name (read by QA, not shown).
        GameObject* label = UiElement(world, face->transform(), std::string(WeaponTypeName(type)).c_str(),
                                      {0.5f, 0.5f}, {1, 1}, {});
        label->SetActive(false);
        // 3: the shine along the top.
        Image* shine = UiRoundedImage(world, face->transform(), "Shine", Color{1, 1, 1, 0.22f}, {0.5f, 0.9f},
                                      {kSize * 0.8f, 14}, {}, 7);
        shine->raycastTarget = false;
        // 4: the lock cover of an empty or unused kind.
        Image* lock = UiRoundedImage(world, face->transform(), "Lock", Color{0.12f, 0.1f, 0.18f, 0.62f},
                                     {0.5f, 0.5f}, {kSize, kSize}, {}, 30);
        lock->raycastTarget = false;
        if (SpriteRef padlock = UiArt::Get("lock")) {
            Image* glyph = UiRoundedImage(world, lock->transform(), "Padlock", Color::White(), {0.5f, 0.5f},
                                          {64, 64}, {}, 0);
            glyph->sprite = padlock;
            glyph->raycastTarget = false;
        }
        WeaponButtonHold* hold = button;
        // Kind equals the position in the lists, as the pushes below keep the loop's order.
        hold->kind = k;
        hold->onDown = &panel->onWeaponDown;
        hold->onUp = &panel->onWeaponUp;
        button->interactable = false;
        // A tile starts hidden, not pressable and with its cover on. EnableButton undoes all
        // three, while SetButtonShown alone shows it locked.
        face->gameObject()->SetActive(false);
        panel->weaponButtons.push_back(button);
        panel->weaponCount.push_back(count);
        panel->weaponButtonIcons.push_back(icon);
        panel->holds.push_back(hold);
    }
    // Parented to the canvas and not to the panel, so Show does not affect it; it has to be
    // switched on and off by itself.
    ButtonParts skip = UiButton(world, canvas, "SkipButton", ButtonSkin::Grey, {380, -330}, {240, 100}, {0.5f, 1});
    UiLabel(world, skip.root->transform(), "Label", "SKIP", 44, {}, {240, 100});
    skip.root->SetActive(false);
    panel->skipButton = skip.root;
    root->SetActive(false);
    return panel;
}

}  // namespace sh::game
