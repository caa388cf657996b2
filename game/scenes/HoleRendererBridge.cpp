/*
 * Translates the hole's current view into a renderer description in the late update, and withdraws
 * it when the view is disabled or this object is destroyed, so no opening stays behind.
 */
#include "game/scenes/HoleRendererBridge.h"

#include <algorithm>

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
    // A deep near-black well; its top keeps a hint of the ring's hue so the soft inner wall
    // reads against the dark.
    hole.depth = std::max(4.0f, 3.0f * view.radius);
    hole.wallTop = Lerp(view.wallColor, view.ringColor, 0.12f);
    hole.wallBottom = Color{0.0f, 0.0f, 0.01f};
    hole.ringColor = view.ringColor;
    // The width follows the radius but has a floor of 0.16: radius 1 gives 0.26, radius 0.5 gives
    // 0.16 instead of 0.13. The rim factor then scales that by 0.5 to 2.
    hole.ringWidth = std::max(0.16f, 0.26f * view.radius) * std::clamp(view.rimWidth, 0.5f, 2.0f);
    hole.ringColor2 = view.ringColor2;
    // Clamped before the cast, so a value of 9 becomes pattern 7.
    hole.ringPattern = static_cast<HoleDesc::Pattern>(std::clamp(view.ringPattern, 0, 7));
    hole.ringPatternCount = view.ringPatternCount;
    hole.fill = view.fill;
    scene->SetHole(hole);
}

void HoleRendererBridge::OnDestroy() {
    if (SceneRenderer* scene = GameContext::Current().sceneRenderer) scene->ClearHole();
}

}  // namespace sh::game
