/*
 * Recomputes the environment's fog in each late update from the camera's distance to its rig.
 */
#include "game/scenes/ViewDistanceFog.h"

#include "engine/core/Transform.h"
#include "engine/visual/SceneRenderer.h"
#include "game/scenes/GameContext.h"

namespace sh::game {

void ViewDistanceFog::LateUpdate() {
    SceneRenderer* scene = GameContext::Current().sceneRenderer;
    if (!scene || !camera || !rig) return;
    Environment& env = scene->environment();
    const float d = (camera->position() - rig->position()).Length();
    env.fog.enabled = true;
    env.fog.color = env.sky.horizon;
    // At a distance of 20 the fog starts at 30 and ends at 72, so the rig itself stays clear.
    env.fog.start = 1.5f * d;
    env.fog.end = 3.6f * d;
}

}  // namespace sh::game
