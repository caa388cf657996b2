#pragma once
// On a drop-down list's opener: when the list opens, scrolls it so the current choice is in
// view.

#include "engine/core/Behaviour.h"

namespace sh {
class Dropdown;
}

namespace sh::game {

class AutoscrollDropdown : public sh::Behaviour {
public:
    // The list on this object when null.
    sh::Dropdown* _dropdown = nullptr;

    AutoscrollDropdown() = default;
    AutoscrollDropdown(const AutoscrollDropdown& o) : sh::Behaviour(o), _dropdown(o._dropdown) {}

    // Scrolls the open list to the selected entry; false when there is nothing to scroll.
    bool ScrollToSelection();

    void Start() override;
    void OnDestroy() override;
    void OnCloned(const sh::CloneMap& map) override;

private:
    int listener_ = 0;
};

}  // namespace sh::game
