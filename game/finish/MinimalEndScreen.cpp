/*
 * Shows the result of a level and reports its coins and gems to onCollect. ShowBanner fills the
 * texts and then takes one of two paths: a failed level reports its plain coins at once, while a
 * win or a bonus level starts a RewardFlow. With a flow running, Update moves the sweep,
 * ClaimClicked claims the value under it and Collect declines it. The flow pays back through the
 * grantCoins hook, and collected_ closes the handlers after a payout. onCollect has to be set
 * before ShowBanner, which may call it directly.
 */
#include "game/finish/MinimalEndScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/services/SaveManager.h"
#include "game/economy/CurrencyFormat.h"
#include "game/endscreen/EndScreenRules.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/UiArt.h"
#include "game/ui/UiElements.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

void MinimalEndScreen::ShowBanner(const EndBanner& banner) {
    // Nothing here resets showing_, so a screen takes its first banner and ignores later ones.
    if (showing_) return;
    showing_ = true;
    banner_ = banner;
    const bool bonus = banner.levelIndex < 0;
    // A negative index marks a bonus level. It is not a retry even when isWin is false, so it
    // still gets the reward multiplier.
    const bool retry = !banner.isWin && !bonus;
    const int levelNumber = GameManager::gm ? GameManager::gm->visualLevelNumber() : banner.levelIndex + 1;
    if (title)
        title->SetText(retry ? endscreen::kRetryBanner : endscreen::WinBanner(levelNumber, banner.isWin, bonus));
    if (title) title->color = banner.isWin || banner.levelIndex < 0 ? style::kCoin : Color::Hex(0xFF6B5E);
    if (coinsText) coinsText->SetText("+" + CurrencyFormat::FormatNumber(banner.coins) + " " + UiArt::Tag("coin"));
    std::string detail;
    char mult[32];
    std::snprintf(mult, sizeof mult, "x%.1f", static_cast<double>(banner.multiplier));
    detail = bonus ? endscreen::kBonusLevelLine : mult;
    if (banner.damagePercent >= 0) detail += "   DAMAGE " + std::to_string(banner.damagePercent) + "%";
    if (banner.gems > 0) detail += "   +" + std::to_string(banner.gems) + " " + UiArt::Tag("gem");
    if (detailText) detailText->SetText(detail);
    gameObject()->SetActive(true);
    transform()->SetLocalScale(Vec3::One() * 0.6f);
    motion::DOScale(transform(), Vec3::One(), 0.3f).SetEase(Ease::OutBack);
    if (!retry) StartRewardMultiplier();
    // The retry variant credits the plain coins on its own; its button only goes on sooner.
    if (retry && !collected_) {
        // Set before the callback, so a later press of the button returns early in Collect and
        // does not report these coins again.
        collected_ = true;
        if (onCollect) onCollect(banner_.coins, banner_.gems);
    }
}

void MinimalEndScreen::StartRewardMultiplier() {
    endscreen::RewardFlow::Hooks hooks;
    hooks.showRV = [](std::function<void()> onRewarded, const std::string& placement) {
        if (GameManager::gm) GameManager::gm->ShowRV(std::move(onRewarded), placement);
    };
    // The amount comes from the flow, while the gems are passed on as the banner gave them.
    // Setting collected_ also stops Update, which freezes the sweep.
    hooks.grantCoins = [this](int64_t amount) {
        collected_ = true;
        if (collectButton) collectButton->SetActive(false);
        if (claimButton) claimButton->SetActive(false);
        if (onCollect) onCollect(amount, banner_.gems);
    };
    hooks.resource = [](const char* currency, int64_t amount, const char* itemType, const char* itemId) {
        AdsAnalyticsService::Instance().ResourceEvent(ResourceFlow::Source, currency, static_cast<float>(amount),
                                                      itemType, itemId);
    };
    hooks.videoWatched = [](bool super) {
        const char* key = super ? "SuperRewardMultiplierRVsWatched" : "NormalRewardMultiplierRVsWatched";
        SaveManager::SaveInt(key, SaveManager::LoadInt(key, 0) + 1);
    };
    flow_ = std::make_unique<endscreen::RewardFlow>(banner_.coins, false, std::move(hooks));
    sweep_ = {};
    stepTimer_ = 0;
    if (claimButton) claimButton->SetActive(true);
    // Needs flow_ and the reset sweep, so it comes last; the button then has a value before the
    // first Update.
    RefreshRewardValue();
}

