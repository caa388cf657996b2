#pragma once
// The tutorial video on a fresh install: on the tutorial level's start screen a short looping
// clip of how to play covers the screen until its confirm button is pressed; then the
// playable tutorial's canvas shows at once while the video fades out over 0.2 s. Without the
// video (switched off, or the tutorial level already won) the playable tutorial's canvas
// shows straight away. It sends the "FTUE:..." steps of the first minutes.

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace sh {
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace sh

namespace sh::game {

class TutorialVideo : public Behaviour {
public:
    enum class State { Hidden, Shown, Fading, Confirmed };

    // Scene wiring.
    GameObject* _firstTutorialCanvas = nullptr;  // the video's screen with its confirm button
    GameObject* _firstTutorialSetup = nullptr;   // the clip's stage and its player
    GameObject* _tutorialCanvas = nullptr;       // the playable tutorial's canvas
    GameObject* okayButton = nullptr;
    Transform* popup = nullptr;                  // the card: it pops in
    CanvasGroup* group = nullptr;                // on `_firstTutorialCanvas`: the fade
    float fadeSeconds = 0.2f;

    // The tutorial level's start screen: the video when `showVideo` ("FTUE:BeforeVideoTutorial"),
    // otherwise the playable tutorial's canvas.
    void SetUp(bool showVideo);
    // The confirm button.
    void FirstTutorialOkayClicked();
    // Play started: the playable tutorial's canvas goes with the start screen.
    void HideTutorialCanvas();

    State state() const { return state_; }
    static const char* StateName(State s);

    void Awake() override;
    void OnDestroy() override;

private:
    State state_ = State::Hidden;
    Tween fade_, pop_;
};

}  // namespace sh::game
