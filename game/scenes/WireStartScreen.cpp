// The interface root and the start screen: the wallets, the three upgrade buttons (they feed
// the timer, the hole's size and the weapons' power) and the level timeline; the panel with
// "TAP TO PLAY" that leaves when play starts.

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProgressBar.h"
#include "game/core/UpgradeTableSource.h"
#include "game/economy/IncrementalUpgrade.h"
#include "game/economy/UpgradePanel.h"
#include "game/hole/PlayerController.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"
#include "game/scenes/MetaBuilders.h"
#include "game/services/AudioManager.h"
#include "game/services/LanguageChangeListener.h"
#include "game/services/LocalizationManager.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/UiArt.h"
#include "game/ui/UiElements.h"

namespace sh::game {

namespace {
void PlaySound(AudioType type) {
    if (AudioManager* audio = AudioManager::instance) audio->PlayAudio(type);
}
}  // namespace

void WireCanvas(GameBuild& b) {
    if (!UiArt::IsLoaded()) UiArt::Load(b.context.renderer);
    GameObject* root = b.world.Create("Canvas");
    root->SetLayer(Layers::UI);
    root->AddComponent<Canvas>();
    root->AddComponent<RectTransform>();
    b.canvas = root->transform();
}

void WireStartScreen(GameBuild& b) {
    GameManager& gm = *b.gm;
    GameSceneResources& res = b.res;
    CurrencyCounters money = BuildCurrencyCounters(b.world, b.canvas);
    gm.coinManager = money.coins;
    gm.diamondManager = money.gems;
    UpgradePanelParts up = BuildUpgradePanel(b.world, b.canvas, money.coins);
    gm.upgradePanel = up.root;
    gm.upgradePanelController = up.panel;
    if (up.timer && up.size && up.power) {
        res.timer = std::make_unique<IncrementalUpgradeSource>(up.timer);
        res.size = std::make_unique<IncrementalUpgradeSource>(up.size);
        res.power = std::make_unique<IncrementalUpgradeSource>(up.power);
        gm.timerUpgrade = res.timer.get();
        gm.sizeUpgrade = res.size.get();
        gm.powerUpgrade = res.power.get();
        up.timer->upgradeCallback.AddListener([] {
            if (GameManager::gm) GameManager::gm->UpgradeTimer();
        });
        up.size->upgradeCallback.AddListener([] {
            GameManager* gm = GameManager::gm;
            if (!gm || !gm->pc || !gm->pc->sizeUpgrade) return;
            gm->pc->UpgradeScale();
            PlaySound(AudioType::Upgrade_Size);
            AdsAnalyticsService::Instance().DesignEvent(
                "Upgrade:Level_" + std::to_string(gm->visualLevelNumber()) + ":Attempt_" +
                std::to_string(gm->LevelAttempts()) + ":Size:UpgradeLevel_" +
                std::to_string(gm->pc->sizeUpgrade->CurrentLevel()));
        });
        up.power->upgradeCallback.AddListener([] {
            GameManager* gm = GameManager::gm;
            if (!gm || !gm->pc) return;
            PlaySound(AudioType::Upgrade_Power);
            gm->UpgradePowerOnClick();
        });
    }
    b.hole->sizeUpgrade = gm.sizeUpgrade;
    // Headers and prices are composed in code: redraw them in the new language.
    for (IncrementalUpgrade* u : {up.timer, up.size, up.power}) {
        if (!u) continue;
        u->gameObject()->AddComponent<LanguageChangeListener>([u] {
            if (LocalizationManager::Instance) {
                std::string free = LocalizationManager::Instance->GetTextInCurrentLanguage("Free");
                if (!free.empty()) u->freeText = free;
            }
            u->UpdateVisuals();
        });
    }
    // Three timelines: the default row around the bonus levels, A a fixed row from the level in
    // play, B the row again under its own name; the test settings show one.
    auto set = [&b](TimelineLayout layout, const char* name) {
        const LevelTimelineParts tl = BuildLevelTimeline(b.world, b.canvas, layout, name);
        return GameManager::TimelineSet{tl.root, tl.timeline, tl.progressBar, tl.unlockWeaponSprites};
    };
    gm._defaultTimeline = set(TimelineLayout::Dynamic, "Timeline");
    gm._timelineA = set(TimelineLayout::Static, "TimelineA");
    gm._timelineB = set(TimelineLayout::Dynamic, "TimelineB");
    gm.EnableCorrectTimeline();
    // The power bar follows the hole's power (a bonus level has no target, so no bar).
    b.hole->onPowerChanged.Subscribe([&gm](float total) {
        WeaponCollectionProgressBar* bar = gm.progressBar;
        const bool stars = ABTest::instance && ABTest::instance->is_star_system_active;
        if (stars || !gm.isBonusLevel) {
            if (bar) bar->SetAttackPowerSliderValue(total);
            if (gm.ReachTargetPower(total) && bar) {
                bar->PlayTargetPowerReachedAnimation();
                bar->SetTargetPowerReachedText();
            }
        }
        if (bar) bar->SetAttackPowerLabelValue(total);
    });
}

void WireStartPanel(GameBuild& b) {
    GameObject* panel = UiElement(b.world, b.canvas, "StartPanel", {0.5f, 0.5f}, {1080, 1920}, {});
    panel->GetComponent<RectTransform>()->Stretch();
    Text* tap = UiText(b.world, panel->transform(), "TapToPlay", "TAP TO PLAY", 72, {0.5f, 0.35f}, {900, 140});
    tap->gameObject()->AddComponent<LocalizedText_TMP>("TapToPlay");
    b.gm->startPanel = panel;
    b.startPanel = panel->transform();
}

}  // namespace sh::game
