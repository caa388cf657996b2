#pragma once
// What the monetization areas do when a game scene starts, in order: the store starts and the
// VIP state is read at once; once the game controller's start-up is done the ad pacing takes
// the reloaded settings, then the rating prompt, the VIP and starter pack popups and the second
// offer get their chance (at most one of the popups that open by themselves per start).

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"

namespace sh::game {

class MonetizationStartUp : public Behaviour {
public:
    static constexpr const char* KEY_FORCE_RATING_POPUP = "ForceRatingPopup";

    bool ratingShown = false, vipShown = false, starterShown = false;
    bool Done() const { return done_; }

    void Start() override;

private:
    Routine Run();
    bool done_ = false;
};

}  // namespace sh::game
