/*
 * Subscribes to the drop-down's onShown event in Start and, whenever the list opens, scrolls it in
 * proportion to the selected entry's position; OnDestroy removes the subscription.
 */
#include "game/services/AutoscrollDropdown.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace sh::game {

// The copy constructor takes over the original's pointer, so it is passed through the clone map
// here.
void AutoscrollDropdown::OnCloned(const sh::CloneMap& map) {
    _dropdown = map.Remap(_dropdown);
}

void AutoscrollDropdown::Start() {
    if (!_dropdown) _dropdown = gameObject()->GetComponent<sh::Dropdown>();
    if (!_dropdown) return;
    sh::Handle<AutoscrollDropdown> self = handle<AutoscrollDropdown>();
    // The handle makes the callback do nothing if this component no longer exists.
    listener_ = _dropdown->onShown.AddListener([self] {
        if (AutoscrollDropdown* me = self.Get()) me->ScrollToSelection();
    });
}

void AutoscrollDropdown::OnDestroy() {
    if (_dropdown && listener_) _dropdown->onShown.RemoveListener(listener_);
}

bool AutoscrollDropdown::ScrollToSelection() {
    if (!_dropdown || !_dropdown->isActiveAndEnabled() || !_dropdown->IsInteractable()) return false;
    const int entries = static_cast<int>(_dropdown->options.size());
    if (entries <= 1) return false;
    sh::ScrollRect* scroll = _dropdown->listScroll();
    if (!scroll || !scroll->vertical || !scroll->content) return false;
    // The entries were just added: lay them out now so the list's length is known.
    for (sh::LayoutGroup* layout : scroll->content->gameObject()->GetComponents<sh::LayoutGroup>())
        layout->Arrange();
    // With 5 entries and value 1 this is 0.25, so the scroll position becomes 0.75. The check for
    // a single entry above also keeps the divisor from being 0.
    float x = static_cast<float>(_dropdown->value()) / static_cast<float>(entries - 1);
    // The scroll position runs bottom (0) to top (1), the list top to bottom.
    x = 1.0f - x;
    // The last entry would give 0 and is raised to 0.001.
    scroll->SetVerticalNormalizedPosition(std::max(x, 0.001f));
    return true;
}

}  // namespace sh::game
