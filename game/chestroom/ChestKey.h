#pragma once
// One key slot of a key row: the gold key shown, or an empty slot, with a pulse and a burst
// of sparkles when a key lands in it.

#include "engine/core/Behaviour.h"

namespace sh::game {

class ChestKey : public Behaviour {
public:
    Transform* _activeKeyIcon = nullptr;   // the gold key; hidden means an empty slot
    GameObject* _collectParticle = nullptr; // sparkles played on a landing; may be absent

    // Shows or hides the key; shown with `scale`, it pulses to 1.1 and back twice.
    void EnableActiveKey(bool value, bool scale);
    void PlayCollectedParticle();
    bool KeyShown() const;
};

}  // namespace sh::game
