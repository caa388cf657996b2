// The word hunt: the whole-run manager (made here the first time), the word panel under the
// level bar, the reward screen over the end screen, and the game controller's moments handed
// to it: the level start, a revive, the end of play and the coins of a completed level landed.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Haptics.h"
#include "game/config/ABTest.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/finish/FinishSequence.h"
#include "game/scenes/GameBuild.h"
#include "game/services/AudioManager.h"
#include "game/wordhunt/UI_WordHuntPanel.h"
#include "game/wordhunt/UI_WordHuntRewardScreen.h"
#include "game/wordhunt/WordHuntBuilder.h"
#include "game/wordhunt/WordHuntContent.h"
#include "game/wordhunt/WordHuntManager.h"

namespace sh::game {

namespace {

void Play(AudioType type) {
    if (AudioManager::instance) AudioManager::instance->PlayAudio(type);
}

// The manager lives for the whole run; its listeners reach only whole-run objects.
WordHuntManager* CreateWordHuntManager(World& world) {
    if (WordHuntManager::instance) return WordHuntManager::instance;
    GameObject* object = world.Create("WordHuntManager");
    object->SetActive(false);
    auto* manager = object->AddComponent<WordHuntManager>();
    manager->initializeOnAwake = false;  // the game scene's start initialises it
    manager->SetContent(LoadWordHuntContent());
    manager->LetterCollected.Subscribe([](char) {
        Play(AudioType::BonusItemCollect);
        Haptics::Play(HapticKind::LightImpact);
    });
    manager->WordHuntEnded.Subscribe([] {
        if (GameManager::gm) GameManager::gm->ShowISAndThenRestartGame();
    });
    object->SetActive(true);
    return manager;
}

}  // namespace

// The word panel, under the level bar: created before the end screen and the offers so they
// draw over it.
void WireWordHuntPanel(GameBuild& b) {
    WordHuntManager* manager = CreateWordHuntManager(b.world);
    UI_WordHuntPanel* panel = BuildWordHuntPanel(b.world, b.canvas, b.res.templates);
    panel->FilledCharacterAndWord.Subscribe([] {
        Play(AudioType::Unlock);
        Haptics::Play(HapticKind::Success);
    });
    panel->FilledCharacterOnly.Subscribe([] { Play(AudioType::Coin); });
    manager->_wordPanel = panel->handle<UI_WordHuntPanel>();
}

// The reward screen over the end screen, and the controller's moments.
void WireWordHunt(GameBuild& b) {
    WordHuntManager* manager = CreateWordHuntManager(b.world);
    UI_WordHuntRewardScreen* screen = BuildWordHuntRewardScreen(b.world, b.canvas);
    screen->showRewardedVideo = [](std::function<void()> onRewarded, std::string placement) {
        if (GameManager::gm) GameManager::gm->ShowRV(std::move(onRewarded), std::move(placement));
    };
    manager->_rewardScreen = screen->handle<UI_WordHuntRewardScreenBase>();
    if (b.gm->coinManager) manager->coinWallet = b.gm->coinManager->handle<CurrencyManager>();
    if (b.gm->diamondManager) manager->gemWallet = b.gm->diamondManager->handle<CurrencyManager>();

    GameManager* gm = b.gm;
    gm->onStartUpDone.Subscribe([gm] {
        if (WordHuntManager* m = WordHuntManager::instance)
            m->OnGameSceneStart(ABTest::Current(), gm->levelManager ? gm->levelManager->levelIndex : 0);
    });
    gm->onRevived.Subscribe([] {
        if (WordHuntManager::instance && ABTest::Current().lettersCollection) WordHuntManager::instance->OnRevive();
    });
    gm->onPlayEnded.Subscribe([](bool) {
        if (WordHuntManager::instance && ABTest::Current().lettersCollection) WordHuntManager::instance->HideLetters();
    });
    if (b.finish)
        b.finish->afterCoinsGranted = [](bool levelCompleted) {
            WordHuntManager* m = WordHuntManager::instance;
            if (!m || !ABTest::Current().lettersCollection || !levelCompleted) return false;
            bool didCompleteWord = false;
            m->OnLevelCompleted(didCompleteWord);
            if (!didCompleteWord) return false;
            Play(AudioType::Success);
            m->ShowRewards();
            return true;
        };
}

}  // namespace sh::game
