#pragma once
// Starts its trails afresh each time the object is shown: a pooled or re-shown object would
// otherwise draw a streak from where it was last. On enable every trail is cleared (its
// length set to -1) and the frame after, restored to `time` (the first trail's length, taken
// when it wakes).

#include <vector>

#include "engine/core/Behaviour.h"

namespace sh {

class TrailRenderer;

class ResetTrail : public Behaviour {
public:
    std::vector<TrailRenderer*> _trails;
    float time = 1;

    ResetTrail() = default;
    ResetTrail(const ResetTrail& o) : Behaviour(o), time(o.time) {}

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Trails are found among the object's children when none were given (copies too).
    void OnCloned(const CloneMap&) override { _trails.clear(); }

private:
    bool restorePending_ = false;
    int enabledFrame_ = 0;
};

}  // namespace sh
