/*
 * Keeps the settings of the joint components and checks them before they are stored; nothing here
 * makes a physics joint itself. An accepted change goes through Changed(), and the scene's
 * BuildJoints later calls Describe() for the kind, axis and limits and adds bodies, anchors and
 * break force itself. Being enabled and disabled registers and unregisters the joint, and scene_
 * is non-null only while it is registered.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

namespace sh {

namespace {

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Angle(float degrees, const char* what) {
    if (std::isfinite(degrees) && degrees >= 0.0f) return true;
    Log::Warning("Joint: ", what, " ", degrees, " must be a finite angle of zero or more; unchanged");
    return false;
}

}  // namespace

// The scene pointer, joint id and built bodies are left at their defaults, so the copy registers
// for itself and can't destroy the original's joint.
Joint::Joint(const Joint& o)
    : Behaviour(o),
      connected_(o.connected_),
      hasConnected_(o.hasConnected_),
      anchor_(o.anchor_),
      connectedAnchor_(o.connectedAnchor_),
      autoConnectedAnchor_(o.autoConnectedAnchor_),
      breakForce_(o.breakForce_),
      enableCollision_(o.enableCollision_) {}

Joint::~Joint() {
    // RemoveJoint clears scene_, as does the scene's own destructor, so this does nothing after
    // OnDisable or once the scene has gone.
    if (scene_) scene_->RemoveJoint(this);
}

void Joint::OnEnable() {
    // AddJoint appends without looking for duplicates; this check keeps the joint in the list
    // once.
    if (!scene_) PhysicsScene::For(world()).AddJoint(this);
}

void Joint::OnDisable() {
    if (scene_) scene_->RemoveJoint(this);
}

void Joint::OnCloned(const CloneMap& map) {
    if (Rigidbody* rb = connected_.Get()) connected_ = map.Remap(rb)->handle<Rigidbody>();
}

void Joint::Changed() {
    // Forces a rebuild even when both bodies are the same as before. With the automatic connected
    // anchor on, that rebuild takes the anchor from the current pose, not the first one.
    changed_ = true;
    if (scene_) scene_->JointsChanged();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    if (body && body->gameObject() == gameObject()) {
        Log::Warning("Joint: \"", gameObject()->name(), "\" cannot be connected to its own body; unchanged");
        return;
    }
    connected_ = body ? body->handle<Rigidbody>() : Handle<Rigidbody>();
    // A handle reads null both when no body was given and when the body has gone. This flag tells
    // them apart, so BuildJoints pins to the world only in the first case.
    hasConnected_ = body != nullptr;
    Changed();
}

void Joint::SetAnchor(Vec3 anchor) {
    if (!Finite(anchor)) {
        Log::Warning("Joint: anchor is not finite; unchanged");
        return;
    }
    anchor_ = anchor;
    Changed();
}

void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConnectedAnchor_ = automatic;
    Changed();
}

void Joint::SetConnectedAnchor(Vec3 anchor) {
    if (!Finite(anchor)) {
        Log::Warning("Joint: connected anchor is not finite; unchanged");
        return;
    }
    connectedAnchor_ = anchor;
    Changed();
}

void Joint::SetBreakForce(float force) {
    // Only NaN and negatives are refused: infinity must pass, as it is the unbreakable default.
    if (std::isnan(force) || force < 0.0f) {
        Log::Warning("Joint: break force ", force, " must be zero or more; unchanged");
        return;
    }
    breakForce_ = force;
    Changed();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Changed();
}

JointId Joint::jointId() const {
    if (!scene_ || joint_ == kNoJoint || !scene_->physics().IsValidJoint(joint_)) return kNoJoint;
    return joint_;
}

bool Joint::IsBroken() const {
    const JointId id = jointId();
    // A valid id implies a non-null scene_, so the dereference relies on the check before it.
    return id != kNoJoint && scene_->physics().IsJointBroken(id);
}

void PointJoint::Describe(JointDesc& desc) const {
    desc.type = JointDesc::Type::PointToPoint;
}

void HingeJoint::SetAxis(Vec3 axis) {
    // The bound is on the squared length, so axes shorter than 0.0001 are refused: (0.00005, 0, 0)
    // gives 2.5e-9. The axis is stored as given, not normalised.
    if (!Finite(axis) || axis.LengthSq() < 1e-8f) {
        Log::Warning("HingeJoint: axis must be finite and not zero; unchanged");
        return;
    }
    axis_ = axis;
    Changed();
}

void HingeJoint::SetLimits(float lower, float upper) {
    // Equal limits pass, but a reversed pair must not be stored, since Describe() would hand it on
    // as a free hinge.
    if (!std::isfinite(lower) || !std::isfinite(upper) || lower > upper) {
        Log::Warning("HingeJoint: limits ", lower, "..", upper, " must be finite and in order; unchanged");
        return;
    }
    lower_ = lower;
    upper_ = upper;
    Changed();
}

void HingeJoint::SetUseLimits(bool use) {
    useLimits_ = use;
    Changed();
}

void HingeJoint::Describe(JointDesc& desc) const {
    desc.type = JointDesc::Type::Hinge;
    desc.axis = axis_;
    // The world's hinge is free while lower > upper.
    desc.lowerLimit = useLimits_ ? lower_ : 1.0f;
    desc.upperLimit = useLimits_ ? upper_ : -1.0f;
}

void CharacterJoint::SetTwistAxis(Vec3 axis) {
    if (!Finite(axis) || axis.LengthSq() < 1e-8f) {
        Log::Warning("CharacterJoint: twist axis must be finite and not zero; unchanged");
        return;
    }
    twistAxis_ = axis;
    Changed();
}

void CharacterJoint::SetSwingLimits(float span1, float span2) {
    // Both spans are checked before either is stored, so a bad second one leaves the old pair
    // whole.
    if (!Angle(span1, "swing limit") || !Angle(span2, "swing limit")) return;
    swing1_ = span1;
    swing2_ = span2;
    Changed();
}

void CharacterJoint::SetTwistLimit(float span) {
    if (!Angle(span, "twist limit")) return;
    twist_ = span;
    Changed();
}

void CharacterJoint::Describe(JointDesc& desc) const {
    desc.type = JointDesc::Type::ConeTwist;
    desc.axis = twistAxis_;
    desc.swingSpan1 = swing1_;
    desc.swingSpan2 = swing2_;
    desc.twistSpan = twist_;
}

}  // namespace sh
