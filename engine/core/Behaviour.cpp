#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace sh {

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
    if (!gameObject_ || destroyed_ || !awoken_ || !gameObject_->activeInHierarchy()) return;
    if (value) gameObject_->world().EnableBehaviour(this);
    else gameObject_->world().DisableBehaviour(this);
}

}  // namespace sh
