#include "engine/visual/Ragdoll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/visual/Animator.h"

namespace sh {

namespace {
Collider Scaled(Collider c, Vec3 s) {
    s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    const float widest = std::max({s.x, s.y, s.z});
    c.center = Scale(c.center, s);
    c.halfExtents = Scale(c.halfExtents, s);
    c.radius *= widest;
    c.height *= s.y;
    for (Vec3& p : c.points) p = Scale(p, s);
    for (Collider& child : c.children) child = Scaled(child, s);
    return c;
}

int Depth(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent()) ++d;
    return d;
}
}  // namespace

Ragdoll::Ragdoll(const Ragdoll& other)
    : Behaviour(other),
      layer(other.layer),
      buildOnStart(other.buildOnStart),
      physics_(other.physics_),
      parts_(other.parts_) {}

Ragdoll::~Ragdoll() {
    Release();
}

void Ragdoll::Start() {
    if (buildOnStart && !built_ && physics_) Build();
}

bool Ragdoll::Build() {
    if (built_) return true;
    if (!physics_) {
        Log::Error("visual: ragdoll on \"", gameObject()->name(), "\" has no physics world");
        return false;
    }
    std::vector<Built> made;
    std::vector<const RagdollPart*> order;
    for (const RagdollPart& p : parts_) {
        Transform* t = p.path.empty() ? transform() : transform()->Find(p.path);
        if (!t) {
            Log::Error("visual: ragdoll on \"", gameObject()->name(), "\": no part \"", p.path,
                       "\"; not built");
            return false;
        }
        made.push_back({t, kNoBody, kNoJoint, Depth(t)});
        order.push_back(&p);
    }
    // Parents first, so copying poses back moves a parent before its children.
    std::vector<size_t> idx(made.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(),
                     [&](size_t a, size_t b) { return made[a].depth < made[b].depth; });
    for (size_t i : idx) {
        const RagdollPart& p = *order[i];
        BodyDesc desc;
        desc.type = BodyType::Kinematic;
        desc.collider = Scaled(p.collider, made[i].transform->lossyScale());
        desc.position = made[i].transform->position();
        desc.rotation = made[i].transform->rotation();
        desc.mass = p.mass > 0 && std::isfinite(p.mass) ? p.mass : 1.0f;
        desc.layer = layer;
        desc.angularDamping = 0.2f;
        desc.userId = gameObject()->id();
        made[i].body = physics_->CreateBody(desc);
    }
    for (size_t i : idx) {
        const RagdollPart& p = *order[i];
        if (!p.jointed) continue;
        size_t parent = parts_.size();
        for (size_t k = 0; k < parts_.size(); ++k)
            if (parts_[k].path == p.parent) parent = k;
        if (parent == parts_.size()) {
            Log::Warning("visual: ragdoll part \"", p.path, "\" hangs from unknown part \"", p.parent,
                         "\"; left loose");
            continue;
        }
        JointDesc j;
        j.type = p.joint;
        j.bodyA = made[i].body;
        j.bodyB = made[parent].body;
        j.anchorA = Scale(p.anchor, made[i].transform->lossyScale());
        j.autoAnchorB = true;
        j.axis = p.axis;
        j.lowerLimit = p.lowerLimit;
        j.upperLimit = p.upperLimit;
        j.swingSpan1 = j.swingSpan2 = p.swingSpan;
        j.twistSpan = p.twistSpan;
        made[i].joint = physics_->CreateJoint(j);
    }
    bodies_.clear();
    for (size_t i : idx) bodies_.push_back(made[i]);
    built_ = true;
    if (!isActiveAndEnabled())
        for (const Built& b : bodies_) physics_->SetEnabled(b.body, false);
    return true;
}

void Ragdoll::Release() {
    if (!built_ || !physics_) return;
    for (const Built& b : bodies_) {
        if (b.joint != kNoJoint && physics_->IsValidJoint(b.joint)) physics_->DestroyJoint(b.joint);
    }
    for (const Built& b : bodies_)
        if (physics_->IsValid(b.body)) physics_->DestroyBody(b.body);
    bodies_.clear();
    built_ = false;
    ragdoll_ = false;
}

void Ragdoll::SetAnimatorsEnabled(bool enabled) {
    for (Animator* a : gameObject()->GetComponentsInChildren<Animator>(true)) a->SetEnabled(enabled);
}

void Ragdoll::SetRagdoll(bool on) {
    if (!built_ && !Build()) return;
    if (on == ragdoll_) return;
    ragdoll_ = on;
    SetAnimatorsEnabled(!on);
    for (const Built& b : bodies_) {
        if (on) {
            // Start from where the animation left the part, at rest.
            physics_->SetPosition(b.body, b.transform->position());
            physics_->SetRotation(b.body, b.transform->rotation());
            physics_->SetBodyType(b.body, BodyType::Dynamic);
            physics_->SetLinearVelocity(b.body, {});
            physics_->SetAngularVelocity(b.body, {});
            physics_->WakeUp(b.body);
        } else {
            physics_->SetBodyType(b.body, BodyType::Kinematic);
        }
    }
}

void Ragdoll::AddImpulse(size_t part, Vec3 impulse) {
    if (part >= bodies_.size() || !physics_) return;
    physics_->AddForce(bodies_[part].body, impulse, ForceMode::Impulse);
}

void Ragdoll::FixedUpdate() {
    if (!built_ || ragdoll_) return;
    for (const Built& b : bodies_) {
        physics_->MovePosition(b.body, b.transform->position());
        physics_->MoveRotation(b.body, b.transform->rotation());
    }
}

void Ragdoll::LateUpdate() {
    if (!built_ || !ragdoll_) return;
    for (const Built& b : bodies_) {
        b.transform->SetPosition(physics_->GetPosition(b.body));
        b.transform->SetRotation(physics_->GetRotation(b.body));
    }
}

void Ragdoll::OnEnable() {
    if (!built_) return;
    for (const Built& b : bodies_) physics_->SetEnabled(b.body, true);
}

void Ragdoll::OnDisable() {
    if (!built_) return;
    for (const Built& b : bodies_) physics_->SetEnabled(b.body, false);
}

}  // namespace sh
