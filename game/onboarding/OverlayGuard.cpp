/*
 * Each frame, looks up guarded objects not yet found, works out whether an overlay or popup is
 * showing, and sets the guarded canvas groups to match. The groups are written only when that
 * answer changes or a new group turns up.
 */
#include "game/onboarding/OverlayGuard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace sh::game {

GameObject* OverlayGuard::Shown(const std::string& path) const {
    GameObject* from = root.Get();
    Transform* t = from ? from->transform()->Find(path) : nullptr;
    GameObject* go = t ? t->gameObject() : nullptr;
    return go && !go->isDestroyed() && go->activeInHierarchy() ? go : nullptr;
}

void OverlayGuard::LateUpdate() {
    // The guarded interface is found once it shows (active objects only).
    bool found = false;
    groups_.resize(guardedPaths.size(), nullptr);
    for (size_t i = 0; i < guardedPaths.size(); ++i) {
        if (groups_[i]) continue;
        GameObject* go = Shown(guardedPaths[i]);
        if (!go) continue;
        CanvasGroup* g = go->GetComponent<CanvasGroup>();
        groups_[i] = g ? g : go->AddComponent<CanvasGroup>();
        // Forces a write below even if the guard state is unchanged; otherwise an object first
        // shown while an overlay is already up would stay bright and keep taking presses.
        found = true;
    }
    bool guard = overlayShown && overlayShown();
    for (const std::string& path : popupPaths)
        if (!guard && Shown(path)) guard = true;
    if (guard == guarding_ && !found) return;
    guarding_ = guard;
    for (CanvasGroup* g : groups_) {
        if (!g) continue;
        g->blocksRaycasts = !guard;
        g->alpha = guard ? dimmedAlpha : 1;
    }
}

}  // namespace sh::game
