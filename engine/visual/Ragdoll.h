#pragma once
// Turns an animated rigid-part character into a ragdoll: a Rigidbody, a collider and (for a
// limb) a joint to its parent part on each named part's object, stepped by the World's
// PhysicsScene. While animated the bodies are kinematic and follow the Transforms (so they still
// push and can be hit); as a ragdoll they are dynamic, the animators on the object stop, and the
// Transforms follow the bodies.
//
//   auto* rag = boss->AddComponent<sh::Ragdoll>();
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

class Rigidbody;
class Joint;

struct RagdollPart {
    std::string path;   // child transform ("" = the Ragdoll's own object)
    Collider collider;  // in the part's frame, at scale 1 (scaled with the part's object)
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
    // A copy takes the parts and builds its own bodies when it starts.
    Ragdoll(const Ragdoll& other);
    ~Ragdoll() override;

    void AddPart(RagdollPart part) { parts_.push_back(std::move(part)); }
    const std::vector<RagdollPart>& parts() const { return parts_; }
    bool buildOnStart = true;

    // Puts the components on the parts' objects (kinematic bodies at the parts' current poses,
    // joints made with them); false when a part's transform is missing (reported). Builds once.
    // The bodies take their objects' layers. SetRagdoll(true) on a ragdoll not built yet builds
    // it with dynamic bodies straight away.
    bool Build() { return BuildParts(false); }
    bool IsBuilt() const { return built_; }
    void SetRagdoll(bool ragdoll);
    bool IsRagdoll() const { return ragdoll_; }

    size_t PartCount() const { return bodies_.size(); }
    Rigidbody* PartBody(size_t part) const { return part < bodies_.size() ? bodies_[part].body : nullptr; }
    // The part's body in the scene's PhysicsWorld (kNoBody before Build).
    BodyId Body(size_t part) const;
    Transform* PartTransform(size_t part) const {
        return part < bodies_.size() ? bodies_[part].transform : nullptr;
    }
    void AddImpulse(size_t part, Vec3 impulse);

    // Removes the parts' components (also done when the object is destroyed).
    void Release();

    void Start() override;
    void OnDestroy() override;

private:
    struct Built {
        Transform* transform = nullptr;
        Rigidbody* body = nullptr;
        Behaviour* collider = nullptr;
        Joint* joint = nullptr;
        bool ownBody = true;  // added by Build (a Rigidbody found on the part is left to its owner)
        int depth = 0;
    };
    void SetAnimatorsEnabled(bool enabled);
    // Kinematic parts, or dynamic ones for a ragdoll made at the moment it falls.
    bool BuildParts(bool dynamic);

    std::vector<RagdollPart> parts_;
    std::vector<Built> bodies_;  // parents before children
    bool built_ = false;
    bool ragdoll_ = false;
};

}  // namespace sh
