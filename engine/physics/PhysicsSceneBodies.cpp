// Bodies from components: grouping colliders under their Rigidbody, building shapes, and keeping
// bodies and Transforms in step.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsSceneGroup.h"
#include "engine/physics/Rigidbody.h"

namespace sh {

using physics_detail::BodyGroup;
using physics_detail::TriggerPart;

namespace {

// Size of the sphere given to a Rigidbody that has no solid collider, so its body still has a
// shape to take inertia from. BuildSolid switches that body's collisions off.
constexpr float kStandInRadius = 0.05f;

// Pose of `t` in the unscaled frame of `owner`, from local values only, so that it does not
// change while the owner moves. False when `t` is not at or below `owner`.
bool RelativePose(const Transform* t, const Transform* owner, Vec3& offset, Quat& turn) {
    // Climbs from `t` to `owner`, applying each node's scale, rotation and position to what lies
    // below it. A collider at local x 1 under a node at x 2 with scale 3 gives 2 + 3 * 1 = 5, and
    // an owner scale of 2 makes the offset 10. When `t` is the owner itself the loop does not run.
    Vec3 p;
    Quat r;
    for (const Transform* node = t; node != owner; node = node->parent()) {
        // Past the root without meeting the owner: the node was moved elsewhere in the hierarchy,
        // and both outputs stay untouched.
        if (node == nullptr) return false;
        p = node->localPosition() + node->localRotation() * Scale(node->localScale(), p);
        r = node->localRotation() * r;
    }
    // Bodies carry no scale, so the owner's own scale goes into the offset here. Its position and
    // rotation stay out, as the body pose supplies them.
    offset = Scale(owner->lossyScale(), p);
    turn = r.Normalized();
    return true;
}

// Callers test this first, so an object whose layer is not 0..31 does not set off a PhysicsWorld
// warning at each push.
bool IsLayer(int layer) {
    return layer >= 0 && layer < kMaxLayers;
}

}  // namespace

// The result stays within the 0..1 that PhysicsWorld accepts: drag 1 gives 1 - 1/e, about 0.63.
// Negative, NaN and infinite drag all mean no damping.
float PhysicsScene::DragToDamping(float drag) {
    // v * exp(-drag t) left after t seconds; the world takes the fraction lost per second.
    if (!std::isfinite(drag) || drag <= 0.0f) return 0.0f;
    return 1.0f - std::exp(-drag);
}

// One factor per axis, 0 for frozen and 1 for free: freezing Y alone gives (1, 0, 1).
Vec3 PhysicsScene::LinearFactors(RigidbodyConstraints c) {
    using C = RigidbodyConstraints;
    return {HasFlag(c, C::FreezePositionX) ? 0.0f : 1.0f, HasFlag(c, C::FreezePositionY) ? 0.0f : 1.0f,
            HasFlag(c, C::FreezePositionZ) ? 0.0f : 1.0f};
}

Vec3 PhysicsScene::AngularFactors(RigidbodyConstraints c) {
    using C = RigidbodyConstraints;
    return {HasFlag(c, C::FreezeRotationX) ? 0.0f : 1.0f, HasFlag(c, C::FreezeRotationY) ? 0.0f : 1.0f,
            HasFlag(c, C::FreezeRotationZ) ? 0.0f : 1.0f};
}

// ---- Registration --------------------------------------------------------------------------

BodyGroup& PhysicsScene::GroupOf(GameObject* owner) {
    // The lookup adds an empty slot for a new owner, which is filled at once. A new group starts
    // dirty, so it has no body until a Flush, BodyOf or PushGroup builds it.
    auto& slot = groups_[owner->id()];
    if (!slot) {
        slot = std::make_unique<BodyGroup>();
        slot->owner = owner;
        slot->ownerId = owner->id();
        MarkDirty(slot.get());
        Watch(owner->transform(), slot.get());
    }
    return *slot;
}

// Joints are marked even when the group is already dirty, since BuildJoints clears that flag on
// its own schedule. The list holds ids rather than pointers, so an entry whose group has gone is
// simply not found by Flush.
void PhysicsScene::MarkDirty(Group* group) {
    jointsDirty_ = true;
    if (group->dirty) return;
    group->dirty = true;
    dirty_.push_back(group->ownerId);
}

void PhysicsScene::AddRigidbody(Rigidbody* rb) {
    Group& group = GroupOf(rb->gameObject());
    // An ignored second Rigidbody never gets a group_, which is how SetRigidbodyActive and
    // RemoveRigidbody know to leave the group alone.
    if (group.rigidbody && group.rigidbody != rb) {
        Log::Warning("Physics: \"", rb->gameObject()->name(), "\" has a second Rigidbody; it is ignored");
        return;
    }
    group.rigidbody = rb;
    rb->scene_ = this;
    rb->group_ = &group;
    MarkDirty(&group);
    // Colliders at or below this object may so far have belonged to themselves or to a Rigidbody
    // higher up; they now join this one.
    Rehome(rb->gameObject());
}

void PhysicsScene::SetRigidbodyActive(Rigidbody* rb, bool active) {
    // Stored before the group is looked at, because a body not yet built takes its enabled state
    // from active_ in BuildSolid and BuildTriggers.
    rb->active_ = active;
    Group* group = rb->group_;
    if (!group) return;
    // Disabling keeps the body and its id, so it can come back without a rebuild.
    if (group->body != kNoBody) physics_.SetEnabled(group->body, active);
    for (TriggerPart& part : group->triggers) physics_.SetEnabled(part.body, active);
    // A Transform moved while the object was off is where the body comes back.
    if (active && !group->dirty) PushGroup(*group);
    if (active) TrackMotion(*group);
}

void PhysicsScene::RemoveRigidbody(Rigidbody* rb, bool regroup) {
    Group* group = rb->group_;
    rb->scene_ = nullptr;
    rb->group_ = nullptr;
    rb->active_ = false;
    // Also stops here for a second Rigidbody that was ignored, so the accepted one keeps its body.
    if (!group || group->rigidbody != rb) return;
    group->rigidbody = nullptr;
    // Read now, because EraseIfEmpty may free the group before Rehome needs its owner.
    GameObject* owner = group->owner;
    MarkDirty(group);
    EraseIfEmpty(group);
    // Colliders left behind go to the next Rigidbody above or become static on their own objects.
    // Without `regroup` they stay in this group, which then builds as static.
    if (regroup) Rehome(owner);
}

void PhysicsScene::AddCollider(ColliderComponent* collider) {
    // The Rigidbody found from the collider's object upwards owns it; with none, the collider's
    // own object does and the body is static.
    Rigidbody* rb = collider->gameObject()->GetComponentInParent<Rigidbody>();
    GameObject* owner = rb ? rb->gameObject() : collider->gameObject();
    Group& group = GroupOf(owner);
    group.colliders.push_back(collider);
    collider->scene_ = this;
    collider->group_ = &group;
    // For a collider on the owner itself this is a second watch on the same Transform, beside the
    // one made by GroupOf, so each removal must undo just one.
    Watch(collider->transform(), &group);
    MarkDirty(&group);
}

void PhysicsScene::RemoveCollider(ColliderComponent* collider) {
    Group* group = collider->group_;
    collider->scene_ = nullptr;
    collider->group_ = nullptr;
    // A stray has no group, so it must leave this list before the early return below, or Flush
    // would add a removed collider back.
    strays_.erase(std::remove(strays_.begin(), strays_.end(), collider), strays_.end());
    if (!group) return;
    Unwatch(collider->transform(), group);
    auto& list = group->colliders;
    list.erase(std::remove(list.begin(), list.end(), collider), list.end());
    // A sensor leaves at once, so it reports nothing more and queries miss it.
    for (auto it = group->triggers.begin(); it != group->triggers.end(); ++it)
        if (it->collider == collider) {
            DestroyBody(it->body);
            group->triggers.erase(it);
            break;
        }
    MarkDirty(group);
    // May free the group, so nothing may use it after this call.
    EraseIfEmpty(group);
}

// Keeps a group alive while it has a Rigidbody or a collider. Otherwise its bodies, list entries
// and watch go first, because queued_ and moving_ hold raw pointers that the final map erase would
// leave dangling.
void PhysicsScene::EraseIfEmpty(Group* group) {
    if (group->rigidbody || !group->colliders.empty()) return;
    if (group->body != kNoBody) DestroyBody(group->body);
    for (TriggerPart& part : group->triggers) DestroyBody(part.body);
    const std::uint64_t id = group->ownerId;
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), id), dirty_.end());
    if (group->queued) queued_.erase(std::remove(queued_.begin(), queued_.end(), group), queued_.end());
    if (group->moving) moving_.erase(std::remove(moving_.begin(), moving_.end(), group), moving_.end());
    Unwatch(group->owner->transform(), group);
    groups_.erase(id);
}

