#pragma once
// Turns an animated rigid-part character into a ragdoll: one physics body per named part
// and joints between them. While animated the bodies are kinematic and follow the
// transforms (so they still push and can be hit); as a ragdoll they are dynamic, the
// animators on the object stop, and the transforms follow the bodies.
//
//   auto* rag = boss->AddComponent<sh::Ragdoll>();
//   rag->SetPhysicsWorld(&physics);
//   rag->AddPart(sh::RagdollPart::Root("Hips", sh::Collider::Box({0.3f, 0.2f, 0.2f}), 4.0f));
//   rag->AddPart(sh::RagdollPart::Limb("Hips/Spine", sh::Collider::Capsule(0.2f, 0.8f), 3.0f, "Hips",
//                                      {0, -0.4f, 0}));
//   rag->Build();
//   rag->SetRagdoll(true);

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsTypes.h"

namespace sh {

class PhysicsWorld;

struct RagdollPart {
    std::string path;   // child transform ("" = the Ragdoll's own object)
    Collider collider;  // in the part's frame, at scale 1 (scaled by the part's world scale)
    float mass = 1.0f;
    bool jointed = false;  // hangs from `parent` by a joint
    std::string parent;    // path of the part it hangs from
    JointDesc::Type joint = JointDesc::Type::ConeTwist;
    Vec3 anchor;                                    // joint pivot in this part's frame
    Vec3 axis{1, 0, 0};                             // hinge axis / twist axis in this part's frame
    float lowerLimit = -60.0f, upperLimit = 60.0f;  // hinge, degrees
    float swingSpan = 45.0f, twistSpan = 30.0f;     // cone-twist, degrees

    static RagdollPart Root(std::string path, Collider collider, float mass) {
        RagdollPart p;
        p.path = std::move(path);
        p.collider = std::move(collider);
        p.mass = mass;
        return p;
    }
    static RagdollPart Limb(std::string path, Collider collider, float mass, std::string parent, Vec3 anchor,
                            JointDesc::Type joint = JointDesc::Type::ConeTwist) {
        RagdollPart p = Root(std::move(path), std::move(collider), mass);
        p.jointed = true;
        p.parent = std::move(parent);
        p.anchor = anchor;
        p.joint = joint;
        return p;
    }
};

class Ragdoll : public Behaviour {
public:
    Ragdoll() = default;
    // A copy takes the parts and the world and builds its own bodies when it starts.
    Ragdoll(const Ragdoll& other);
    ~Ragdoll() override;

    // The physics world must outlive the ragdoll's bodies (or Release them first).
    void SetPhysicsWorld(PhysicsWorld* world) {
        if (world != physics_) Release();
        physics_ = world;
    }
    void AddPart(RagdollPart part) { parts_.push_back(std::move(part)); }
    const std::vector<RagdollPart>& parts() const { return parts_; }
    int layer = 0;  // physics layer of the bodies
    bool buildOnStart = true;

    // Creates the bodies (kinematic, at the parts' current poses) and joints; false when a
    // part's transform is missing or there is no physics world (reported). Builds once.
    bool Build();
    bool IsBuilt() const { return built_; }
    void SetRagdoll(bool ragdoll);
    bool IsRagdoll() const { return ragdoll_; }

    size_t PartCount() const { return bodies_.size(); }
    BodyId Body(size_t part) const { return part < bodies_.size() ? bodies_[part].body : kNoBody; }
    Transform* PartTransform(size_t part) const {
        return part < bodies_.size() ? bodies_[part].transform : nullptr;
    }
    void AddImpulse(size_t part, Vec3 impulse);

    // Removes bodies and joints (also done when the object is destroyed).
    void Release();

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { Release(); }

private:
    struct Built {
        Transform* transform = nullptr;
        BodyId body = kNoBody;
        JointId joint = kNoJoint;
        int depth = 0;
    };
    void SetAnimatorsEnabled(bool enabled);

    PhysicsWorld* physics_ = nullptr;
    std::vector<RagdollPart> parts_;
    std::vector<Built> bodies_;  // parents before children
    bool built_ = false;
    bool ragdoll_ = false;
};

}  // namespace sh
