/*
 * Runs a drop-down whose open list exists only while it is shown. Show copies the list template
 * under the dropdown and fills it with one item per option; Hide destroys that copy. A non-null
 * `expanded_` is what marks the list as open, so it and `items_` must be reset together. Options
 * are read when the list opens, so later edits to them do not reach a list already on screen.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace sh {

void Dropdown::OnCloned(const CloneMap& map) {
    captionText = map.Remap(captionText);
    listTemplate = map.Remap(listTemplate);
    itemTemplate = map.Remap(itemTemplate);
}

void Dropdown::SetValue(int v, bool notify) {
    if (options.empty()) v = 0;
    else v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    // The new value is stored and shown before listeners run, so a listener reading value() sees
    // the new choice.
    bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    if (captionText && value_ >= 0 && value_ < static_cast<int>(options.size())) captionText->SetText(options[static_cast<size_t>(value_)]);
}

ScrollRect* Dropdown::listScroll() const {
    return expanded_ ? expanded_->GetComponentInChildren<ScrollRect>(true) : nullptr;
}

void Dropdown::Show() {
    if (expanded_ || !listTemplate || !itemTemplate) {
        if (!listTemplate || !itemTemplate) Log::Warning("Dropdown ", gameObject()->name(), ": no list template");
        return;
    }
    expanded_ = world().Instantiate(*listTemplate, transform());
    expanded_->SetName("Dropdown List");
    expanded_->SetActive(true);
    expanded_->transform()->SetAsLastSibling();
    ScrollRect* scroll = expanded_->GetComponentInChildren<ScrollRect>(true);
    // Without a scroll view or content, items go straight under the list's root.
    Transform* content = scroll && scroll->content ? scroll->content->transform() : expanded_->transform();
    items_.clear();
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = world().Instantiate(*itemTemplate, content);
        item->SetName("Item " + std::to_string(i) + ": " + options[i]);
        item->SetActive(true);
        if (Text* label = item->GetComponentInChildren<Text>(true)) label->SetText(options[i]);
        int index = static_cast<int>(i);
        if (Toggle* t = item->GetComponentInChildren<Toggle>(true)) {
            // Marked silently, and before the listener is added, so opening the list does not
            // count as a choice.
            t->SetIsOn(index == value_, false);
            // The toggle's new state is ignored: pressing the item already chosen still closes the
            // list, and SetValue sees no change and stays silent.
            t->onValueChanged.AddListener([this, index](bool) {
                SetValue(index);
                Hide();
            });
        }
        items_.push_back(item);
    }
    onShown.Invoke();
}

void Dropdown::Hide() {
    if (!expanded_) return;
    world().Destroy(expanded_);
    expanded_ = nullptr;
    items_.clear();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (expanded_) Hide();
    else Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

}  // namespace sh