void PhysicsScene::Rehome(GameObject* root) {
    for (ColliderComponent* c : root->GetComponentsInChildren<ColliderComponent>(true)) {
        // Skips colliders this scene does not hold and strays, which Flush places itself.
        if (c->scene_ != this || !c->group_) continue;
        Rigidbody* rb = c->gameObject()->GetComponentInParent<Rigidbody>();
        GameObject* owner = rb ? rb->gameObject() : c->gameObject();
        // Colliders whose owner is unchanged keep their sensor body and their place in the order,
        // which decides whose friction the body uses.
        if (owner == c->group_->owner) continue;
        RemoveCollider(c);
        AddCollider(c);
    }
}

// PhysicsWorld destroys the joints attached to a body along with it, so the joint components need
// another look in BuildJoints. The caller clears its own copy of the id.
void PhysicsScene::DestroyBody(BodyId body) {
    if (body == kNoBody) return;
    jointsDirty_ = true;
    bodies_.erase(body);
    physics_.DestroyBody(body);
}

// ---- Building ------------------------------------------------------------------------------

void PhysicsScene::Flush() {
    // Building may find colliders moved to another owner; placing them marks more groups.
    while (!dirty_.empty() || !strays_.empty()) {
        // Taken out whole, so that groups marked by AddCollider below land in a fresh list and get
        // another round of the loop.
        const std::vector<std::uint64_t> dirty = std::move(dirty_);
        dirty_.clear();
        for (std::uint64_t id : dirty) {
            auto it = groups_.find(id);
            // An id can be stale: its group may be erased, already built through BodyOf, or listed
            // twice. The flag decides, not the list.
            if (it != groups_.end() && it->second->dirty) Build(*it->second);
        }
        const std::vector<ColliderComponent*> strays = std::move(strays_);
        strays_.clear();
        // The new owner is found by walking up from the collider, so the next Build finds the
        // collider below it and the loop comes to an end.
        for (ColliderComponent* c : strays) AddCollider(c);
        // Groups the strays left.
        if (strays.empty()) continue;
        // Collected first, because EraseIfEmpty removes entries from groups_ and would invalidate
        // the iterator of this loop.
        std::vector<Group*> empty;
        for (auto& [id, group] : groups_)
            if (!group->rigidbody && group->colliders.empty()) empty.push_back(group.get());
        for (Group* group : empty) EraseIfEmpty(group);
    }
    // Last, when the bodies that joints connect have been built.
    if (jointsDirty_) BuildJoints();
}

