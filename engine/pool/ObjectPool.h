#pragma once
// Spawns copies of named templates and takes them back, now or after a delay of game
// time; a returned copy is deactivated and reused by the next Spawn of that name.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace sh {

class GameObject;
class Transform;

class ObjectPool : public Behaviour {
public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;

    // `prefab` stays where it is (keep templates under an inactive holder); `preload`
    // copies are made up front.
    void Register(std::string name, GameObject* prefab, int preload = 0);
    bool Has(std::string_view name) const;
    // Null (and a log line) for an unknown name.
    GameObject* Spawn(std::string_view name, Vec3 position, Quat rotation = Quat::Identity(),
                      Transform* parent = nullptr);
    // Returns a spawned copy; `delay` seconds of game time later when > 0.
    void Despawn(GameObject* object, float delay = 0);
    int CountActive(std::string_view name) const;
    int CountPooled(std::string_view name) const;
    int CountCreated(std::string_view name) const;

    void Update() override;

private:
    struct Entry {
        GameObject* prefab = nullptr;
        std::vector<Handle<GameObject>> free;
        int created = 0;
        int active = 0;
    };
    GameObject* MakeCopy(Entry& e);
    Entry* EntryOf(GameObject* object);

    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<uint64_t, std::string> owner_;  // object id -> template name
    std::vector<std::pair<float, Handle<GameObject>>> delayed_;
};

}  // namespace sh
