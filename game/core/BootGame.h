#pragma once
// The boot scene's controller: starts the service's store front, loads the game scene in
// the background and lets it appear once the service, its remote configuration and its
// store are ready, or after `timeout` seconds of real time.

#include "engine/core/Behaviour.h"

namespace sh::game {

class BootGame : public Behaviour {
public:
    float timeout = 5;
    void Start() override;
    bool Ready() const { return ready_; }

private:
    Routine Boot();
    bool ready_ = false;
};

// A looping pulse for an interface element; stops (scale back to 1) when disabled.
class Heartbeat : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    bool IsPulsing() const;
};

}  // namespace sh::game
