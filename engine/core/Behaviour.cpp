/*
 * Forwards a behaviour's timers, coroutines and enable changes to the world of its game object.
 * Timer calls and coroutine starts carry ownerId_, which ties the work to this behaviour. Apart
 * from the members that test gameObject_, these calls need it to be set.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace sh {

// The flag lies behind a pointer, so a holder of it can see that the behaviour is gone.
Behaviour::~Behaviour() { *alive_ = false; }

Transform* Behaviour::transform() const { return gameObject_->transform(); }

World& Behaviour::world() const { return gameObject_->world(); }

const FrameTime& Behaviour::time() const { return gameObject_->world().frameTime(); }

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    // The new value is stored above even when the world is not told: disabling on an inactive
    // object changes enabled_ and nothing more.
    if (!gameObject_ || destroyed_ || !awoken_ || !gameObject_->activeInHierarchy()) return;
    if (value) gameObject_->world().EnableBehaviour(this);
    else gameObject_->world().DisableBehaviour(this);
}

void Behaviour::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    world().scheduler().Invoke(ownerId_, name, delay, std::move(fn));
}

void Behaviour::InvokeRepeating(std::string_view name, float firstDelay, float period, std::function<void()> fn) {
    world().scheduler().InvokeRepeating(ownerId_, name, firstDelay, period, std::move(fn));
}

void Behaviour::CancelInvoke(std::string_view name) { world().scheduler().CancelInvoke(ownerId_, name); }
void Behaviour::CancelInvoke() { world().scheduler().CancelInvoke(ownerId_); }
bool Behaviour::IsInvoking(std::string_view name) const { return world().scheduler().IsInvoking(ownerId_, name); }
bool Behaviour::IsInvoking() const { return world().scheduler().IsInvoking(ownerId_); }

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // enabled_ is not tested, so a disabled behaviour on an active object can still start one. A
    // refused start drops the routine and returns an empty handle.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return {};
    return world().routines().Start(ownerId_, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) { world().routines().Stop(handle); }
void Behaviour::StopAllCoroutines() { world().routines().StopAll(ownerId_); }

}  // namespace sh
