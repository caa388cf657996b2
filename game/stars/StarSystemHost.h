#pragma once
// The scene's star system: initialised when the level starts (from the game controller's level
// and the star settings), told of each addition to the hole's power, and written out when the
// scene ends or the application pauses.

#include "engine/core/Behaviour.h"
#include "game/stars/StarSystem.h"

namespace sh::game {

class StarSystemHost : public Behaviour {
public:
    static StarSystemHost* instance;
    StarSystem stars;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Initialises from the controller once; later calls do nothing.
    void EnsureInit();
    // The hole's new total power.
    void OnPowerChanged(float totalPower);
    // The level-complete step: keep this play's stars when they beat the saved ones.
    void SaveIfImproved();

private:
    bool initRan_ = false;
};

}  // namespace sh::game
