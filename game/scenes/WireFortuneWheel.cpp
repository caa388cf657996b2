// The fortune wheel: its popup over the start screen and the shops, the start screen's
// button that opens it, the spin a completed level grants when its setting says so, and the
// wheel's sounds and haptics.

#include <nlohmann/json.hpp>

#include "engine/platform/Haptics.h"
#include "game/config/ABTest.h"
#include "game/core/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/finish/FinishSequence.h"
#include "game/fortunewheel/FortuneWheelBuilder.h"
#include "game/fortunewheel/PickerWheel.h"
#include "game/fortunewheel/PickerWheelStyler.h"
#include "game/monetization/PowerupInventory.h"
#include "game/powerups/Powerup.h"
#include "game/powerups/PowerupsManager.h"
#include "game/scenes/GameBuild.h"
#include "game/scenes/GameContext.h"
#include "game/services/AudioManager.h"
#include "game/services/SaveManager.h"
#include "game/skins/ShopManager.h"
#include "game/ui/UiArt.h"

namespace sh::game {

namespace {

// Whether the saved power-up status (the power-ups' "PowerupStatus" record) has `field` on.
bool PowerupActive(const char* field) {
    // A record that was never saved loads as the empty default and counts as off.
    const std::string text = SaveManager::LoadString("PowerupStatus", "");
    if (text.empty()) return false;
    // The last argument turns exceptions off: malformed text gives a discarded value, which is not
    // an object, so the next check answers false instead of the parse throwing.
    const nlohmann::json status = nlohmann::json::parse(text, nullptr, false);
    if (!status.is_object()) return false;
    // The type is tested before get<bool>, which throws on anything but a JSON boolean. A field
    // stored as the number 1 therefore counts as off.
    const auto it = status.find(field);
    return it != status.end() && it->is_boolean() && it->get<bool>();
}

void Play(AudioType type) {
    if (AudioManager::instance) AudioManager::instance->PlayAudio(type);
}

}  // namespace

// b.gm must be set before this runs, as it is used unchecked. b.startPanel and b.finish may be
// null, but they are read only here: without them the wheel gets no button, or no spin from a
// completed level.
void WireFortuneWheel(GameBuild& b) {
    PickerWheel* wheel = BuildFortuneWheel(b.world, b.canvas);
    wheel->configurations = LoadWheelConfigurations();
    wheel->coinWallet = b.gm->coinManager;
    wheel->gemWallet = b.gm->diamondManager;
    for (CurrencyManager* wallet : {b.gm->coinManager, b.gm->diamondManager})
        if (wallet) wheel->frontOnOpen.push_back(wallet->transform());
    if (b.gm->coinManager && b.gm->coinManager->_2DObjectParent)
        wheel->frontOnOpen.push_back(b.gm->coinManager->_2DObjectParent);
    // The live manager answers while there is one; otherwise the saved record does. Both are
    // looked up at each call, so a manager that appears later is still found.
    wheel->isMagnetActive = [] {
        return PowerupsManager::instance ? PowerupsManager::instance->IsMagnetActive() : PowerupActive("isMagnetActive");
    };
    wheel->isTimerActive = [] {
        return PowerupsManager::instance ? PowerupsManager::instance->IsTimerActive() : PowerupActive("isTimerActive");
    };
    // Charges won go to their power-up button: they fly there from the wheel, and one is
    // used at once, as a tap on the button would.
    wheel->grantPowerUp = [](RewardType type, int amount, const RectTransform* from) {
        // Kind and strength are read separately: SuperTimerPowerUp gives magnet false and super
        // true, so the timer's button gets super charges. Any type that is not one of the two
        // magnet ones counts as a timer.
        const bool magnet = type == RewardType::MagnetPowerUp || type == RewardType::SuperMagnetPowerUp;
        const bool super = type == RewardType::SuperMagnetPowerUp || type == RewardType::SuperTimerPowerUp;
        PowerupsManager* p = PowerupsManager::instance;
        Powerup* button = !p ? nullptr : magnet ? p->magnetPowerup : p->timerPowerup;
        // With no manager or no button, the charges go straight into the inventory, with no flight
        // and no immediate use.
        if (!button) {
            const PowerupRewardType kind = magnet ? PowerupRewardType::Magnet : PowerupRewardType::Timer;
            if (super)
                PowerupInventory::AddSuper(kind, amount);
            else
                PowerupInventory::Add(kind, amount);
            return;
        }
        // The charges are added before the click below, so the button already owns them when it is
        // pressed.
        if (super)
            button->AddOwnedAmountSuper(amount);
        else
            button->AddOwnedAmount(amount);
        button->PowerUpWonVisual(from, amount);
        button->PowerupClicked();
    };
    // The renderer is copied into the callback, which thus keeps no reference to b. An empty icon
    // path gives an empty sprite and loads nothing.
    wheel->styler->fetchSkinIcon = [renderer = b.context.renderer](int index) -> SpriteRef {
        if (!ShopManager::instance) return {};
        const std::string& path = ShopManager::instance->FetchSkinIcon(index);
        return path.empty() ? SpriteRef{} : UiArt::LoadImage(path, renderer);
    };
    wheel->onTick.Subscribe([] { Haptics::Play(HapticKind::LightImpact); });
    wheel->onPrizeGranted.Subscribe([](const WheelPiece&) {
        Play(AudioType::Success);
        Haptics::Play(HapticKind::Success);
    });
    if (b.startPanel) b.fortuneWheelButton = BuildFortuneWheelButton(b.world, b.startPanel, wheel);
    if (b.finish)
        b.finish->onLevelCompleted.Subscribe([h = wheel->handle<PickerWheel>()] {
            // The handle is resolved at each completion and checked for null, and the setting is
            // read then too, not when the scene is wired.
            PickerWheel* w = h.Get();
            if (w && ABTest::Current().FortuneWheelGrantSpinOnLevelComplete) w->GrantSpinFromLevelComplete();
        });
}

}  // namespace sh::game
