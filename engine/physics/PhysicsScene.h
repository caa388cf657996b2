#pragma once
// The physics of one World: a PhysicsWorld whose bodies belong to the Rigidbody and collider
// components of the World's objects.
//
// The app calls Step() once from each App::Phase::FixedStep hook (after FixedUpdate). A step
//   1. follows the core layer names, builds pending bodies and joints and takes over layer changes;
//   2. pushes Transforms edited since the last step into their bodies (teleports) and sends
//      Rigidbody MovePosition/MoveRotation targets;
//   3. applies the hole openings, steps the simulation;
//   4. writes the poses of dynamic bodies and of kinematic bodies moved in the step back into
//      their Transforms;
//   5. delivers trigger enters, then exits (ordered by sensor body, then other body) to both
//      objects through World::SendTriggerEnter/SendTriggerExit.
// The same calls in the same order give the same results, bit for bit.
//
// The cost of a step follows what moves: the scene watches the Transforms of its bodies (see
// TransformObserver) and visits only the bodies whose Transforms changed, that were given a move
// or that the simulation moves; colliders lying still cost nothing.

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sh {

class World;
class GameObject;
class ColliderComponent;
class HoleOpening;
class Joint;
namespace physics_detail {
struct BodyGroup;
}

class PhysicsScene final : private TransformObserver {
public:
    // Registers itself as `world`'s physics (unless the world already has one, which is reported).
    // The fixed step defaults to the world clock's.
    explicit PhysicsScene(World& world);
    PhysicsScene(World& world, const PhysicsSettings& settings);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The physics of World::Current() (made on first use); null without a current world.
    static PhysicsScene* Current();
    // The world's physics; made on first use, held by a persistent object named "PhysicsScene"
    // so it ends with the world.
    static PhysicsScene& For(World& world);
    // Null when the world has none yet.
    static PhysicsScene* Find(const World& world);

    World& world() const { return world_; }
    PhysicsWorld& physics() { return physics_; }
    const PhysicsWorld& physics() const { return physics_; }

    void Step();
    // Builds pending bodies now (queries and Rigidbody calls do this themselves).
    void Flush();
    // Pushes Transform and layer changes into the bodies now rather than at the next step.
    void SyncTransforms();
    // Copies the core layer names into the physics layers.
    void SyncLayerNames();

    // The object a body reports as: the trigger collider's object for a sensor body, otherwise
    // the object holding the Rigidbody (or the static colliders). Null for unknown bodies.
    GameObject* ObjectOf(BodyId body) const;
    Rigidbody* RigidbodyOf(BodyId body) const;
    // The solid body of an object's Rigidbody or static colliders; kNoBody when it has none.
    BodyId BodyOf(const GameObject* object);

    // Rigidbody settings in the world's terms.
    static float DragToDamping(float drag);
    static Vec3 LinearFactors(RigidbodyConstraints constraints);
    static Vec3 AngularFactors(RigidbodyConstraints constraints);

private:
    friend class Rigidbody;
    friend class ColliderComponent;
    friend class HoleOpening;
    friend class Joint;
    using Group = physics_detail::BodyGroup;
    struct BodyRef {
        Group* group = nullptr;
        ColliderComponent* trigger = nullptr;  // set for a sensor body
    };

    void Register();
    void AddRigidbody(Rigidbody* rb);
    void SetRigidbodyActive(Rigidbody* rb, bool active);
    void RemoveRigidbody(Rigidbody* rb, bool regroup);
    void AddCollider(ColliderComponent* collider);
    void RemoveCollider(ColliderComponent* collider);
    void MarkDirty(Group* group);
    void AddJoint(Joint* joint);
    void RemoveJoint(Joint* joint);
    void JointsChanged() { jointsDirty_ = true; }
    // Makes the joints whose bodies now exist, and unmakes those whose bodies went.
    void BuildJoints();
    void AddOpening(HoleOpening* opening);
    void RemoveOpening(HoleOpening* opening);

    Group& GroupOf(GameObject* owner);
    void EraseIfEmpty(Group* group);
    // Colliders at or below `root` join whichever body now owns them.
    void Rehome(GameObject* root);
    void Build(Group& group);
    void BuildSolid(Group& group);
    void BuildTriggers(Group& group);
    void DestroyBody(BodyId body);
    bool ShapeOutdated(const Group& group) const;
    void PushGroup(Group& group);
    void PullGroup(Group& group);
    void DeliverTriggers();

    // Watching the Transforms of a group's owner and colliders: a changed one queues its group
    // for the next push.
    void Watch(Transform* transform, Group* group);
    void Unwatch(Transform* transform, Group* group);
    void TransformChanged(Transform& transform) override;
    void Queue(Group* group);
    // A group the simulation moves (dynamic and enabled, or given a move) is pulled after steps.
    void TrackMotion(Group& group);
    void PullMoved();
    // Whether PullMoved, now running, comes to this group and pulls it.
    bool PulledThisPass(const Group& group) const;

    struct WatchRef {
        Group* group = nullptr;
        Handle<GameObject> object;  // the Transform is gone once this reads null
    };

    World& world_;
    PhysicsWorld physics_;
    bool registered_ = false;
    std::map<std::uint64_t, std::unique_ptr<Group>> groups_;  // by owner object id: creation order
    std::vector<std::uint64_t> dirty_;
    std::vector<ColliderComponent*> strays_;  // left their owner's hierarchy; placed by Flush
    std::unordered_map<BodyId, BodyRef> bodies_;
    std::vector<HoleOpening*> openings_;
    std::vector<Joint*> joints_;  // enabled joint components, in the order they were enabled
    bool jointsDirty_ = false;    // a joint or a body changed since BuildJoints
    std::vector<TriggerEvent> entered_, exited_;
    std::unordered_multimap<const Transform*, WatchRef> watches_;  // one entry per watch
    std::vector<Group*> queued_;  // Transforms changed or moves given since the last push
    std::vector<Group*> moving_;  // pulled after each step; ascending owner id
    Group* pulling_ = nullptr;    // its own Transform writes queue nothing
    std::uint64_t layersVersion_ = ~std::uint64_t{0};  // of the core layer names last copied
};

}  // namespace sh
