#pragma once
// The revive offer after a time-out short of the goal. The panel pops in with the seconds a
// revive would grant, its countdown bar runs for `reviveTimer` seconds, and the player may
// spend an owned revive, pay gems or watch a rewarded video ("Revive"); declining closes it
// at once, letting it run out closes it `reviveTimer` + 0.8 s after it opened. Only one
// revive per attempt: once granted, the game controller's `isReviveGranted` holds until the
// scene reloads. A grant closes the panel and hands play back to the controller
// (ResumeAfterRevive) with the revive's seconds on the timer.

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/finish/EndScreenSeam.h"
#include "game/revive/ReviveRules.h"

namespace sh {
class CanvasGroup;
class Image;
class Text;
}  // namespace sh

namespace sh::game {

class CurrencyManager;

class ReviveOffer : public Behaviour, public ReviveSeam {
public:
    static ReviveOffer* instance;

    enum class State { Closed, Open, Granted, Declined, Expired };
    static const char* StateName(State s);

    // Scene wiring: the panel and its parts.
    CanvasGroup* revivePanel = nullptr;
    Transform* revivePopup = nullptr;  // the card that pops in and out
    GameObject* reviveBlocker = nullptr;
    GameObject* reviveButton = nullptr;      // spends an owned revive, or watches a video
    GameObject* reviveButtonGems = nullptr;  // pays `powerups_gems_cost` gems
    Text* reviveGemsText = nullptr;
    Image* reviveFillBar = nullptr;  // the countdown
    Text* reviveValueText = nullptr;
    Text* revivesOwnedText = nullptr;
    GameObject* revivesOwnedObject = nullptr;
    GameObject* revivesRVObject = nullptr;
    GameObject* revivesRVLoading = nullptr;  // shown while no video is ready
    GameObject* noThanksButton = nullptr;
    Text* countdownText = nullptr;  // the whole seconds left, over the bar
    CurrencyManager* gemWallet = nullptr;
    // The first star's percent of the level's power (the star system), for the progress share.
    std::function<int()> firstStarPercent;

    // Offer state.
    State state = State::Closed;
    bool isReviveActive = false;
    int reviveValue = 0;  // seconds a revive grants
    int revivesOwned = 0;  // mirrors "RevivesOwned"
    float progress = 0;    // the share of the goal the offer was made for

    // ReviveSeam: the finish routine opens the offer and waits while it is active.
    void StartRevive() override;
    bool IsActive() const override { return isReviveActive; }

    void ReviveClicked();
    void ReviveGemsClicked();
    void ReviveNoThanksClicked();
    void ReviveRVCallback();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine CheckForRevive();
    Routine RevivePlayer();
    void Grant(const char* how);
    void ClosePanel();
    void EnableNoThanksButton();

    RoutineHandle reviveRoutine_{};
    int shownSeconds_ = -1;  // what the countdown's text shows
};

}  // namespace sh::game
