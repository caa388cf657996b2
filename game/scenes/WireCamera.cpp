// The camera: a rig that follows the hole and keeps the view on the level, the camera under
// it that pulls back as the hole grows, and the level's look (view-distance fog, the power
// texts kept above the rim).

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/visual/CameraComponent.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/hole/PlayerController.h"
#include "game/hole/PowerTextAnchor.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/ViewDistanceFog.h"

namespace sh::game {

namespace {

// The placed level's ground, for the camera to keep its view on.
std::optional<FramingBounds> LevelGroundBounds() {
    GameManager* gm = GameManager::gm;
    if (!gm || !gm->levelManager || !gm->levelManager->levelData) return std::nullopt;
    const LevelLayout& layout = *gm->levelManager->levelData;
    const Vec2 half = layout.ground.size * 0.5f;
    const Vec2 origin{layout.origin.x, layout.origin.z};
    return FramingBounds{origin - half, origin + half};
}

}  // namespace

void WireCamera(GameBuild& b) {
    GameObject* rig = b.world.Create("CameraRig");
    auto* follow = rig->AddComponent<CameraFollow>();
    follow->Target = b.hole->transform();
    follow->snapToTarget = true;  // the rig frames the hole wherever the layout starts it
    GameObject* camera = b.world.Create("Main Camera", rig->transform());
    camera->SetTag("MainCamera");
    // Three-quarter top-down at 55 degrees, looking down the level away from the player, aimed
    // a little ahead of the hole so it sits below the centre with the way forward in view.
    // Close enough at the start that the opening spans about a sixth of the screen.
    const Quat pitch = Quat::Euler(55, 0, 0);
    camera->transform()->SetLocalRotation(pitch);
    camera->transform()->SetLocalPosition(Vec3{0, 0, 2} + pitch * Vec3{0, 0, -11});
    auto* cam = camera->AddComponent<CameraComponent>();
    cam->fieldOfView = 60;
    cam->nearClip = 0.3f;
    cam->farClip = 200;
    cam->clearFlags = ClearMode::Sky;
    auto* controller = camera->AddComponent<CameraController>();
    // Size-ups pull back far enough to notice; the player's toggle is a bigger step.
    controller->zoomOutMag = 3;
    controller->boostedZoomOutMag = 2;
    controller->zoomOutButtonMag = 6;
    // Near an edge the rig stops, so the view stays on the level instead of the sky; the top
    // quarter of the screen is under the interface.
    follow->framedCamera = cam;
    follow->bounds = LevelGroundBounds;
    follow->framingMargin = 1.2f;
    follow->framingTopRow = 0.55f;
    // Each size step pulls the view back; a step grown after play ended leaves it be.
    b.hole->onSizeStage.Subscribe([controller](const SizeStage& stage) {
        GameManager* gm = GameManager::gm;
        if (stage.grown && (!gm || gm->isGameplayDone)) return;
        if (stage.instant)
            controller->InstantZoomOut(stage.boosted);
        else
            controller->ZoomOut(false, stage.boosted);
    });
}

void WireLook(GameBuild& b) {
    GameObject* look = b.world.Create("LevelLook");
    auto* fog = look->AddComponent<ViewDistanceFog>();
    if (CameraComponent* main = CameraComponent::Main(b.world)) {
        fog->camera = main->transform();
        fog->rig = main->transform()->parent();
    }
    look->AddComponent<PowerTextAnchor>()->hole = b.hole;
}

}  // namespace sh::game
