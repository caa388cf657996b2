#pragma once
// A drop-down list: the caption shows the chosen option; a press opens the list (a scroll
// view built from the item template), choosing an item closes it and reports the value.

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"

namespace sh {

class Text;
class ScrollRect;
class GameObject;

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    Text* captionText = nullptr;
    // The list: an inactive object holding a ScrollRect whose content receives one copy of
    // `itemTemplate` (a Toggle with a Text somewhere below it) per option.
    GameObject* listTemplate = nullptr;
    GameObject* itemTemplate = nullptr;
    UiEvent<int> onValueChanged;
    UiEvent<> onShown;  // after the list opened (the settings panel scrolls it to the choice)

    Dropdown() = default;
    Dropdown(const Dropdown& o)
        : Selectable(o), options(o.options), captionText(o.captionText), listTemplate(o.listTemplate),
          itemTemplate(o.itemTemplate), value_(o.value_) {}

    int value() const { return value_; }
    // Out-of-range values are clamped; notifies only on a change.
    void SetValue(int v, bool notify = true);
    void SetValueWithoutNotify(int v) { SetValue(v, false); }
    void RefreshShownValue();
    void Show();
    void Hide();
    bool IsExpanded() const { return expanded_ != nullptr; }
    // The open list's scroll view and its items (empty when closed).
    ScrollRect* listScroll() const;
    const std::vector<GameObject*>& items() const { return items_; }

    void OnPointerClick(const PointerEventData&) override;
    void OnCloned(const CloneMap& map) override;
    void OnDisable() override;

private:
    int value_ = 0;
    GameObject* expanded_ = nullptr;
    std::vector<GameObject*> items_;
};

}  // namespace sh