// Builds just this group. Strays found on the way wait for the next Flush. An object with only
// triggers, or whose colliders belong to a Rigidbody above it, gives kNoBody.
BodyId PhysicsScene::BodyOf(const GameObject* object) {
    if (!object) return kNoBody;
    auto it = groups_.find(object->id());
    if (it == groups_.end()) return kNoBody;
    if (it->second->dirty) Build(*it->second);
    return it->second->body;
}

void PhysicsScene::Build(Group& group) {
    group.dirty = false;
    // Colliders moved out from under the owner belong elsewhere now; Flush places them.
    for (auto it = group.colliders.begin(); it != group.colliders.end();) {
        Vec3 offset;
        Quat turn;
        if (RelativePose((*it)->transform(), group.owner->transform(), offset, turn)) {
            ++it;
            continue;
        }
        // The stray's sensor body is still listed in the triggers; BuildTriggers destroys it
        // because no collider of the group claims it any more.
        Unwatch((*it)->transform(), &group);
        (*it)->group_ = nullptr;
        strays_.push_back(*it);
        it = group.colliders.erase(it);
    }
    // BuildSolid must come first: it records the scale, offset and turn of the triggers too, and
    // BuildTriggers shapes its sensors from them.
    BuildSolid(group);
    BuildTriggers(group);
}

