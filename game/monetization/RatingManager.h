#pragma once
// The rating prompt for the whole run (`RatingManager::instance`; a second copy destroys
// itself): asks for a store review after a number of won levels and keeps the end-of-level
// interstitial away from the level that makes the prompt due.

#include <functional>
#include "engine/core/Behaviour.h"

namespace sh {
class GameObject;
}

namespace sh::game {

// Which delay applies: after a decline in this run the next-level one; else the launch one in
// the app's first run; else the one for later runs.
int RatingTargetDelay(bool declinedThisRun, bool firstLaunch, int launchDelay, int sessionDelay, int nextDelay);

class RatingManager : public Behaviour {
public:
    static RatingManager* instance;
    static constexpr const char* KEY_RATING = "StoreRating";
    static constexpr const char* KEY_RATING_LAUNCH = "StoreRatingFirstLaunch";

    // The popup lives in each game scene; the scene wires it on every load.
    GameObject* _ratingPanel = nullptr;
    GameObject* _ratingPopup = nullptr;
    int Rating_Launch_First_Level_Delay = 2;
    int Rating_Session_First_Level_Delay = 2;
    int Rating_Next_Level_Delay = 2;
    int currentLevelDelay = 0;
    bool _isFirstLaunch = true;
    bool _hasRated = false;
    bool _noThanksClicked = false;
    // Asked by CheckForRating; the level menu does not exist yet, so nothing is open.
    bool levelMenuOpen = false;
    // Told once when the popup has gone, then cleared (the bonus banner waits for it).
    std::function<void()> onPopupHidden;

    void CheckForRating();
    void ShowRatingPopup();
    bool ShouldShowPopup();
    int GetTargetDelay();
    void IncrementLevel();
    bool CanShowInterstitial();
    bool IsRatingDone() const { return _hasRated; }
    void RateUsClicked();
    void NoThanksClicked();
    bool IsShowing() const;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void HidePopup();
    void PopupHidden();
    bool owner_ = false;
};

}  // namespace sh::game
