// The tutorial video on a fresh install: its screen over the start screen, the playable
// tutorial's canvas it hands over to. Whether it shows is the start
// screen's set-up (WireStartScreenSetup).

#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"
#include "game/tutorialvideo/TutorialVideo.h"
#include "game/tutorialvideo/TutorialVideoBuilder.h"

namespace sh::game {

void WireTutorialVideo(GameBuild& b) {
    TutorialVideo* video = BuildTutorialVideo(b.world, b.canvas, b.context.renderer);
    video->_tutorialCanvas = b.tutorialCanvas;
    b.tutorialVideo = video;
    Handle<TutorialVideo> h = video->handle<TutorialVideo>();
    b.gm->onPlayStarted.Subscribe([h] {
        if (TutorialVideo* v = h.Get()) v->HideTutorialCanvas();
    });
}

}  // namespace sh::game
