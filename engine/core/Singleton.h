#pragma once
// The two static-reference patterns controllers use.
//
//   Per scene:  Awake() { ClaimSceneInstance(instance, this); }
//               OnDestroy() { ReleaseInstance(instance, this); }
//   Whole run:  Awake() { if (!ClaimPersistentInstance(instance, this)) return; ... }
//               OnDestroy() { ReleaseInstance(instance, this); }
//
// A reloaded scene registers again because the old owner cleared the reference when it
// was destroyed; a second copy of a whole-run singleton destroys itself.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace sh {

template <typename T>
bool ClaimSceneInstance(T*& slot, T* self) {
    if (slot && slot != self) return false;
    slot = self;
    return true;
}

template <typename T>
bool ClaimPersistentInstance(T*& slot, T* self) {
    if (slot && slot != self) {
        self->world().Destroy(self->gameObject());
        return false;
    }
    slot = self;
    self->world().DontDestroyOnLoad(self->gameObject());
    return true;
}

template <typename T>
void ReleaseInstance(T*& slot, T* self) {
    if (slot == self) slot = nullptr;
}

}  // namespace sh
