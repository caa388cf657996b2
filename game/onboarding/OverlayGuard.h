#pragma once
// Interface drawn above the onboarding's overlays and the start-up popups that is no part of
// them (the footer bar): while an overlay dims the start screen or such a popup is open, it is
// dimmed with the rest and lets presses through to what lies under it, so a finger on it
// neither opens a menu nor starts play.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace sh {
class CanvasGroup;
}  // namespace sh

namespace sh::game {

class OverlayGuard : public Behaviour {
public:
    // The interface root every path below starts from ("FooterMenu" under "Canvas"): the
    // lookups run every frame, so they search the root's children rather than the whole world.
    Handle<GameObject> root;
    // The guarded interface, found when first shown.
    std::vector<std::string> guardedPaths;
    std::function<bool()> overlayShown;
    // Popups that wait for an answer at start-up (the boss-level claim, the combo offer).
    std::vector<std::string> popupPaths;
    float dimmedAlpha = 0.4f;

    void LateUpdate() override;

private:
    // The object at `path` under the root, while it shows.
    GameObject* Shown(const std::string& path) const;

    std::vector<CanvasGroup*> groups_;
    bool guarding_ = false;
};

}  // namespace sh::game
