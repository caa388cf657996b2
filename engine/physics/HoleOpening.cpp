/*
 * Keeps one hole in the scene's PhysicsWorld in line with this component's settings. Enabling
 * registers with the PhysicsScene, and Apply then creates, updates or replaces the hole before
 * each step. The setters mostly store values for Apply to pick up. Release destroys the hole and
 * forgets its ground body, and the next Apply can make a new one.
 */
#include "engine/physics/HoleOpening.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"

namespace sh {

// hole_ stays kNoHole in the copy, so its Release cannot destroy the source's opening.
HoleOpening::HoleOpening(const HoleOpening& o)
    : Behaviour(o),
      followTransform(o.followTransform),
      surfaceHeight(o.surfaceHeight),
      ground_(o.ground_),
      fallingLayer_(o.fallingLayer_),
      radius_(o.radius_),
      centre_(o.centre_) {}

HoleOpening::~HoleOpening() {
    Release();
    if (scene_) scene_->RemoveOpening(this);
}

void HoleOpening::OnEnable() {
    scene_ = &PhysicsScene::For(world());
    scene_->AddOpening(this);
}

void HoleOpening::OnDisable() {
    // Release reaches the physics world through scene_, so the pointer is cleared last.
    Release();
    if (scene_) scene_->RemoveOpening(this);
    scene_ = nullptr;
}

void HoleOpening::OnCloned(const CloneMap& map) {
    if (GameObject* g = ground_.Get()) ground_ = map.Remap(g)->handle();
}

void HoleOpening::SetGround(GameObject* ground) {
    ground_ = ground ? ground->handle() : Handle<GameObject>();
    // Lets a missing body be reported again for the new ground.
    warned_ = false;
}

void HoleOpening::SetFallingLayer(int layer) {
    if (layer < 0 || layer >= kMaxLayers) {
        Log::Warning("HoleOpening: falling layer ", layer, " is out of range; unchanged");
        return;
    }
    if (layer == fallingLayer_) return;
    fallingLayer_ = layer;
    // Apply does not compare layers, so the old opening has to go here.
    Release();  // made again with the new layer before the next step
}

void HoleOpening::SetRadius(float radius) {
    // Zero is accepted; negative, infinite and NaN values are refused.
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Warning("HoleOpening: radius ", radius, " is invalid; unchanged");
        return;
    }
    radius_ = radius;
}

void HoleOpening::SetCentre(Vec2 centre) {
    followTransform = false;
    centre_ = centre;
}

void HoleOpening::Release() {
    if (scene_ && hole_ != kNoHole && scene_->physics().IsValidHole(hole_))
        scene_->physics().DestroyHole(hole_);
    // Both ids are reset even if the world no longer knows the hole, so a stale id is not used
    // again.
    hole_ = kNoHole;
    groundBody_ = kNoBody;
}

void HoleOpening::Apply() {
    if (!scene_) return;
    const BodyId body = scene_->BodyOf(ground_.Get());
    if (body == kNoBody) {
        // A ground switched off on purpose (the finale hides the level) has no body and needs
        // no opening; only an active ground without colliders is a fault worth a line.
        const GameObject* ground = ground_.Get();
        if (!warned_ && (!ground || ground->activeInHierarchy())) {
            Log::Warning("HoleOpening: \"", gameObject()->name(),
                         "\" has no ground with colliders; no opening");
            // One warning per fault: the flag is cleared when a body is found or SetGround is
            // called.
            warned_ = true;
        }
        Release();
        return;
    }
    warned_ = false;
    if (followTransform) {
        const Vec3 p = transform()->position();
        centre_ = {p.x, p.z};
    }
    PhysicsWorld& physics = scene_->physics();
    if (hole_ != kNoHole) {
        // After a Release here, control falls through to the creation below, so the replacement is
        // made in the same call.
        const std::optional<HoleOpeningDesc> current = physics.GetHole(hole_);
        // A rebuilt ground or a new surface height needs a new opening.
        if (!current || body != groundBody_ || current->surfaceHeight != surfaceHeight) Release();
    }
    if (hole_ == kNoHole) {
        HoleOpeningDesc d;
        d.ground = body;
        d.fallingLayer = fallingLayer_;
        d.centre = centre_;
        d.radius = radius_;
        d.surfaceHeight = surfaceHeight;
        hole_ = physics.CreateHole(d);
        // If creation fails both ids stay empty, and the next Apply tries again.
        groundBody_ = hole_ != kNoHole ? body : kNoBody;
        return;
    }
    // Centre and radius can change in place, so a moving or growing hole keeps its id.
    physics.SetHoleCentre(hole_, centre_);
    physics.SetHoleRadius(hole_, radius_);
}

}  // namespace sh