// Merges the solid colliders into one shape in the owner's frame, then creates the body or updates
// the one it has, so that its id and joints survive a rebuild.
void PhysicsScene::BuildSolid(Group& g) {
    Rigidbody* rb = g.rigidbody;
    Transform* t = g.owner->transform();
    std::vector<Collider> parts;
    const ColliderComponent* first = nullptr;
    for (ColliderComponent* c : g.colliders) {
        Transform* ct = c->transform();
        // Recorded for triggers as well, before they are skipped. ShapeOutdated compares against
        // these values and PushGroup places moving sensors with them.
        c->builtScale_ = ct->lossyScale();
        RelativePose(ct, t, c->builtOffset_, c->builtTurn_);
        if (c->isTrigger()) continue;
        // A body has a single friction and bounciness, so the first solid collider speaks for them
        // all.
        if (!first) first = c;
        Collider shape = c->Shape(c->builtScale_);
        // From the collider's frame to the owner's: with no turn, a built offset of (0, 2, 0) and
        // a centre of (0, 0.5, 0) give (0, 2.5, 0).
        shape.center = c->builtOffset_ + c->builtTurn_ * shape.center;
        shape.rotation = (c->builtTurn_ * shape.rotation).Normalized();
        parts.push_back(std::move(shape));
    }
    if (!rb && parts.empty()) {
        if (g.body != kNoBody) DestroyBody(g.body);
        g.body = kNoBody;
        return;
    }
    g.standIn = parts.empty();
    Collider shape = g.standIn           ? Collider::Sphere(kStandInRadius)
                     : parts.size() == 1 ? std::move(parts.front())
                                         : Collider::Compound(std::move(parts));
    // `moved` survives rebuilds, so static colliders that have once moved do not fall back to
    // Static.
    const BodyType type = rb ? (rb->isKinematic() ? BodyType::Kinematic : BodyType::Dynamic)
                             : (g.moved ? BodyType::Kinematic : BodyType::Static);
    if (g.body == kNoBody) {
        BodyDesc d;
        d.type = type;
        d.collider = std::move(shape);
        d.position = t->position();
        d.rotation = t->rotation();
        d.layer = IsLayer(g.owner->layer()) ? g.owner->layer() : 0;
        if (!IsLayer(g.owner->layer()))
            Log::Warning("Physics: \"", g.owner->name(), "\" has layer ", g.owner->layer(),
                         "; its body uses 0");
        if (rb) {
            d.mass = rb->mass();
            d.linearDamping = DragToDamping(rb->drag());
            d.angularDamping = DragToDamping(rb->angularDrag());
            d.useGravity = rb->useGravity();
            d.continuousCollision = rb->continuousCollision();
        }
        if (first) {
            d.friction = first->friction();
            d.restitution = first->bounciness();
        }
        g.body = physics_.CreateBody(d);
        bodies_[g.body] = {&g, nullptr};
        // The pose the body was created with counts as synchronised, so the next push does not
        // teleport it.
        g.position = t->position();
        g.rotation = t->rotation();
    } else {
        // No pose is sent on this path; PushGroup compares the Transform after building and moves
        // the body if needed.
        physics_.SetCollider(g.body, shape);
        physics_.SetBodyType(g.body, type);
        if (first) {
            physics_.SetFriction(g.body, first->friction());
            physics_.SetRestitution(g.body, first->bounciness());
        }
        if (rb) {
            physics_.SetMass(g.body, rb->mass());
            physics_.SetDamping(g.body, DragToDamping(rb->drag()), DragToDamping(rb->angularDrag()));
            physics_.SetUseGravity(g.body, rb->useGravity());
            // Must follow SetCollider, because the sweep sizes are worked out from the shape the
            // body has at that moment.
            physics_.SetContinuousCollision(g.body, rb->continuousCollision());
        }
    }
    // Read back rather than copied from the Transform: PullGroup compares exactly, and rounding on
    // the way in would look like motion.
    g.bodyPosition = physics_.GetPosition(g.body);
    g.bodyRotation = physics_.GetRotation(g.body);
    // Without a Rigidbody the factors go back to ones, so a body that lost its Rigidbody does not
    // keep frozen axes.
    physics_.SetAxisFactors(g.body, rb ? LinearFactors(rb->constraints()) : Vec3{1, 1, 1},
                            rb ? AngularFactors(rb->constraints()) : Vec3{1, 1, 1});
    physics_.SetCollisionsEnabled(g.body, !g.standIn && (!rb || rb->detectCollisions()));
    physics_.SetEnabled(g.body, !rb || rb->active_);
    TrackMotion(g);
}

