// The treasure chest room: the chest button with its key row in the start screen's left
// column, the room over the start screen, and the hole's chest key counted into the row.
// Its sounds and haptics are connected here.

#include "engine/platform/Haptics.h"
#include "game/chestroom/ChestRewardHandler.h"
#include "game/chestroom/ChestRoomBuilder.h"
#include "game/config/ABTest.h"
#include "game/core/GameManager.h"
#include "game/hole/PlayerController.h"
#include "game/powerups/Powerup.h"
#include "game/powerups/PowerupsManager.h"
#include "game/monetization/PowerupInventory.h"
#include "game/scenes/GameBuild.h"
#include "game/services/AudioManager.h"

namespace sh::game {

namespace {
void PlaySound(AudioType type) {
    if (AudioManager* audio = AudioManager::instance) audio->PlayAudio(type);
}
}  // namespace

void WireChestRoom(GameBuild& b) {
    // Under the two skin shops' buttons, in the middle slot of the column's free places.
    ChestRewardHandler* chest = BuildChestRoom(b.world, b.canvas, {105, -1110});
    chest->coinWallet = b.gm->coinManager;
    chest->gemWallet = b.gm->diamondManager;
    // The room is for ordinary levels; the tutorial level keeps its screen clear.
    chest->showOnStartScreen = [] {
        GameManager* gm = GameManager::gm;
        return ABTest::Current().treasure_chest_key_frequency != 0 && gm && !gm->isLevel0;
    };
    // Charges won go to the power-up buttons, one icon flying from the chest to its button.
    chest->grantPowerUp = [](RewardType type, int amount, const RectTransform* from) {
        PowerupsManager* p = PowerupsManager::instance;
        Powerup* button = !p ? nullptr : type == RewardType::MagnetPowerUp ? p->magnetPowerup : p->timerPowerup;
        if (!button) {
            PowerupInventory::Add(type == RewardType::MagnetPowerUp ? PowerupRewardType::Magnet : PowerupRewardType::Timer,
                                  amount);
            return;
        }
        button->AddOwnedAmount(amount);
        button->PowerUpWonVisual(from, 1);
    };
    Handle<ChestRewardHandler> h = chest->handle<ChestRewardHandler>();
    b.hole->onChestKeyCollected.Subscribe([h](Vec3 at) {
        if (ChestRewardHandler* c = h.Get()) c->CollectKey(at);
    });
    chest->onKeyLanded.Subscribe([] {
        PlaySound(AudioType::Success);
        Haptics::Play(HapticKind::LightImpact);
    });
    chest->onKeysMissing.Subscribe([] { Haptics::Play(HapticKind::Failure); });
    chest->onRoomOpened.Subscribe([] { Haptics::Play(HapticKind::MediumImpact); });
    chest->OnCollectReward.Subscribe([](RewardData) {
        PlaySound(AudioType::Unlock);
        Haptics::Play(HapticKind::Success);
    });
    b.chestRewardHandler = chest;
}

}  // namespace sh::game
