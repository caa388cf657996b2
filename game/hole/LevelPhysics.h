#pragma once
// The level's rigid-body world, stepped once per fixed step. Bodies belong to scene objects:
// dynamic ones copy their pose back into their object's Transform after every step, and
// trigger contacts reach both objects' behaviours (OnTriggerEnter / OnTriggerExit).
//
// Created first in the game scene, so its FixedUpdate runs before every other behaviour's:
// moves and forces given in a fixed step take effect in the next one.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/config/GameLayers.h"

namespace sh::game {

class LevelPhysics : public Behaviour {
public:
    // The layers the level uses; freed items fall on `kFallingLayer`.
    static constexpr int kDefaultLayer = 0;
    static constexpr int kFallingLayer = layers::kFalling;
    static constexpr int kHoleLayer = layers::kHole;

    static LevelPhysics* instance;

    LevelPhysics();
    LevelPhysics(const LevelPhysics&) = delete;
    ~LevelPhysics() override;

    PhysicsWorld& physics() { return *world_; }

    BodyId CreateBody(const BodyDesc& desc, GameObject* owner);
    void DestroyBody(BodyId body);
    GameObject* OwnerOf(BodyId body) const;
    // While synced, the owner's world position and rotation follow the body.
    void SetSynced(BodyId body, bool synced);

    // One step now (the scene's FixedUpdate calls it; tests may too).
    void Step();

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override { Step(); }

private:
    struct Entry {
        Handle<GameObject> owner;
        bool synced = false;
    };
    std::unique_ptr<PhysicsWorld> world_;
    std::unordered_map<BodyId, Entry> bodies_;
    std::vector<BodyId> synced_;  // ascending, for a fixed order
    std::vector<TriggerEvent> entered_, exited_;
};

}  // namespace sh::game