// Matches sensors to colliders so that existing bodies, with their ids and `moved` state, carry
// over; what is left unmatched is destroyed.
void PhysicsScene::BuildTriggers(Group& g) {
    std::vector<TriggerPart> kept;
    for (ColliderComponent* c : g.colliders) {
        if (!c->isTrigger()) continue;
        auto old = std::find_if(g.triggers.begin(), g.triggers.end(),
                                [c](const TriggerPart& p) { return p.collider == c; });
        TriggerPart part;
        if (old != g.triggers.end()) {
            part = *old;
            old->body = kNoBody;  // handed over
        }
        part.collider = c;
        // No offset is applied, unlike in BuildSolid: a sensor body sits at its collider's own
        // Transform pose.
        const Collider shape = c->Shape(c->builtScale_);
        Transform* ct = c->transform();
        // Sensors under a Rigidbody travel with it, so they are kinematic from the start.
        const BodyType type = g.rigidbody || part.moved ? BodyType::Kinematic : BodyType::Static;
        if (part.body == kNoBody) {
            BodyDesc d;
            d.type = type;
            d.collider = shape;
            d.isTrigger = true;
            d.position = ct->position();
            d.rotation = ct->rotation();
            GameObject* go = c->gameObject();
            d.layer = IsLayer(go->layer()) ? go->layer() : 0;
            part.body = physics_.CreateBody(d);
            part.position = ct->position();
            part.rotation = ct->rotation();
            bodies_[part.body] = {&g, c};
        } else {
            physics_.SetCollider(part.body, shape);
            physics_.SetBodyType(part.body, type);
        }
        physics_.SetEnabled(part.body, !g.rigidbody || g.rigidbody->active_);
        kept.push_back(part);
    }
    // Sensors not handed over belong to colliders that left the group or are no longer triggers.
    for (TriggerPart& part : g.triggers)
        if (part.body != kNoBody) DestroyBody(part.body);
    g.triggers = std::move(kept);
}

// The stored offsets come from local values and the owner's scale, so moving or turning the owner
// alone does not force a rebuild.
bool PhysicsScene::ShapeOutdated(const Group& g) const {
    const Transform* t = g.owner->transform();
    for (const ColliderComponent* c : g.colliders) {
        const Transform* ct = c->transform();
        if (ct->lossyScale() != c->builtScale_) return true;
        if (ct == t) continue;
        Vec3 offset;
        Quat turn;
        // A collider no longer below the owner counts as outdated too; the rebuild then turns it
        // into a stray.
        if (!RelativePose(ct, t, offset, turn) || offset != c->builtOffset_ || turn != c->builtTurn_)
            return true;
    }
    return false;
}

// ---- Keeping bodies and Transforms in step -------------------------------------------------

