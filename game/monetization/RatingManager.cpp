/*
 * Counts levels and opens the rating popup once the count reaches a delay picked from the player's
 * history. IncrementLevel raises the counter; CheckForRating compares it with GetTargetDelay,
 * resets it and shows the panel; both buttons end in HidePopup, which leads to the one-time
 * listener. The rated and first-launch flags come from the save in Awake, while a decline is held
 * in memory only.
 */
#include "game/monetization/RatingManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"
#include "game/config/ABTest.h"
#include "game/services/SaveManager.h"
#include "game/ui/Feedback.h"

namespace sh::game {

RatingManager* RatingManager::instance = nullptr;

int RatingTargetDelay(bool declinedThisRun, bool firstLaunch, int launchDelay, int sessionDelay, int nextDelay) {
    if (declinedThisRun) return nextDelay;
    return firstLaunch ? launchDelay : sessionDelay;
}

void RatingManager::Awake() {
    // A rejected copy never sets owner_, so its OnDestroy leaves the shared instance alone.
    if (!ClaimPersistentInstance(instance, this)) return;
    owner_ = true;
    _hasRated = SaveManager::LoadInt(KEY_RATING, 0) == 1;
    // A missing key counts as the first launch. Pause and quit save 0 but leave this field as it
    // is, so the launch delay holds for the whole first run.
    _isFirstLaunch = SaveManager::LoadInt(KEY_RATING_LAUNCH, 1) == 1;
}

void RatingManager::OnDestroy() {
    if (owner_) ReleaseInstance(instance, this);
}

void RatingManager::OnApplicationPause(bool paused) {
    // A mobile system may end a paused app without any quit call, so the flag is saved here too.
    if (paused) SaveManager::SaveInt(KEY_RATING_LAUNCH, 0);
}

void RatingManager::OnApplicationQuit() {
    SaveManager::SaveInt(KEY_RATING_LAUNCH, 0);
}

int RatingManager::GetTargetDelay() {
    // Copied on every call, so changed settings count at once; without ABTest the fields keep
    // their last values.
    if (ABTest::instance) {
        Rating_Launch_First_Level_Delay = ABTest::instance->rating_launch_first_level_delay;
        Rating_Session_First_Level_Delay = ABTest::instance->rating_session_first_level_delay;
        Rating_Next_Level_Delay = ABTest::instance->rating_next_level_delay;
    }
    return RatingTargetDelay(_noThanksClicked, _isFirstLaunch, Rating_Launch_First_Level_Delay,
                             Rating_Session_First_Level_Delay, Rating_Next_Level_Delay);
}

void RatingManager::IncrementLevel() {
    ++currentLevelDelay;
}

bool RatingManager::ShouldShowPopup() {
    return currentLevelDelay >= GetTargetDelay();
}

bool RatingManager::CanShowInterstitial() {
    // With a delay of 2 and a counter of 1, 1 + 1 equals 2: the next level makes the prompt due,
    // so the answer is false.
    return GetTargetDelay() != currentLevelDelay + 1;
}

void RatingManager::CheckForRating() {
    // Returning before the reset keeps the count, so a prompt held back by the menu stays due.
    if (_hasRated || levelMenuOpen) return;
    if (currentLevelDelay >= GetTargetDelay()) {
        currentLevelDelay = 0;
        ShowRatingPopup();
    }
}

bool RatingManager::IsShowing() const {
    return _ratingPanel && _ratingPanel->activeSelf();
}

void RatingManager::ShowRatingPopup() {
    Log::Info("Show Rating Panel");
    if (_hasRated || !_ratingPanel) return;
    _ratingPanel->SetActive(true);
    if (_ratingPopup) feedback::PopIn(_ratingPopup->transform(), 0.2f);
}

void RatingManager::RateUsClicked() {
    SaveManager::SaveInt(KEY_RATING, 1);
    _hasRated = true;
    Platform::RequestReview();
    HidePopup();
}

void RatingManager::NoThanksClicked() {
    _noThanksClicked = true;
    HidePopup();
}

void RatingManager::HidePopup() {
    if (!_ratingPanel) return;
    if (!_ratingPopup) {
        _ratingPanel->SetActive(false);
        PopupHidden();
        return;
    }
    GameObject* panel = _ratingPanel;
    // The panel goes off only after the 0.15 s shrink. The callback holds the panel pointer and
    // looks the manager up again, so it does not depend on this object.
    feedback::PopOut(_ratingPopup->transform(), 0.15f).OnComplete([panel] {
        panel->SetActive(false);
        if (RatingManager* r = RatingManager::instance) r->PopupHidden();
    });
}

void RatingManager::PopupHidden() {
    // Moved out and cleared before the call, so a listener that sets a new one from inside does
    // not have it wiped.
    std::function<void()> listener = std::move(onPopupHidden);
    onPopupHidden = nullptr;
    if (listener) listener();
}

}  // namespace sh::game
