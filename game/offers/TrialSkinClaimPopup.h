#pragma once
// The popup in front of the end screen after a level played in the trial skin: it offers the
// skin for keeps for a rewarded video ("MysteryBox"). Claimed or declined, the popup closes,
// the trial ends and the end screen opens with the figures it was given.
//
// The finish hands it the end screen's banner first: TakeBanner opens the popup while the
// trial skin is worn (and answers true), so any end screen gets the popup without knowing of it.

#include <functional>

#include "engine/core/Behaviour.h"
#include "game/finish/EndScreenSeam.h"

namespace sh {
class Image;
}

namespace sh::game {

class ShopManager;

class TrialSkinClaimPopup : public Behaviour {
public:
    static TrialSkinClaimPopup* instance;

    // Scene wiring.
    GameObject* trialHoleSkinClaimPanel = nullptr;
    Transform* trialHoleSkinClaimPopup = nullptr;
    Image* trialHoleSkinImage = nullptr;
    GameObject* trialHoleSkinNoThanksButton = nullptr;
    std::function<void(const EndBanner&)> endScreen;  // opens the end screen after the popup
    ShopManager* shop = nullptr;         // grants the skin for keeps

    // The parked end-screen figures.
    int trial_levelNumber = 0;
    double trial_coinsEarned = 0;
    float trial_multiplier = 1;
    bool trial_isWin = false;
    double trial_gemsEarned = 0;

    bool claimed = false;  // the skin was granted for keeps

    // True when the trial skin is worn: the popup opens and keeps the banner for later.
    bool TakeBanner(const EndBanner& banner);

    void ShowTrialSkinClaimPopup(int levelNumber, double coinsEarned, float multiplier, bool isWin, double gemsEarned);
    void EnableTrialSkinNoThanksButton();
    void TrialSkinClaimClicked();
    void TrialSkinRVCallback();
    void TrialSkinNoThanksClicked();
    bool IsOpen() const { return open_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Close();
    EndBanner parked_;
    bool open_ = false;
    bool closing_ = false;
};

}  // namespace sh::game