void PhysicsScene::PushGroup(Group& g) {
    // Rebuilding comes first, since it may create or replace the bodies that the rest of this
    // method moves.
    if (g.dirty || ShapeOutdated(g)) Build(g);
    Rigidbody* rb = g.rigidbody;
    Transform* t = g.owner->transform();
    const int layer = g.owner->layer();
    if (g.body != kNoBody) {
        if (IsLayer(layer) && physics_.GetLayer(g.body) != layer) physics_.SetLayer(g.body, layer);
        const Vec3 p = t->position();
        const Quat r = t->rotation();
        // Compared with the last synchronised pose, so poses that PullGroup wrote are not sent
        // back as teleports.
        if (p != g.position || r != g.rotation) {
            // Bullet expects static bodies to stay put, so the first move changes the type for
            // good.
            if (!rb && !g.moved) {
                g.moved = true;
                physics_.SetBodyType(g.body, BodyType::Kinematic);
            }
            physics_.SetPose(g.body, p, r);
            g.position = p;
            g.rotation = r;
            g.bodyPosition = physics_.GetPosition(g.body);
            g.bodyRotation = physics_.GetRotation(g.body);
        }
    }
    // Sensors keep poses of their own, because a trigger's Transform can move while the owner's
    // stays still.
    for (TriggerPart& part : g.triggers) {
        GameObject* go = part.collider->gameObject();
        if (IsLayer(go->layer()) && physics_.GetLayer(part.body) != go->layer())
            physics_.SetLayer(part.body, go->layer());
        const Vec3 p = go->transform()->position();
        const Quat r = go->transform()->rotation();
        if (p == part.position && r == part.rotation) continue;
        if (!rb && !part.moved) {
            part.moved = true;
            physics_.SetBodyType(part.body, BodyType::Kinematic);
        }
        physics_.SetPose(part.body, p, r);
        part.position = p;
        part.rotation = r;
    }
    if (rb && g.body != kNoBody && (g.movePosition || g.moveRotation)) {
        // With just one half of a target given, the body's current value fills in the other, so
        // the sensors get a full pose.
        const Vec3 to = g.movePosition.value_or(physics_.GetPosition(g.body));
        const Quat turn = g.moveRotation.value_or(physics_.GetRotation(g.body));
        if (g.movePosition) physics_.MovePosition(g.body, *g.movePosition);
        if (g.moveRotation) physics_.MoveRotation(g.body, *g.moveRotation);
        g.movedThisStep = true;
        TrackMotion(g);
        // Sensors ride along with the body they belong to.
        for (TriggerPart& part : g.triggers) {
            const ColliderComponent* c = part.collider;
            // Each sensor's target is the body's target plus its built offset: a body sent to (5,
            // 0, 0) without turning takes a sensor with offset (0, 1, 0) to (5, 1, 0).
            physics_.MovePosition(part.body, to + turn * c->builtOffset_);
            physics_.MoveRotation(part.body, (turn * c->builtTurn_).Normalized());
        }
    }
    // Cleared even when nothing was sent, so a target does not outlive the push that found it.
    g.movePosition.reset();
    g.moveRotation.reset();
}

void PhysicsScene::PullGroup(Group& g) {
    Rigidbody* rb = g.rigidbody;
    if (!rb || !rb->active_ || g.body == kNoBody) return;
    const Vec3 p = physics_.GetPosition(g.body);
    const Quat r = physics_.GetRotation(g.body);
    // After an ancestor's pull has dragged this Transform along, the body itself may not have
    // moved, yet its pose must be written again. The flag gets past the comparison once.
    const bool repull = g.repull;
    g.repull = false;
    if (!repull && p == g.bodyPosition && r == g.bodyRotation) return;
    Transform* t = g.owner->transform();
    // g.position and g.rotation receive the pose as the Transform reports it after the write, so
    // the next PushGroup finds no difference.
    t->SetPositionAndRotation(p, r, g.position, g.rotation);
    g.bodyPosition = p;
    g.bodyRotation = r;
    for (TriggerPart& part : g.triggers) {
        Transform* ct = part.collider->transform();
        // The children moved with their owner, so their new poses are recorded as sent; otherwise
        // the next push would take them for edits.
        part.position = ct->position();
        part.rotation = ct->rotation();
        if (!rb->isKinematic()) {
            // Kinematic sensors were already moved with their body.
            physics_.SetPose(part.body, part.position, part.rotation);
        }
    }
}

}  // namespace sh
