// The daily rewards: the calendar button in the start screen's right column, the panel over
// the start screen, the hole skins from the skin shop (a skin gift already owned gives way to
// its alternative, and the row is redrawn when a skin becomes owned), and the claim's sound
// and haptics.

#include "engine/platform/Haptics.h"
#include "game/core/GameManager.h"
#include "game/dailyrewards/DailyRewardsBuilder.h"
#include "game/dailyrewards/DailyRewardsHandler.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"
#include "game/services/AudioManager.h"
#include "game/skins/ShopManager.h"
#include "game/ui/UiArt.h"

namespace sh::game {

void WireDailyRewards(GameBuild& b) {
    // Under the no-ads button, the last place of the store's column.
    DailyRewardsHandler* daily = BuildDailyRewards(b.world, b.canvas, b.startPanel, {-110, -1230}, DailyGifts());
    daily->coinWallet = b.gm->coinManager;
    daily->gemWallet = b.gm->diamondManager;
    // The row is for ordinary levels; the tutorial level keeps its screen clear.
    daily->showOnStartScreen = [] { return GameManager::gm && !GameManager::gm->isLevel0; };
    daily->isSkinOwned = [](int index) { return ShopManager::instance && ShopManager::instance->IsSkinUnlocked(index); };
    daily->unlockSkin = [](int index) {
        if (ShopManager::instance) ShopManager::instance->UnlockSkinAsReward(index);
    };
    Renderer* renderer = b.context.renderer;
    daily->skinIcon = [renderer](int index) {
        return ShopManager::instance ? UiArt::LoadImage(ShopManager::instance->FetchSkinIcon(index), renderer)
                                     : SpriteRef{};
    };
    Handle<DailyRewardsHandler> h = daily->handle<DailyRewardsHandler>();
    if (ShopManager::instance)
        ShopManager::instance->OnSkinOwned.push_back([h](int) {
            if (DailyRewardsHandler* d = h.Get()) d->InitAllItems();
        });
    daily->onRewardClaimed.Subscribe([](RewardData) {
        if (AudioManager* audio = AudioManager::instance) audio->PlayAudio(AudioType::Success);
        Haptics::Play(HapticKind::Success);
    });
    daily->onPanelToggled.Subscribe([](bool) { Haptics::Play(HapticKind::LightImpact); });
    b.dailyRewardHandler = daily;
}

}  // namespace sh::game
