/*
 * Runs the physics world and ties its bodies to scene objects. Each step simulates first, then
 * copies poses to the owners, then delivers the contacts queued meanwhile, so the callbacks see
 * objects already moved. bodies_ maps an id to its owner, and synced_ lists the ids whose poses
 * are copied.
 */
#include "game/hole/LevelPhysics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"

namespace sh::game {

LevelPhysics* LevelPhysics::instance = nullptr;

LevelPhysics::LevelPhysics() {
    PhysicsSettings settings;
    settings.gravity = {0, -9.81f, 0};
    world_ = std::make_unique<PhysicsWorld>(settings);
    world_->SetLayerName(kDefaultLayer, "Default");
    world_->SetLayerName(kFallingLayer, "Falling");
    world_->SetLayerName(kHoleLayer, "Hole");
    // The hole's rim and counting sphere only meet items that are falling.
    for (int layer = 0; layer < kMaxLayers; ++layer)
        world_->SetLayerCollision(kHoleLayer, layer, layer == kFallingLayer);
    // Contacts are only queued during the simulation; Step delivers them afterwards.
    world_->SetTriggerEnterCallback([this](const TriggerEvent& e) { entered_.push_back(e); });
    world_->SetTriggerExitCallback([this](const TriggerEvent& e) { exited_.push_back(e); });
}

LevelPhysics::~LevelPhysics() = default;

void LevelPhysics::Awake() {
    ClaimSceneInstance(instance, this);
}

void LevelPhysics::OnDestroy() {
    ReleaseInstance(instance, this);
}

BodyId LevelPhysics::CreateBody(const BodyDesc& desc, GameObject* owner) {
    BodyId id = world_->CreateBody(desc);
    // A body without an owner gets an empty handle, and Step drops its contacts.
    if (id != kNoBody) bodies_[id] = Entry{owner ? owner->handle() : Handle<GameObject>{}, false};
    return id;
}

void LevelPhysics::DestroyBody(BodyId body) {
    if (body == kNoBody) return;
    // This must come before the erase: SetSynced looks the body up in bodies_, and without the
    // entry it would return early and leave the id in synced_.
    SetSynced(body, false);
    bodies_.erase(body);
    world_->DestroyBody(body);
}

GameObject* LevelPhysics::OwnerOf(BodyId body) const {
    auto it = bodies_.find(body);
    return it == bodies_.end() ? nullptr : it->second.owner.Get();
}

void LevelPhysics::SetSynced(BodyId body, bool synced) {
    auto it = bodies_.find(body);
    if (it == bodies_.end() || it->second.synced == synced) return;
    it->second.synced = synced;
    // The same search gives the slot for inserting and for removing, which keeps the list sorted.
    auto pos = std::lower_bound(synced_.begin(), synced_.end(), body);
    if (synced)
        synced_.insert(pos, body);
    else if (pos != synced_.end() && *pos == body)
        synced_.erase(pos);
}

void LevelPhysics::Step() {
    entered_.clear();
    exited_.clear();
    world_->Step();
    for (BodyId body : synced_) {
        auto it = bodies_.find(body);
        GameObject* owner = it == bodies_.end() ? nullptr : it->second.owner.Get();
        if (!owner || !world_->IsEnabled(body)) continue;
        owner->transform()->SetPosition(world_->GetPosition(body));
        owner->transform()->SetRotation(world_->GetRotation(body));
    }
    // Callbacks may create or destroy bodies: work on copies.
    const auto entered = entered_;
    const auto exited = exited_;
    World& w = Behaviour::world();
    // Owners are looked up for each event, because an earlier callback may have destroyed one.
    for (const TriggerEvent& e : entered) {
        GameObject* trigger = OwnerOf(e.trigger);
        GameObject* other = OwnerOf(e.other);
        if (trigger && other) w.SendTriggerEnter(trigger, other);
    }
    for (const TriggerEvent& e : exited) {
        GameObject* trigger = OwnerOf(e.trigger);
        GameObject* other = OwnerOf(e.other);
        if (trigger && other) w.SendTriggerExit(trigger, other);
    }
}

}  // namespace sh::game
