#include "game/scenes/HoleRendererBridge.h"

#include "engine/render/Hole.h"
#include "engine/visual/SceneRenderer.h"
#include "game/hole/HoleView.h"
#include "game/scenes/GameContext.h"

namespace sh::game {

void HoleRendererBridge::LateUpdate() {
    SceneRenderer* scene = GameContext::Current().sceneRenderer;
    if (!scene) return;
    const HoleView& view = HoleView::Current();
    if (!view.enabled) {
        scene->ClearHole();
        return;
    }
    HoleDesc hole;
    hole.enabled = true;
    hole.center = view.center;
    hole.radius = view.radius;
    hole.ringColor = view.ringColor;
    hole.fill = view.fill;
    scene->SetHole(hole);
}

void HoleRendererBridge::OnDestroy() {
    if (SceneRenderer* scene = GameContext::Current().sceneRenderer) scene->ClearHole();
}

}  // namespace sh::game
