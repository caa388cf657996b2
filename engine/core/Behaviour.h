#pragma once
// The base of every component. A behaviour lives on one GameObject and receives the
// lifecycle callbacks in the order the World guarantees:
//   Awake (once, when its object is first active) -> OnEnable -> Start (before its first
//   FixedUpdate/Update) -> FixedUpdate/Update/LateUpdate ... -> OnDisable -> OnDestroy.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Handle.h"
#include "engine/time/Routine.h"

namespace sh {

class GameObject;
class Transform;
class World;
class CloneMap;
struct FrameTime;

using OwnerId = uint64_t;

class Behaviour {
public:
    Behaviour() = default;
    // Copies carry the data fields only; lifecycle state starts fresh.
    Behaviour(const Behaviour& other) : enabled_(other.enabled_), phases_(other.phases_) {}
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour();

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    World& world() const;
    const FrameTime& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    // Unique for the whole run; keys named calls and routines of this behaviour.
    OwnerId ownerId() const { return ownerId_; }
    template <typename T>
    Handle<T> handle() { return Handle<T>(static_cast<T*>(this), alive_); }
    const AliveToken& aliveToken() const { return alive_; }

    // Named calls on game time; they keep running while the object is inactive and end
    // with the behaviour.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, float firstDelay, float period, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;
    // Routines stop when the behaviour is destroyed or its object deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Lifecycle callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(GameObject* other) {}
    virtual void OnTriggerExit(GameObject* other) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    // After Instantiate copied this behaviour: remap pointers into the copied hierarchy.
    virtual void OnCloned(const CloneMap& map) {}

    // The per-frame callbacks a behaviour's class overrides; the World calls only those.
    enum Phase : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllPhases = 7 };
    template <typename T>
    static constexpr std::uint8_t PhasesOf();

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    OwnerId ownerId_ = 0;
    AliveToken alive_ = std::make_shared<bool>(true);
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;  // OnEnable sent and OnDisable not yet
    bool destroyed_ = false;
    std::uint8_t phases_ = kAllPhases;
};

template <typename T>
constexpr std::uint8_t Behaviour::PhasesOf() {
    std::uint8_t phases = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) phases |= kFixedUpdate;
    } else {
        phases |= kFixedUpdate;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) phases |= kUpdate;
    } else {
        phases |= kUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) phases |= kLateUpdate;
    } else {
        phases |= kLateUpdate;
    }
    return phases;
}

}  // namespace sh
