/*
 * Holds a game object's physical settings and passes them on to the simulated body of the group it
 * belongs to. Most setters store the value first and then forward it if Body() finds a live body,
 * so settings made earlier are kept. Body() rebuilds a group marked dirty before giving out its
 * id, so even a getter can trigger a build. Velocities and forces are not stored here and are lost
 * when there is no body. Direct placement goes through the transform and then PushGroup, while
 * MovePosition and MoveRotation leave a target on the group and queue it.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsSceneGroup.h"

namespace sh {

namespace {

// The finite test comes with the sign test because infinity would pass the latter alone.
bool NonNegative(float value, const char* what) {
    if (std::isfinite(value) && value >= 0.0f) return true;
    Log::Warning("Rigidbody: ", what, " ", value, " must be zero or more; unchanged");
    return false;
}

}  // namespace

// Copies the settings only. The scene and group are left out because they belong to the
// registration of one component; the copy registers itself in OnEnable.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      detectCollisions_(o.detectCollisions_),
      continuousCollision_(o.continuousCollision_),
      constraints_(o.constraints_) {}

Rigidbody::~Rigidbody() {
    // Normally gone in OnDestroy; here the hierarchy may be half torn down, so no regrouping.
    if (scene_) scene_->RemoveRigidbody(this, false);
}

void Rigidbody::OnEnable() {
    // Registration happens once; disabling and enabling again only switches the active state.
    // `scene_` is tested again below because this call may have set it.
    if (!scene_) PhysicsScene::For(world()).AddRigidbody(this);
    if (scene_) scene_->SetRigidbodyActive(this, true);
}

void Rigidbody::OnDisable() {
    if (scene_) scene_->SetRigidbodyActive(this, false);
}

void Rigidbody::OnDestroy() {
    // Colliders below regroup under whatever is left, unless they go with the object.
    if (scene_) scene_->RemoveRigidbody(this, !gameObject()->isDestroyed());
}

// A result other than kNoBody means that `scene_` and `group_` are both set, which is why callers
// use them without further checks. The id is read after Build, since building may change it.
BodyId Rigidbody::Body() const {
    if (!scene_ || !group_) return kNoBody;
    if (group_->dirty) scene_->Build(*group_);
    return group_->body;
}

// The physics call takes both values together, so changing one drag sends the other along
// unchanged.
void Rigidbody::ApplyDamping() {
    if (BodyId b = Body())
        scene_->physics().SetDamping(b, PhysicsScene::DragToDamping(drag_),
                                     PhysicsScene::DragToDamping(angularDrag_));
}

BodyId Rigidbody::bodyId() const {
    return Body();
}

void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Log::Warning("Rigidbody: mass ", mass, " must be positive; unchanged");
        return;
    }
    // Stored before Body() is called, because that call may build the group.
    mass_ = mass;
    if (BodyId b = Body()) scene_->physics().SetMass(b, mass);
}

void Rigidbody::SetDrag(float drag) {
    if (!NonNegative(drag, "drag")) return;
    drag_ = drag;
    ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!NonNegative(drag, "angular drag")) return;
    angularDrag_ = drag;
    ApplyDamping();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (BodyId b = Body()) scene_->physics().SetUseGravity(b, useGravity);
}

void Rigidbody::SetKinematic(bool isKinematic) {
    if (isKinematic_ == isKinematic) return;
    isKinematic_ = isKinematic;
    // Its sensors are kinematic either way.
    if (BodyId b = Body()) {
        scene_->physics().SetBodyType(b, isKinematic ? BodyType::Kinematic : BodyType::Dynamic);
        // Comes after the type change, so the scene looks at the group with its new type already
        // in place.
        scene_->TrackMotion(*group_);
    }
}

void Rigidbody::SetDetectCollisions(bool detect) {
    detectCollisions_ = detect;
    // A group marked `standIn` keeps its collisions off even when detection is asked for. The
    // request itself is still remembered in `detectCollisions_`.
    if (BodyId b = Body()) scene_->physics().SetCollisionsEnabled(b, detect && !group_->standIn);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (BodyId b = Body())
        scene_->physics().SetAxisFactors(b, PhysicsScene::LinearFactors(constraints),
                                         PhysicsScene::AngularFactors(constraints));
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    const auto bits = static_cast<std::uint32_t>(constraints_);
    const auto rotation = static_cast<std::uint32_t>(RigidbodyConstraints::FreezeRotation);
    // Only the rotation bits are set or cleared, so frozen position axes stay frozen. Unfreezing
    // also clears a single rotation axis that was frozen on its own.
    SetConstraints(static_cast<RigidbodyConstraints>(freeze ? bits | rotation : bits & ~rotation));
}

void Rigidbody::SetContinuousCollision(bool enabled) {
    continuousCollision_ = enabled;
    if (BodyId b = Body()) scene_->physics().SetContinuousCollision(b, enabled);
}

// The simulated pose comes first; without a body the transform answers, and without a game object
// the result is zero.
Vec3 Rigidbody::position() const {
    if (BodyId b = Body()) return scene_->physics().GetPosition(b);
    return gameObject() ? transform()->position() : Vec3{};
}

Quat Rigidbody::rotation() const {
    if (BodyId b = Body()) return scene_->physics().GetRotation(b);
    return gameObject() ? transform()->rotation() : Quat{};
}

// The transform is written first, then PushGroup hands the group to the scene. Without a scene or
// group the transform still moves.
void Rigidbody::SetPosition(Vec3 position) {
    if (!gameObject()) return;
    transform()->SetPosition(position);
    if (scene_ && group_) scene_->PushGroup(*group_);
}

void Rigidbody::SetRotation(Quat rotation) {
    if (!gameObject()) return;
    transform()->SetRotation(rotation);
    if (scene_ && group_) scene_->PushGroup(*group_);
}

// Stores the target and leaves the transform alone. A second call before the queue is handled
// overwrites the first. Without a group the request is dropped.
void Rigidbody::MovePosition(Vec3 position) {
    if (!group_) return;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        Log::Warning("Rigidbody: MovePosition got a non-finite position; ignored");
        return;
    }
    group_->movePosition = position;
    // Uses `scene_` after testing only `group_`, so a group must not be set without a scene.
    scene_->Queue(group_);
}

void Rigidbody::MoveRotation(Quat rotation) {
    if (!group_) return;
    group_->moveRotation = rotation.Normalized();
    scene_->Queue(group_);
}

Vec3 Rigidbody::velocity() const {
    BodyId b = Body();
    return b ? scene_->physics().GetLinearVelocity(b) : Vec3{};
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (BodyId b = Body()) scene_->physics().SetLinearVelocity(b, velocity);
}

Vec3 Rigidbody::angularVelocity() const {
    BodyId b = Body();
    return b ? scene_->physics().GetAngularVelocity(b) : Vec3{};
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (BodyId b = Body()) scene_->physics().SetAngularVelocity(b, velocity);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (BodyId b = Body()) scene_->physics().AddForce(b, force, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (BodyId b = Body()) scene_->physics().AddForceAtPosition(b, force, worldPoint, mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (BodyId b = Body()) scene_->physics().AddTorque(b, torque, mode);
}

void Rigidbody::Sleep() {
    if (BodyId b = Body()) scene_->physics().Sleep(b);
}

void Rigidbody::WakeUp() {
    if (BodyId b = Body()) scene_->physics().WakeUp(b);
}

bool Rigidbody::IsSleeping() const {
    BodyId b = Body();
    return b && scene_->physics().IsSleeping(b);
}

// The layer belongs to the game object, so it changes there first and the group is pushed
// afterwards.
void Rigidbody::SetLayer(int layer) {
    if (!gameObject()) return;
    gameObject()->SetLayer(layer);
    if (scene_ && group_) scene_->PushGroup(*group_);
}

}  // namespace sh
