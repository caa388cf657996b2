#pragma once
// The finale's weapon buttons: one per weapon kind, each with its icon, its count and a lock
// cover. A press and a release are reported with the kind (the boss fires while a button is
// held; the runner switches to the held kind). Child order of a button is fixed: icon,
// count, name, shine, and the lock cover fifth.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace sh {
class Text;
class Image;
class World;
class Transform;
class Renderer;
}  // namespace sh

namespace sh::game {

// A weapon button that also reports its press and release (the pointer goes to one handler).
class WeaponButtonHold : public Button {
public:
    int kind = 0;
    Signal<int>* onDown = nullptr;
    Signal<int>* onUp = nullptr;
    bool held = false;

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnDisable() override;
};

class WeaponPanel : public Behaviour {
public:
    static constexpr int kLockChild = 4;

    std::vector<Button*> weaponButtons;   // by kind index
    std::vector<Text*> weaponCount;       // count labels
    std::vector<Image*> weaponButtonIcons;
    std::vector<WeaponButtonHold*> holds;
    GameObject* skipButton = nullptr;

    Signal<int> onWeaponDown;  // kind index
    Signal<int> onWeaponUp;

    void Show(bool shown);
    bool Shown() const;
    // Pressable with its cover off, or not pressable with the lock cover shown.
    void EnableButton(int kind);
    void DisableButton(int kind);
    void SetButtonShown(int kind, bool shown);
    void SetCount(int kind, int count);
    void SetCountText(int kind, const std::string& text);
    bool IsHeld(int kind) const;
    int Count() const { return static_cast<int>(weaponButtons.size()); }
};

// The panel along the bottom of the screen, hidden, with the skip button above it.
// `renderer` uploads the weapon icons (null headless).
WeaponPanel* BuildWeaponPanel(World& world, Transform* canvas, Renderer* renderer = nullptr);

}  // namespace sh::game
