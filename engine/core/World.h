#pragma once
// The live set of GameObjects: creation, Instantiate, destruction, lookups and the
// per-frame lifecycle passes. One World is current at a time (World::Current()); the game
// uses it through the static helpers so behaviours read like ordinary game code.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/time/RoutineRunner.h"
#include "engine/time/Scheduler.h"

namespace sh {

// Timing of the current frame, filled by the app loop before each pass.
struct FrameTime {
    float time = 0;               // game time, scaled
    float unscaledTime = 0;       // real time
    float deltaTime = 0;          // game delta of this frame (fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0;  // real delta of this frame
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float smoothDeltaTime = 0;
    int frameCount = 0;
};

// Original -> copy, for behaviours remapping their references after Instantiate.
class CloneMap {
public:
    template <typename T>
    T* Remap(T* original) const {
        if (!original) return nullptr;
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            auto it = behaviours_.find(original);
            return it == behaviours_.end() ? original : static_cast<T*>(it->second);
        } else if constexpr (std::is_same_v<T, GameObject>) {
            auto it = objects_.find(original);
            return it == objects_.end() ? original : it->second;
        } else if constexpr (std::is_same_v<T, Transform>) {
            auto it = objects_.find(original->gameObject());
            return it == objects_.end() ? original : it->second->transform();
        } else {
            static_assert(sizeof(T) == 0, "CloneMap remaps GameObject, Transform and Behaviour pointers");
        }
    }

private:
    friend class World;
    std::unordered_map<const void*, GameObject*> objects_;
    std::unordered_map<const void*, Behaviour*> behaviours_;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();
    static void SetCurrent(World* world);

    GameObject* Create(std::string name, Transform* parent = nullptr);
    // Deep copy of `original` and its children, named "<name>(Clone)"; the copy is placed
    // under `parent` keeping the original's local values.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    template <typename T>
    T* Instantiate(const T& component, Transform* parent = nullptr) {
        GameObject* copy = Instantiate(*component.gameObject(), parent);
        return copy->GetComponent<T>();
    }

    // Destroyed at the end of the frame (children with it). `delay` seconds of game time.
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Behaviour* behaviour);
    void DestroyChildren(Transform* parent);
    // Destroys now; for scene unloads and tests.
    void DestroyImmediate(GameObject* object);

    // Survives scene loads (applies to the object's root).
    void DontDestroyOnLoad(GameObject* object);
    // Destroys every object that is not persistent, immediately.
    void DestroySceneObjects();

    // Lookups, in creation order.
    GameObject* Find(std::string_view name) const;  // active objects, by name or root path "A/B"
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag, bool includeInactive = false) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return objects_.size(); }

    // The world's time systems: its clock, named calls and routines. Behaviours reach them
    // through Invoke/StartCoroutine; the app loop advances them.
    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }
    // Copies the clock into frameTime() (the loop calls it after advancing the clock).
    void SyncFrameTime();

    // Frame passes, called by the app loop in this order.
    FrameTime& frameTime() { return time_; }
    const FrameTime& frameTime() const { return time_; }
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Removes objects whose destruction is due.
    void FlushDestroyed();
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    // Trigger contact between two objects (physics glue calls this after each step).
    void SendTriggerEnter(GameObject* self, GameObject* other);
    void SendTriggerExit(GameObject* self, GameObject* other);

    // Called with a behaviour's owner id when it is destroyed or its object deactivated;
    // the time systems cancel its named calls and routines here.
    using OwnerHook = std::function<void(OwnerId)>;
    void SetOwnerDestroyedHook(OwnerHook hook) { ownerDestroyed_ = std::move(hook); }
    void SetOwnerDeactivatedHook(OwnerHook hook) { ownerDeactivated_ = std::move(hook); }
    // Called for every object as it is destroyed (after its behaviours' OnDestroy).
    void SetObjectDestroyedHook(std::function<void(GameObject*)> hook) { objectDestroyed_ = std::move(hook); }
    // Hears of the changes of watched Transforms (see Transform::SetWatched); null for none.
    void SetTransformObserver(TransformObserver* observer) { transformObserver_ = observer; }
    TransformObserver* transformObserver() const { return transformObserver_; }

private:
    friend class GameObject;
    friend class Behaviour;
    void Register(GameObject* object);
    void OwnerDeactivated(OwnerId id);
    void OwnerDestroyed(OwnerId id);
    void OnBehaviourAdded(Behaviour* b);
    void Activate(GameObject* object);    // object became active in hierarchy
    void Deactivate(GameObject* object);  // object stopped being active in hierarchy
    void EnableBehaviour(Behaviour* b);
    void DisableBehaviour(Behaviour* b);
    void AwakeAndEnable(GameObject* root);
    void MarkDestroy(GameObject* object);
    void DestroyNow(GameObject* object);
    void StartPending();
    template <typename Fn>
    void ForEachLive(Fn fn);
    GameObject* CopyTree(const GameObject& src, Transform* parent, CloneMap& map, bool rename);
    // Copies `original` under `parent`, places the copy where a pose is given, then wakes it.
    GameObject* CloneAndWake(const GameObject& original, Transform* parent, const Vec3* position,
                             const Quat* rotation);

    // The behaviours of one frame pass: those whose class overrides the callback and whose
    // OnEnable has been delivered, in creation order. Removals leave a hole (so a pass in progress
    // keeps its place) until the next compaction.
    class PhaseList {
    public:
        void Insert(Behaviour* b);
        void Remove(Behaviour* b);
        // Calls `fn` for every member up to id `newest` (those that existed when the pass began),
        // in creation order, whatever the callbacks add or remove meanwhile.
        template <typename Fn>
        void Run(OwnerId newest, Fn fn);
        void Compact();

    private:
        struct Entry {
            OwnerId id;
            Behaviour* behaviour;  // null: removed
        };
        std::vector<Entry> entries_;  // ascending id
        std::uint64_t version_ = 0;   // bumped by every insert and removal
        std::size_t holes_ = 0;
        int running_ = 0;
    };
    void ForEachPhase(Behaviour* b, void (PhaseList::*op)(Behaviour*));

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Behaviour*> behaviours_;                // creation order
    PhaseList fixedUpdates_, updates_, lateUpdates_;
    PhaseList starting_;  // enabled but not yet started
    std::vector<std::pair<float, Handle<GameObject>>> delayedDestroys_;
    bool hasPendingDestroy_ = false;
    uint64_t nextObjectId_ = 1;
    FrameTime time_;
    Clock clock_;
    Scheduler scheduler_{clock_};
    RoutineRunner routines_{clock_};
    OwnerHook ownerDestroyed_;
    OwnerHook ownerDeactivated_;
    std::function<void(GameObject*)> objectDestroyed_;
    TransformObserver* transformObserver_ = nullptr;
};

template <typename T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (Behaviour* b : behaviours_) {
        if (b->destroyed_) continue;
        if (!includeInactive && !b->isActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(b)) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Behaviour* b : behaviours_) {
        if (b->destroyed_) continue;
        if (!includeInactive && !b->isActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
    }
    return out;
}

// Makes a world current for its lifetime (tests, tools).
class WorldScope {
public:
    explicit WorldScope(World& w) : previous_(World::HasCurrent() ? &World::Current() : nullptr) {
        World::SetCurrent(&w);
    }
    ~WorldScope() { World::SetCurrent(previous_); }

private:
    World* previous_;
};

}  // namespace sh
