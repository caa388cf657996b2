/*
 * Clears and blanks the trails on enable, then gives them their length back in the first Update of
 * a later frame.
 */
#include "engine/visual/ResetTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/visual/TrailRenderer.h"

namespace sh {

void ResetTrail::Awake() {
    if (_trails.empty()) _trails = gameObject()->GetComponentsInChildren<TrailRenderer>(true);
    if (!_trails.empty() && _trails.front()) time = _trails.front()->trailTime();
}

void ResetTrail::OnEnable() {
    for (TrailRenderer* t : _trails) {
        if (!t) continue;
        t->Clear();
        t->SetTrailTime(-1);
    }
    restorePending_ = true;
    enabledFrame_ = world().frameTime().frameCount;
}

void ResetTrail::Update() {
    // Enabled in frame 10, an Update in frame 10 does nothing and one in frame 11 restores the
    // trails, once.
    if (!restorePending_ || world().frameTime().frameCount <= enabledFrame_) return;
    restorePending_ = false;
    for (TrailRenderer* t : _trails)
        if (t) t->SetTrailTime(time);
}

}  // namespace sh
