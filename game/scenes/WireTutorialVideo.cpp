// The tutorial level's screens: the video on a fresh install over the start screen, the
// playable tutorial's canvas it hands over to, and the wallets kept off the screen until the
// level's end. Whether the video shows is the start screen's set-up (WireStartScreenSetup).

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/economy/CurrencyManager.h"
#include "game/finish/FinishSequence.h"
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
    // The tutorial level keeps the wallets off its screen; its end brings the coins back for
    // the coins it pays.
    GameManager* gm = b.gm;
    gm->onTutorialScreen.Subscribe([gm] {
        for (CurrencyManager* wallet : {gm->coinManager, gm->diamondManager})
            if (wallet) wallet->gameObject()->SetActive(false);
    });
    if (b.finish)
        b.finish->onLevelEnded.Subscribe([gm](bool) {
            if (gm->isLevel0 && gm->coinManager) gm->coinManager->gameObject()->SetActive(true);
        });
}

}  // namespace sh::game