void MinimalEndScreen::RefreshRewardValue() {
    if (!rewardValue || !flow_) return;
    const float value = endscreen::RewardValue(sweep_, clockwise, counterClockwise);
    char mult[32];
    // %g drops trailing zeros: 2 reads "x2" here, where the detail line's %.1f prints "x2.0".
    std::snprintf(mult, sizeof mult, "x%g  ", static_cast<double>(value));
    rewardValue->SetText(mult + CurrencyFormat::FormatNumber(endscreen::MultipliedCoins(value, flow_->baseCoins())) +
                         " " + UiArt::Tag("coin"));
}

void MinimalEndScreen::Update() {
    if (!showing_ || !flow_ || flow_->Claimed() || collected_) return;
    stepTimer_ += time().deltaTime;
    // Catches up after a long frame and keeps the remainder: with 0.2 s steps, a 0.5 s frame takes
    // two steps and leaves 0.1 s. The stepSeconds test keeps a zero step from looping forever.
    while (stepTimer_ >= stepSeconds && stepSeconds > 0) {
        stepTimer_ -= stepSeconds;
        endscreen::StepSweep(sweep_, static_cast<int>(clockwise.size()));
    }
    RefreshRewardValue();
}

void MinimalEndScreen::ClaimClicked() {
    if (!showing_ || !flow_ || collected_) return;
    // Reads the sweep with the same arguments as RefreshRewardValue, so the claimed multiplier is
    // the one on the button.
    flow_->Claim(endscreen::RewardValue(sweep_, clockwise, counterClockwise));
}

void MinimalEndScreen::Collect() {
    if (!showing_ || collected_) return;
    if (flow_) {
        // The grantCoins hook sets collected_ and reports the coins, so this path must return
        // without reporting them itself.
        flow_->Decline();
        return;
    }
    collected_ = true;
    if (collectButton) collectButton->SetActive(false);
    if (onCollect) onCollect(banner_.coins, banner_.gems);
}

MinimalEndScreen* BuildMinimalEndScreen(World& world, Transform* canvas) {
    Image* panel = UiRoundedImage(world, canvas, "EndState", Color{0.06f, 0.05f, 0.12f, 0.82f}, {0.5f, 0.55f},
                                  {920, 760}, {}, 48);
    auto* view = panel->gameObject()->AddComponent<MinimalEndScreen>();
    view->title = UiLabel(world, panel->transform(), "Title", "", 76, {0, 240}, {880, 200});
    view->coinsText = UiLabel(world, panel->transform(), "Coins", "", 110, {0, 70}, {880, 150});
    view->coinsText->color = style::kCoin;
    view->detailText = UiLabel(world, panel->transform(), "Detail", "", 54, {0, -45}, {880, 90});
    ButtonParts collect = UiButton(world, panel->transform(), "ContinueButton", ButtonSkin::Grey, {0, -300},
                                   {460, 110});
    Text* label = UiLabel(world, collect.root->transform(), "Label", "CONTINUE", 46, {}, {460, 110});
    label->gameObject()->AddComponent<LocalizedText_TMP>("Continue");
    auto* self = view;
    collect.button->onClick.AddListener([self] { self->Collect(); });
    view->collectButton = collect.root;
    ButtonParts claim = UiButton(world, panel->transform(), "ClaimButton", ButtonSkin::Green, {0, -160},
                                 {640, 120});
    view->rewardValue = UiLabel(world, claim.root->transform(), "Label", "", 54, {}, {640, 120});
    claim.button->onClick.AddListener([self] { self->ClaimClicked(); });
    view->claimButton = claim.root;
    // Stays off until StartRewardMultiplier, so a failed level is left with the continue button
    // alone.
    claim.root->SetActive(false);
    panel->gameObject()->SetActive(false);
    return view;
}

}  // namespace sh::game
