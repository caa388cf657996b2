/*
 * Gives the hole its physical form: a kinematic body with eight box walls around the opening and a
 * trigger sphere beneath it. Create builds these and sizes them through SetOpeningRadius;
 * SetGround later adds the HoleOpening. The centre and radius are remembered here so that an
 * opening made late starts with current values. Trigger contacts are passed on to the
 * PlayerController.
 */
#include "game/hole/HoleBody.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/HoleOpening.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "game/config/GameLayers.h"
#include "game/hole/PlayerController.h"

namespace sh::game {

namespace {
constexpr int kRimSegments = 8;
constexpr float kRimThickness = 0.3f;  // metres
constexpr float kRimDepth = 2.5f;
constexpr float kRimTop = -0.05f;
// The counting sphere's top sits this far under the surface, so an item is counted soon after
// it passes the opening, before the moving hole has left it behind.
constexpr float kDetectorGap = 0.3f;
}  // namespace

HoleBody* HoleBody::Create(World& world, PlayerController* hole, Vec3 position) {
    GameObject* object = world.Create("HoleBody");
    object->SetLayer(layers::kHole);
    object->transform()->SetPosition(position);
    auto* body = object->AddComponent<HoleBody>();
    body->hole = hole;
    body->centre_ = {position.x, position.z};
    body->mover_ = object->AddComponent<sh::Rigidbody>();
    body->mover_->SetKinematic(true);
    for (int i = 0; i < kRimSegments; ++i) {
        GameObject* wall = world.Create("Rim" + std::to_string(i), object->transform());
        wall->SetLayer(layers::kHole);
        body->rim_.push_back(wall->AddComponent<BoxCollider>());
    }
    body->detector_ = object->AddComponent<SphereCollider>();
    body->detector_->SetTrigger(true);
    // Must follow the creation of the walls and the sphere, because it resizes them without
    // checking that they exist.
    body->SetOpeningRadius(body->radius_);
    return body;
}

Vec3 HoleBody::position() const {
    return mover_->position();
}

void HoleBody::PlaceAt(Vec3 position) {
    mover_->SetPosition(position);
    centre_ = {position.x, position.z};
    if (opening_) opening_->SetCentre(centre_);
}

// Hands the move to the kinematic body, where PlaceAt sets the position outright. The opening gets
// the target's x and z directly, not a position read back from the body.
void HoleBody::MoveTo(Vec3 position) {
    mover_->MovePosition(position);
    centre_ = {position.x, position.z};
    if (opening_) opening_->SetCentre(centre_);
}

void HoleBody::SetGround(GameObject* ground) {
    if (!ground) return;
    // The opening is added once; later calls only swap the ground. A null ground leaves the
    // current one in place.
    if (!opening_) {
        opening_ = gameObject()->AddComponent<HoleOpening>();
        opening_->SetFallingLayer(layers::kFalling);
        opening_->surfaceHeight = 0.0f;
        opening_->SetRadius(radius_);
        opening_->SetCentre(centre_);
    }
    opening_->SetGround(ground);
}

void HoleBody::SetOpeningRadius(float radius) {
    radius_ = radius;
    detector_->SetRadius(radius);
    // With radius 1 the centre lies 1.3 down, which puts the sphere's top 0.3 below the body's
    // origin.
    detector_->SetCenter({0, -(radius + kDetectorGap), 0});
    // Rim walls around the opening, under the surface.
    const float ringRadius = radius + kRimThickness * 0.5f;
    // Half the side of an octagon around the ring, plus one wall thickness so that neighbours
    // overlap at the corners. For radius 1 that is 1.15 * 0.414 + 0.3, about 0.78.
    const float halfLength = ringRadius * std::tan(3.14159265f / kRimSegments) + kRimThickness;
    for (int i = 0; i < kRimSegments; ++i) {
        const Quat turn = Quat::Euler({0, 360.0f * i / kRimSegments, 0});
        Transform* wall = rim_[static_cast<std::size_t>(i)]->transform();
        wall->SetLocalRotation(turn);
        // The same turn rotates the wall and its offset, so the thin side faces the centre and the
        // inner face lies exactly at `radius`. Vertically a wall spans -2.55 to -0.05.
        wall->SetLocalPosition(turn * Vec3{0, 0, 1} * ringRadius + Vec3{0, kRimTop - kRimDepth * 0.5f, 0});
        rim_[static_cast<std::size_t>(i)]->SetSize({halfLength * 2, kRimDepth, kRimThickness});
    }
    // Before SetGround there is no opening yet; it will pick up the stored radius when it is made.
    if (opening_) opening_->SetRadius(radius);
}

void HoleBody::OnTriggerEnter(GameObject* other) {
    // Contacts are dropped while no controller is set.
    if (hole) hole->OnTriggerEnter(other);
}

void HoleBody::OnTriggerExit(GameObject* other) {
    if (hole) hole->OnTriggerExit(other);
}

}  // namespace sh::game
