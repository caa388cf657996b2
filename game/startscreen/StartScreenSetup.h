#pragma once
// The start screen's set-up at each start-up: once the controller has counted the session it
// reads the player's launch, session and progress, decides with LayOutStartScreen which
// buttons show, applies that to the buttons the scene has (the upgrade panel, the store and
// the two shops' buttons, or the footer bar's shop buttons with the bar on; the wheel, the
// zoom and VIP buttons), records the shop flags on the controller and saves the end of the
// first launch. Buttons of areas the scene lacks are
// left null and skipped.

#include <functional>

#include "engine/core/Behaviour.h"
#include "game/startscreen/StartScreenRules.h"

namespace sh::game {

class StartScreenSetup : public Behaviour {
public:
    static constexpr const char* KEY_IS_FIRST_LAUNCH = "IsFirstLaunch";

    GameObject* storeButton = nullptr;
    GameObject* holeSkinShopButton = nullptr;
    GameObject* weaponSkinShopButton = nullptr;
    GameObject* fortuneWheelButton = nullptr;  // none until the wheel is in the scene
    GameObject* upgradePanel = nullptr;
    GameObject* zoomButton = nullptr;
    GameObject* vipButton = nullptr;  // hidden at every start-up; the store's VIP card stays
    // Whether the upgrade onboarding is through; none: nothing teaches the upgrades, so done.
    std::function<bool()> onboardingDone;
    // The daily rewards' set-up and the store's starter-pack check, when the layout asks.
    std::function<void()> starterPackAndDailyRewards;

    const startscreen::StartScreenLayout& layout() const { return layout_; }
    bool Applied() const { return applied_; }

    // The controller's onStartScreenLayout.
    void LayOut();
    startscreen::StartScreenInput ReadInput() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void PublishState();
    startscreen::StartScreenLayout layout_;
    bool applied_ = false;
};

}  // namespace sh::game
