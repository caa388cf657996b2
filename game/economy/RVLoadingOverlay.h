#pragma once
// The loading spinner over a rewarded-ad button: shown exactly while no rewarded ad can be
// played, hidden as soon as one is ready. It follows the controller's availability event
// (through EconomyHost), which is raised whenever the ad service's fill may have changed.
// Its owner clears `canCheck` to keep it hidden while the ad face it sits on is not offered.

#include "engine/core/Behaviour.h"

namespace sh::game {

class RVLoadingOverlay : public Behaviour {
public:
    GameObject* _loadingOverlay = nullptr;  // the spinner
    Transform* _transformToShake = nullptr;  // optional: rocks on ShowShakeFeedback
    bool canCheck = true;

    RVLoadingOverlay() = default;
    RVLoadingOverlay(const RVLoadingOverlay& o)
        : Behaviour(o), _loadingOverlay(o._loadingOverlay), _transformToShake(o._transformToShake) {}

    void Awake() override;
    // Each time it is shown it checks again.
    void OnEnable() override;

    // Spinner on while checking and no ad is available; off otherwise.
    void CheckIfRVIsAvailable();
    // The owner's switch: checking on shows the spinner while no ad is ready, off hides it.
    void SetChecking(bool on);
    // Rocks `_transformToShake`, then checks.
    void ShowShakeFeedback();
    bool SpinnerShown() const;

private:
    void Subscribe();
    bool subscribed_ = false;
};

// Turns the spinner round while it shows: a half turn with a pause, like an hourglass
// being flipped.
class SpinnerMotion : public Behaviour {
public:
    float flipDuration = 0.35f;
    float pause = 0.25f;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sh::game
