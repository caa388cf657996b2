#pragma once
// The scene's star system: initialised once the game controller's start-up is through (from its
// level and the star settings), told of each addition to the hole's power, and written out when the
// scene ends or the application pauses. It lays the star marks along the level's power bar
// and lights each one as its star is earned.

#include <vector>

#include "engine/core/Behaviour.h"
#include "game/stars/StarSystem.h"

namespace sh::game {

class ProgressBarStars;

class StarSystemHost : public Behaviour {
public:
    static StarSystemHost* instance;
    StarSystem stars;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Initialises from the controller once; later calls do nothing.
    void EnsureInit();
    // The hole's new total power.
    void OnPowerChanged(float totalPower);
    // The level-complete step: keep this play's stars when they beat the saved ones.
    void SaveIfImproved();

private:
    // The star marks of the scene's timelines (the shown one lights up as stars are earned).
    std::vector<ProgressBarStars*> BarStars() const;
    void PlaceStars(ProgressBarStars* bar);
    void UpdateBarStar(int count);
    bool initRan_ = false;
};

}  // namespace sh::game
