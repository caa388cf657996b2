/*
 * Adds physics components to the objects of a character's named parts and switches their bodies
 * between kinematic and dynamic. BuildParts does the adding, with kinematic bodies when called
 * from Build and in the requested state when called from SetRagdoll. What it made or found is kept
 * in bodies_, sorted parents first, and the part index taken by Body and AddImpulse counts in that
 * order, not in the order of parts_. Release walks the same list backwards and leaves alone a
 * Rigidbody that was there before the build.
 */
#include "engine/visual/Ragdoll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/visual/Animator.h"

namespace sh {

namespace {

// A part's body loses a fifth of its turning speed per second.
const float kPartAngularDrag = -std::log(0.8f);

// Counts ancestors up to the top of the hierarchy, not up to the Ragdoll. Only the order between
// parts matters, so the shared offset changes nothing.
int Depth(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent()) ++d;
    return d;
}

Joint* AddJoint(GameObject* o, const RagdollPart& p) {
    switch (p.joint) {
        case JointDesc::Type::PointToPoint:
            return o->AddComponent<PointJoint>();
        case JointDesc::Type::Hinge: {
            auto* hinge = o->AddComponent<HingeJoint>();
            hinge->SetAxis(p.axis);
            // Limits the wrong way round, such as lower 10 and upper -10, skip both calls and
            // leave the hinge's limits as the component made them.
            if (p.lowerLimit <= p.upperLimit) {
                hinge->SetLimits(p.lowerLimit, p.upperLimit);
                hinge->SetUseLimits(true);
            }
            return hinge;
        }
        case JointDesc::Type::ConeTwist: {
            auto* cone = o->AddComponent<CharacterJoint>();
            cone->SetTwistAxis(p.axis);
            cone->SetSwingLimits(p.swingSpan, p.swingSpan);
            cone->SetTwistLimit(p.twistSpan);
            return cone;
        }
    }
    return nullptr;
}

}  // namespace

Ragdoll::Ragdoll(const Ragdoll& other) : Behaviour(other), buildOnStart(other.buildOnStart), parts_(other.parts_) {}

Ragdoll::~Ragdoll() = default;

void Ragdoll::Start() {
    if (buildOnStart && !built_) Build();
}

bool Ragdoll::BuildParts(bool dynamic) {
    if (built_) return true;
    std::vector<Built> made;
    // Every transform is looked up before a component is added, so a missing part leaves the
    // objects untouched and a later call can try again.
    for (const RagdollPart& p : parts_) {
        Transform* t = p.path.empty() ? transform() : transform()->Find(p.path);
        if (!t) {
            Log::Error("visual: ragdoll on \"", gameObject()->name(), "\": no part \"", p.path, "\"; not built");
            return false;
        }
        made.push_back({t, nullptr, nullptr, nullptr, true, Depth(t)});
    }
    // Parents first, so their bodies (and their poses after a step) come before their children's.
    std::vector<size_t> idx(made.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // Sorts indices instead of entries, because the loops below need made[i] to match parts_[i].
    // Depths 3, 1, 2 give idx 1, 2, 0, and parts of equal depth keep the order they were added in.
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return made[a].depth < made[b].depth; });
    for (size_t i : idx) {
        const RagdollPart& p = parts_[i];
        GameObject* o = made[i].transform->gameObject();
        // A body found here keeps its own settings and gets no collider from the part, but the
        // joint loop below still covers it. SetRagdoll also switches it between kinematic and
        // dynamic.
        if (o->GetComponent<Rigidbody>()) {
            Log::Warning("visual: ragdoll part \"", p.path, "\" already has a Rigidbody; it is used as it is");
            made[i].body = o->GetComponent<Rigidbody>();
            made[i].ownBody = false;
            continue;
        }
        auto* collider = o->AddComponent<ValueCollider>();
        collider->SetShape(p.collider);
        made[i].collider = collider;
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetKinematic(!dynamic);
        // Zero, negative, NaN and infinite masses all become 1.
        rb->SetMass(p.mass > 0 && std::isfinite(p.mass) ? p.mass : 1.0f);
        rb->SetAngularDrag(kPartAngularDrag);
        made[i].body = rb;
    }
    // Joints need a second pass: a parent is named by path and need not be an ancestor, so its
    // body might be made later than this part's.
    for (size_t i : idx) {
        const RagdollPart& p = parts_[i];
        if (!p.jointed) continue;
        size_t parent = parts_.size();
        // The search runs to the end, so with duplicate paths the last one wins. An index still
        // equal to parts_.size() means no match.
        for (size_t k = 0; k < parts_.size(); ++k)
            if (parts_[k].path == p.parent) parent = k;
        if (parent == parts_.size()) {
            Log::Warning("visual: ragdoll part \"", p.path, "\" hangs from unknown part \"", p.parent, "\"; left loose");
            continue;
        }
        GameObject* o = made[i].transform->gameObject();
        Joint* joint = AddJoint(o, p);
        joint->SetConnectedBody(made[parent].body);
        joint->SetAnchor(p.anchor);
        made[i].joint = joint;
    }
    bodies_.clear();
    for (size_t i : idx) bodies_.push_back(made[i]);
    built_ = true;
    return true;
}

BodyId Ragdoll::Body(size_t part) const {
    return part < bodies_.size() && bodies_[part].body ? bodies_[part].body->bodyId() : kNoBody;
}

void Ragdoll::Release() {
    if (!built_) return;
    // Children first: joints, then bodies and their colliders. Destroy takes effect at the end of
    // the frame; the components leave the physics at once.
    for (auto it = bodies_.rbegin(); it != bodies_.rend(); ++it) {
        Behaviour* body = it->ownBody ? it->body : nullptr;
        for (Behaviour* c : {static_cast<Behaviour*>(it->joint), body, it->collider}) {
            if (!c) continue;
            c->SetEnabled(false);
            world().Destroy(c);
        }
    }
    bodies_.clear();
    built_ = false;
    ragdoll_ = false;
}

void Ragdoll::OnDestroy() {
    // With the object the parts (its children) and their components go too.
    if (gameObject()->isDestroyed()) {
        bodies_.clear();
        built_ = false;
        return;
    }
    Release();
}

void Ragdoll::SetAnimatorsEnabled(bool enabled) {
    for (Animator* a : gameObject()->GetComponentsInChildren<Animator>(true)) a->SetEnabled(enabled);
}

void Ragdoll::SetRagdoll(bool on) {
    // Taken before BuildParts sets built_, since the loop below must know whether the bodies were
    // made in this call.
    const bool fresh = !built_;
    // A failed build returns before the animators are touched, so the character goes on being
    // animated.
    if (!built_ && !BuildParts(on)) return;
    if (on == ragdoll_) return;
    ragdoll_ = on;
    SetAnimatorsEnabled(!on);
    for (const Built& b : bodies_) {
        // Parts made dynamic just now already stand where their Transforms are, at rest.
        if (!b.body || (fresh && on && b.ownBody)) continue;
        if (on) {
            // Start from where the animation left the part, at rest.
            b.body->SetPosition(b.transform->position());
            b.body->SetRotation(b.transform->rotation());
            b.body->SetKinematic(false);
            b.body->SetVelocity({});
            b.body->SetAngularVelocity({});
            b.body->WakeUp();
        } else {
            b.body->SetKinematic(true);
        }
    }
}

void Ragdoll::AddImpulse(size_t part, Vec3 impulse) {
    if (part >= bodies_.size() || !bodies_[part].body) return;
    bodies_[part].body->AddForce(impulse, ForceMode::Impulse);
}

}  // namespace sh
