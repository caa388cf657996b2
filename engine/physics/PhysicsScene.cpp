// The per-world registry of physics scenes, the fixed step and trigger delivery.

#include "engine/physics/PhysicsScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/ColliderComponent.h"
#include "engine/physics/HoleOpening.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSceneGroup.h"
#include "engine/physics/Rigidbody.h"

namespace sh {

namespace {

std::vector<std::pair<const World*, PhysicsScene*>>& Registry() {
    static std::vector<std::pair<const World*, PhysicsScene*>> scenes;
    return scenes;
}

PhysicsSettings SettingsFor(World& world) {
    PhysicsSettings settings;
    settings.fixedStep = static_cast<float>(world.clock().FixedStep());
    return settings;
}

// Holds a lazily made scene on a persistent object, so the scene ends with its world: every
// component's OnDestroy runs before any behaviour is deleted.
class PhysicsSceneHolder : public Behaviour {
public:
    PhysicsSceneHolder() = default;
    PhysicsSceneHolder(const PhysicsSceneHolder&) = delete;
    std::unique_ptr<PhysicsScene> scene;
};

}  // namespace

PhysicsScene::PhysicsScene(World& world) : PhysicsScene(world, SettingsFor(world)) {}

PhysicsScene::PhysicsScene(World& world, const PhysicsSettings& settings)
    : world_(world), physics_(settings) {
    Register();
    SyncLayerNames();
    physics_.SetTriggerEnterCallback([this](const TriggerEvent& e) { entered_.push_back(e); });
    physics_.SetTriggerExitCallback([this](const TriggerEvent& e) { exited_.push_back(e); });
}

void PhysicsScene::Register() {
    if (Find(world_) != nullptr) {
        Log::Error("PhysicsScene: the world already has a physics scene; this one stays unused");
        return;
    }
    Registry().emplace_back(&world_, this);
    registered_ = true;
    world_.SetTransformObserver(this);
}

PhysicsScene::~PhysicsScene() {
    // Components that outlive the scene (a world torn down out of order) must not call back.
    for (auto& [id, group] : groups_) {
        if (group->rigidbody) {
            group->rigidbody->scene_ = nullptr;
            group->rigidbody->group_ = nullptr;
        }
        for (ColliderComponent* c : group->colliders) {
            c->scene_ = nullptr;
            c->group_ = nullptr;
        }
    }
    for (Joint* joint : joints_) {
        joint->scene_ = nullptr;
        joint->joint_ = kNoJoint;
    }
    for (HoleOpening* opening : openings_) {
        opening->scene_ = nullptr;
        opening->hole_ = kNoHole;
    }
    // Transforms still alive stop being watched (the others went with their objects).
    for (auto& [transform, ref] : watches_)
        if (GameObject* object = ref.object.Get()) object->transform()->SetWatched(false);
    if (registered_) {
        if (world_.transformObserver() == this) world_.SetTransformObserver(nullptr);
        auto& scenes = Registry();
        scenes.erase(
            std::remove_if(scenes.begin(), scenes.end(), [this](auto& e) { return e.second == this; }),
            scenes.end());
    }
}

PhysicsScene* PhysicsScene::Find(const World& world) {
    for (auto& [w, scene] : Registry())
        if (w == &world) return scene;
    return nullptr;
}

PhysicsScene& PhysicsScene::For(World& world) {
    if (PhysicsScene* scene = Find(world)) return *scene;
    GameObject* holder = world.Create("PhysicsScene");
    world.DontDestroyOnLoad(holder);
    auto* component = holder->AddComponent<PhysicsSceneHolder>();
    component->scene = std::make_unique<PhysicsScene>(world);
    return *component->scene;
}

PhysicsScene* PhysicsScene::Current() {
    return World::HasCurrent() ? &For(World::Current()) : nullptr;
}

void PhysicsScene::SyncLayerNames() {
    if (layersVersion_ == Layers::Version()) return;
    layersVersion_ = Layers::Version();
    const PhysicsLayers& layers = physics_.Layers();
    for (int i = 0; i < Layers::kCount && i < kMaxLayers; ++i) {
        std::string name = Layers::LayerToName(i);
        if (name != layers.Name(i)) physics_.SetLayerName(i, std::move(name));
    }
}

void PhysicsScene::Step() {
    SyncLayerNames();
    SyncTransforms();
    for (HoleOpening* opening : openings_) opening->Apply();

    entered_.clear();
    exited_.clear();
    physics_.Step();

    PullMoved();
    DeliverTriggers();
}

void PhysicsScene::SyncTransforms() {
    Flush();
    if (!queued_.empty()) {
        // In owner order, as every group would be visited: the world sees the same calls.
        std::vector<Group*> due = std::move(queued_);
        queued_.clear();
        std::sort(due.begin(), due.end(), [](const Group* a, const Group* b) { return a->ownerId < b->ownerId; });
        for (Group* group : due) {
            group->queued = false;
            PushGroup(*group);
        }
    }
    // Shapes rebuilt while pushing may have moved colliders to other objects.
    Flush();
}

void PhysicsScene::Watch(Transform* transform, Group* group) {
    watches_.emplace(transform, WatchRef{group, transform->gameObject()->handle()});
    transform->SetWatched(true);
}

void PhysicsScene::Unwatch(Transform* transform, Group* group) {
    auto [first, last] = watches_.equal_range(transform);
    bool found = false, others = false;
    for (auto it = first; it != last;) {
        if (!found && it->second.group == group) {
            found = true;
            GameObject* object = it->second.object.Get();
            it = watches_.erase(it);
            if (!object) return;  // the Transform is gone
            continue;
        }
        others = true;
        ++it;
    }
    if (found && !others) transform->SetWatched(false);
}

void PhysicsScene::TransformChanged(Transform& transform) {
    // The pose being pulled into its own Transform.
    if (pulling_ && &transform == pulling_->owner->transform()) return;
    auto [first, last] = watches_.equal_range(&transform);
    for (auto it = first; it != last; ++it) {
        Group* g = it->second.group;
        // A body below the one being pulled (a ragdoll's limb under its parent part) whose own
        // pull comes later in this pass: that pull puts it back where its body is, so it needs
        // no push.
        if (pulling_ && g->ownerId > pulling_->ownerId && PulledThisPass(*g)) {
            g->repull = true;
            continue;
        }
        Queue(g);
    }
}

bool PhysicsScene::PulledThisPass(const Group& g) const {
    const Rigidbody* rb = g.rigidbody;
    return g.moving && rb && rb->active_ && g.body != kNoBody && (!rb->isKinematic() || g.movedThisStep);
}

void PhysicsScene::Queue(Group* group) {
    if (group == pulling_ || group->queued) return;
    group->queued = true;
    queued_.push_back(group);
}

void PhysicsScene::TrackMotion(Group& g) {
    Rigidbody* rb = g.rigidbody;
    if (g.moving || !rb || !rb->active_ || g.body == kNoBody) return;
    if (rb->isKinematic() && !g.movedThisStep) return;
    g.moving = true;
    auto at = std::lower_bound(moving_.begin(), moving_.end(), g.ownerId,
                               [](const Group* a, std::uint64_t id) { return a->ownerId < id; });
    moving_.insert(at, &g);
}

void PhysicsScene::PullMoved() {
    // Pulling writes Transforms only, so nothing joins or leaves the list meanwhile.
    std::size_t kept = 0;
    for (Group* g : moving_) {
        Rigidbody* rb = g->rigidbody;
        const bool moved = g->movedThisStep;
        g->movedThisStep = false;
        if (!rb || !rb->active_ || g->body == kNoBody || (rb->isKinematic() && !moved)) {
            g->moving = false;
            continue;
        }
        // A body asleep since its last pull has not moved; the step it fell asleep in is pulled.
        const bool asleep = !rb->isKinematic() && physics_.IsSleeping(g->body);
        if (!asleep || !g->pulledAsleep || g->repull) {
            pulling_ = g;
            PullGroup(*g);
            pulling_ = nullptr;
        }
        g->pulledAsleep = asleep;
        // A kinematic body comes back with its next move.
        if (rb->isKinematic()) {
            g->moving = false;
            continue;
        }
        moving_[kept++] = g;
    }
    moving_.resize(kept);
}

GameObject* PhysicsScene::ObjectOf(BodyId body) const {
    auto it = bodies_.find(body);
    if (it == bodies_.end()) return nullptr;
    if (it->second.trigger) return it->second.trigger->gameObject();
    return it->second.group->owner;
}

Rigidbody* PhysicsScene::RigidbodyOf(BodyId body) const {
    auto it = bodies_.find(body);
    return it == bodies_.end() ? nullptr : it->second.group->rigidbody;
}

void PhysicsScene::DeliverTriggers() {
    const std::vector<TriggerEvent> entered = std::move(entered_);
    const std::vector<TriggerEvent> exited = std::move(exited_);
    entered_.clear();
    exited_.clear();

    // Objects are looked up again before every call: a callback may destroy or disable anything.
    auto deliver = [this](const TriggerEvent& e, bool enter) {
        auto send = [this, enter](GameObject* self, GameObject* other) {
            if (!self || !other) return;
            if (enter)
                world_.SendTriggerEnter(self, other);
            else
                world_.SendTriggerExit(self, other);
        };
        auto sensorRef = bodies_.find(e.trigger);
        auto otherRef = bodies_.find(e.other);
        if (sensorRef == bodies_.end() || otherRef == bodies_.end()) return;
        // A Rigidbody's own sensor touching its own body is no event.
        if (sensorRef->second.group == otherRef->second.group) return;
        const bool otherIsSensor = otherRef->second.trigger != nullptr;

        GameObject* sensor = ObjectOf(e.trigger);
        send(sensor, ObjectOf(e.other));
        // The object holding the sensor's Rigidbody hears of it too.
        if (Rigidbody* rb = RigidbodyOf(e.trigger)) {
            GameObject* holder = rb->gameObject();
            if (holder != ObjectOf(e.trigger)) send(holder, ObjectOf(e.other));
        }
        // A sensor on the other side gets the mirrored event of its own.
        if (!otherIsSensor) send(ObjectOf(e.other), ObjectOf(e.trigger));
    };
    for (const TriggerEvent& e : entered) deliver(e, true);
    for (const TriggerEvent& e : exited) deliver(e, false);
}

void PhysicsScene::AddJoint(Joint* joint) {
    joint->scene_ = this;
    joint->changed_ = true;
    joints_.push_back(joint);
    jointsDirty_ = true;
}

void PhysicsScene::RemoveJoint(Joint* joint) {
    joints_.erase(std::remove(joints_.begin(), joints_.end(), joint), joints_.end());
    if (joint->joint_ != kNoJoint && physics_.IsValidJoint(joint->joint_)) physics_.DestroyJoint(joint->joint_);
    joint->joint_ = kNoJoint;
    joint->scene_ = nullptr;
}

void PhysicsScene::BuildJoints() {
    jointsDirty_ = false;
    // The solid body of a Rigidbody registered here; kNoBody when it has none (yet).
    auto bodyOf = [this](const Rigidbody* rb) {
        return rb && rb->scene_ == this && rb->group_ && rb->group_->rigidbody == rb ? rb->group_->body : kNoBody;
    };
    for (Joint* j : joints_) {
        const Rigidbody* own = j->gameObject()->GetComponent<Rigidbody>();
        const Rigidbody* other = j->connected_.Get();
        const BodyId a = bodyOf(own);
        const BodyId b = j->hasConnected_ ? bodyOf(other) : kNoBody;
        const bool wanted = a != kNoBody && (!j->hasConnected_ || b != kNoBody);
        const bool made = j->joint_ != kNoJoint && physics_.IsValidJoint(j->joint_);
        if (made && wanted && !j->changed_ && j->builtA_ == a && j->builtB_ == b) continue;
        if (made) physics_.DestroyJoint(j->joint_);
        j->joint_ = kNoJoint;
        j->changed_ = false;
        if (!own && !j->warnedNoBody_) {
            j->warnedNoBody_ = true;
            Log::Warning("Physics: the joint on \"", j->gameObject()->name(), "\" has no Rigidbody on its object");
        }
        if (!wanted) continue;
        JointDesc d;
        j->Describe(d);
        d.bodyA = a;
        d.bodyB = b;
        d.anchorA = Scale(j->anchor_, j->transform()->lossyScale());
        d.autoAnchorB = j->autoConnectedAnchor_;
        d.anchorB = other ? Scale(j->connectedAnchor_, other->transform()->lossyScale()) : j->connectedAnchor_;
        d.breakForce = j->breakForce_;
        d.collideConnected = j->enableCollision_;
        j->joint_ = physics_.CreateJoint(d);
        j->builtA_ = a;
        j->builtB_ = b;
    }
}

void PhysicsScene::AddOpening(HoleOpening* opening) {
    if (std::find(openings_.begin(), openings_.end(), opening) == openings_.end())
        openings_.push_back(opening);
}

void PhysicsScene::RemoveOpening(HoleOpening* opening) {
    openings_.erase(std::remove(openings_.begin(), openings_.end(), opening), openings_.end());
}

}  // namespace sh
