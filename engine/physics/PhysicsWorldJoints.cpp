// Constraints between bodies and their breaking.

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace sh {

using physics_detail::Body;
using physics_detail::Joint;
using physics_detail::ToBt;

namespace {

// `ta`, `tb` are the bodies' poses; `la`, `lb` where their shapes sit in them, since the library
// takes frames relative to the shapes.
std::unique_ptr<btTypedConstraint> MakeConstraint(const JointDesc& desc, btRigidBody& a, btRigidBody& b,
                                                  const btTransform& ta, const btTransform& tb,
                                                  const btTransform& la, const btTransform& lb) {
    // The anchors and axes in `desc` are relative to the body's pose. The inverse shape frames
    // turn them into frames relative to the shapes.
    const btTransform toA = la.inverse(), toB = lb.inverse();
    const btVector3 anchorA = ToBt(desc.anchorA);
    // The automatic anchor is the same world point seen from B. With no rotation, A at x = 2, B at
    // x = 5 and anchorA at x = 1, the point is x = 3 in the world and anchorB becomes x = -2. For
    // a joint to the world, `tb` is identity, so anchorB is a world position.
    const btVector3 anchorB = desc.autoAnchorB ? tb.inverse() * (ta * anchorA) : ToBt(desc.anchorB);
    const btVector3 pivotA = toA * anchorA, pivotB = toB * anchorB;
    Vec3 axis = desc.axis.Normalized();
    // A normalized axis has squared length 1, so 0.5 cleanly tells it from a zero one despite
    // rounding. A point-to-point joint does not use the axis and gets no warning.
    if (axis.LengthSq() < 0.5f) {
        if (desc.type != JointDesc::Type::PointToPoint) Log::Warning("Physics: joint axis is zero; using +X");
        axis = {1, 0, 0};
    }
    switch (desc.type) {
        case JointDesc::Type::PointToPoint:
            return std::make_unique<btPoint2PointConstraint>(a, b, pivotA, pivotB);
        case JointDesc::Type::Hinge: {
            const btVector3 axisA = ToBt(axis);
            // The transpose of a rotation is its inverse, so this takes the axis from A to the
            // world and then into B. If A is unrotated and B is turned 90 degrees about Z, A's +X
            // axis becomes -Y in B.
            const btVector3 axisB = tb.getBasis().transpose() * (ta.getBasis() * axisA);
            auto hinge = std::make_unique<btHingeConstraint>(a, b, pivotA, pivotB, toA.getBasis() * axisA,
                                                             toB.getBasis() * axisB);
            // A lower limit above the upper one means no limit, and the hinge turns freely. Limits
            // of -45 and 90 degrees reach the library as about -0.785 and 1.571 radians.
            if (desc.lowerLimit <= desc.upperLimit)
                hinge->setLimit(desc.lowerLimit * kDeg2Rad, desc.upperLimit * kDeg2Rad);
            return hinge;
        }
        case JointDesc::Type::ConeTwist: {
            // The library twists about the frame's X axis.
            const btTransform frameA(ToBt(physics_detail::FromToRotation({1, 0, 0}, axis)), anchorA);
            // Both frames get the same world orientation, so swing and twist are zero in the pose
            // the bodies have at creation and the spans are measured from there.
            const btMatrix3x3 basisB = tb.getBasis().transpose() * ta.getBasis() * frameA.getBasis();
            const btTransform frameB(basisB, anchorB);
            auto cone = std::make_unique<btConeTwistConstraint>(a, b, toA * frameA, toB * frameB);
            cone->setLimit(desc.swingSpan1 * kDeg2Rad, desc.swingSpan2 * kDeg2Rad, desc.twistSpan * kDeg2Rad);
            return cone;
        }
    }
    return nullptr;
}

}  // namespace

// Keeps joints in place on a body whose shape frame has changed. Constraint frames are stored
// relative to that frame, so each is carried from the old one to the new one. Call it once
// ShapeFrame() already gives the new value, passing the previous one. If the shape frame moves
// from x = 0 to x = 1, a pivot stored at x = 3 becomes x = 2, the same point of the body.
void PhysicsWorld::Impl::RefitJoints(Body& body, const btTransform& oldShapeFrame) {
    const btTransform delta = body.ShapeFrame().inverse() * oldShapeFrame;
    if (body.joints.empty() || delta == btTransform::getIdentity()) return;
    for (JointId id : body.joints) {
        Joint* joint = FindJoint(id);
        if (joint == nullptr) continue;
        // CreateJoint refuses to join a body to itself, so the body is on exactly one side and
        // only that side's frame changes.
        const bool sideA = joint->a == body.id;
        btTypedConstraint* c = joint->constraint.get();
        if (auto* p2p = dynamic_cast<btPoint2PointConstraint*>(c)) {
            if (sideA)
                p2p->setPivotA(delta * p2p->getPivotInA());
            else
                p2p->setPivotB(delta * p2p->getPivotInB());
        } else if (auto* hinge = dynamic_cast<btHingeConstraint*>(c)) {
            // setFrames replaces both frames, so the other side is read first and handed back as
            // it was.
            const btTransform a = hinge->getAFrame(), b = hinge->getBFrame();
            hinge->setFrames(sideA ? delta * a : a, sideA ? b : delta * b);
        } else if (auto* cone = dynamic_cast<btConeTwistConstraint*>(c)) {
            const btTransform a = cone->getAFrame(), b = cone->getBFrame();
            cone->setFrames(sideA ? delta * a : a, sideA ? b : delta * b);
        }
    }
}

// Ids start at 1 and index the table with an offset of one: id 1 is slot 0, and an id equal to the
// table size is the last slot. A destroyed joint leaves a null slot, so its id also gives null
// here.
Joint* PhysicsWorld::Impl::FindJoint(JointId id) const {
    if (id == kNoJoint || id > joints.size()) return nullptr;
    return joints[id - 1].get();
}

// The `inWorld` flag makes repeated calls harmless: a joint that broke has already been taken out
// when DestroyJoint comes to it. The constraint object stays owned by the joint.
void PhysicsWorld::Impl::RemoveJointFromWorld(Joint& joint) {
    if (!joint.inWorld) return;
    world->removeConstraint(joint.constraint.get());
    joint.inWorld = false;
}

// Bullet disables a constraint whose impulse passes its threshold, so a disabled one still in the
// world has just broken. The `broken` flag makes sure it is reported once. The joint keeps its
// slot until DestroyJoint, which lets IsJointBroken answer for it. Ids are appended to `broken`
// without clearing it.
void PhysicsWorld::Impl::CollectBrokenJoints(std::vector<JointId>& broken) {
    for (auto& joint : joints) {
        if (!joint || joint->broken || !joint->inWorld || joint->constraint->isEnabled()) continue;
        joint->broken = true;
        // Out of the world, so the bodies it held apart may touch again.
        RemoveJointFromWorld(*joint);
        broken.push_back(joint->id);
    }
}

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
    Impl& w = *impl_;
    // Both bodies are checked before anything is built, so a failed call changes nothing and
    // returns kNoJoint. A missing bodyB is an error only if one was asked for; kNoBody ties A to
    // the world.
    Body* a = w.Get(desc.bodyA, "CreateJoint");
    Body* b = desc.bodyB == kNoBody ? nullptr : w.Get(desc.bodyB, "CreateJoint");
    if (a == nullptr || (desc.bodyB != kNoBody && b == nullptr)) return kNoJoint;
    if (a == b) {
        Log::Warning("Physics: a joint cannot connect body ", desc.bodyA, " to itself");
        return kNoJoint;
    }
    // Bullet needs two bodies, so a joint to the world uses its shared fixed body, with identity
    // for both the pose and the shape frame.
    btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
    const btTransform tb = b ? b->Pose() : btTransform::getIdentity();
    const btTransform lb = b ? b->ShapeFrame() : btTransform::getIdentity();

    auto joint = std::make_unique<Joint>();
    // The id must match the slot the joint is pushed into below, because FindJoint looks at id -
    // 1. With four slots in use, empty ones included, the new id is 5 and its slot is 4.
    joint->id = static_cast<JointId>(w.joints.size() + 1);
    joint->a = desc.bodyA;
    joint->b = desc.bodyB;
    joint->collideConnected = desc.collideConnected;
    joint->constraint = MakeConstraint(desc, *a->rb, rbB, a->Pose(), tb, a->ShapeFrame(), lb);
    // An infinite break force leaves the library's default threshold, which does not break. A
    // force of 600 with a fixed step of 0.02 becomes an impulse limit of 12; a negative force
    // becomes 0.
    if (std::isfinite(desc.breakForce)) {
        // The library breaks on impulse per step.
        joint->constraint->setBreakingImpulseThreshold(std::max(0.0f, desc.breakForce) *
                                                       w.settings.fixedStep);
    }
    const JointId id = joint->id;
    a->joints.push_back(id);
    if (b) b->joints.push_back(id);
    w.joints.push_back(std::move(joint));
    Joint& added = *w.joints.back();
    // The constraint joins the world only if its bodies are there; otherwise the joint exists with
    // `inWorld` false. The second argument switches off collisions between the two linked bodies,
    // which means something only when there is a real second body.
    if (a->inWorld && (b == nullptr || b->inWorld)) {
        w.world->addConstraint(added.constraint.get(), b != nullptr && !added.collideConnected);
        added.inWorld = true;
    }
    // A sleeping body would not react to the new joint, so both ends are woken.
    a->rb->activate(true);
    if (b) b->rb->activate(true);
    return id;
}

void PhysicsWorld::DestroyJoint(JointId id) {
    Impl& w = *impl_;
    Joint* joint = w.FindJoint(id);
    if (joint == nullptr) {
        Log::Warning("Physics: DestroyJoint on unknown joint ", id);
        return;
    }
    // The world holds a plain pointer to the constraint, so it must let go before the reset below
    // frees it.
    w.RemoveJointFromWorld(*joint);
    for (BodyId bodyId : {joint->a, joint->b})
        if (Body* body = w.Find(bodyId)) std::erase(body->joints, id);
    // The slot is emptied rather than erased: erasing would shift later joints and break the link
    // between their ids and their slots.
    w.joints[id - 1].reset();
}

// A broken joint still counts as valid until it is destroyed.
bool PhysicsWorld::IsValidJoint(JointId id) const {
    return impl_->FindJoint(id) != nullptr;
}

bool PhysicsWorld::IsJointBroken(JointId id) const {
    const Joint* joint = impl_->FindJoint(id);
    return joint && joint->broken;
}

void PhysicsWorld::SetJointBreakCallback(JointBreakCallback callback) {
    impl_->onJointBreak = std::move(callback);
}

}  // namespace sh
