/*
 * Leads the player from the tutorial video to the playable tutorial. SetUp chooses which of the
 * two canvases shows; with the video it moves to Shown and pops the window in. The okay press
 * moves to Fading, and the end of the fade hides the video and moves to Confirmed. The state dump
 * reports the current state by name.
 */
#include "game/tutorialvideo/TutorialVideo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Canvas.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/qa/StateDump.h"

namespace sh::game {

namespace {
void Show(GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}
}  // namespace

const char* TutorialVideo::StateName(State s) {
    switch (s) {
        case State::Hidden: return "hidden";
        case State::Shown: return "shown";
        case State::Fading: return "fading";
        case State::Confirmed: return "confirmed";
    }
    return "hidden";
}

void TutorialVideo::Awake() {
    StateDump::Publish(this, "tutorialVideo", [this] { return StateDump::Value(std::string(StateName(state_))); });
}

// The tweens act on `popup` and `group`, and the fade's completion captures `this`, so both must
// stop before this object goes.
void TutorialVideo::OnDestroy() {
    fade_.Kill();
    pop_.Kill();
    StateDump::Withdraw(this);
}

void TutorialVideo::SetUp(bool showVideo) {
    Show(_firstTutorialSetup, showVideo);
    Show(_firstTutorialCanvas, showVideo);
    Show(_tutorialCanvas, !showVideo);
    if (!showVideo) return;
    // A finished fade leaves the group at alpha 0, so showing the video again needs this reset.
    if (group) group->alpha = 1;
    Show(okayButton, true);
    if (popup) {
        popup->SetLocalScale({0.8f, 0.8f, 1});
        // OutBack overshoots full size slightly before settling at 1.
        pop_ = motion::DOScale(popup, 1.0f, 0.3f).SetEase(Ease::OutBack);
    }
    state_ = State::Shown;
    AdsAnalyticsService::Instance().DesignEvent("FTUE:BeforeVideoTutorial");
}

void TutorialVideo::FirstTutorialOkayClicked() {
    if (state_ != State::Shown) return;  // one confirm; a second press during the fade is the same one
    state_ = State::Fading;
    AdsAnalyticsService::Instance().DesignEvent("FTUE:BeforePlayableTutorial");
    // Switched on before the fade starts, so the tutorial is already there as the video clears.
    Show(_tutorialCanvas, true);
    auto done = [this] {
        Show(_firstTutorialCanvas, false);
        Show(_firstTutorialSetup, false);
        state_ = State::Confirmed;
        AdsAnalyticsService::Instance().DesignEvent("FTUE:AfterVideoTutorial");
    };
    // With no group to fade, the same closing steps run immediately, so Confirmed is still
    // reached.
    if (!group) {
        done();
        return;
    }
    fade_ = motion::DOFade(group, 0, fadeSeconds).SetEase(Ease::Linear).OnComplete(done);
}

void TutorialVideo::HideTutorialCanvas() {
    Show(_tutorialCanvas, false);
}

}  // namespace sh::game
