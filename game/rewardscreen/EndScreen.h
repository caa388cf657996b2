#pragma once
// The end screen every level ends on, over the whole scene. The win variant announces the
// result, pays out in steps (the level bonus, the stars one by one, the runner multiplier or
// the boss damage counting up, the gems), advances the next plays-unlocked skin (a completed
// one is offered for a rewarded video or declined before anything else goes on) and ends on
// the reward multiplier. The retry variant pops its coins in and credits them on its own.
// Either way the coins go through the finish sequence's GrantCoins, which flies them to the
// wallet and restarts.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/time/Routine.h"
#include "game/finish/EndScreenSeam.h"

namespace sh {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace sh

namespace sh::game {

class RewardMultiplier;
class ShopItem;
class StarData;
class UiConfetti;

class EndScreen : public Behaviour, public EndScreenSeam {
public:
    static constexpr const char* KEY_UNLOCK_PLAYS = "UnlockPlays";

    // Blocks and decoration.
    GameObject* _coinsHolder = nullptr;
    GameObject* _starsHolder = nullptr;
    std::vector<StarData*> _stars;
    // The plays-skin progress and its claim panel.
    GameObject* skinUnlockPanel = nullptr;
    GameObject* skinUnlockGlow = nullptr;
    Image* currentSkinImage = nullptr;
    Image* currentSkinFill = nullptr;
    Text* currentSkinFillLabel = nullptr;
    Text* skinUnlockText = nullptr;
    GameObject* skinClaimButton = nullptr;
    GameObject* skinNoThanksButton = nullptr;
    GameObject* claimPanel = nullptr;
    CanvasGroup* claimPanelCanvasGroup = nullptr;
    GameObject* shopButton = nullptr;
    Image* claimSkinIcon = nullptr;
    Transform* skinContainer = nullptr;
    Transform* skinContainerTarget = nullptr;
    bool canShowReward = true;
    // Variant and body.
    // The variant shown: the win variant after a win or a bonus level, the retry variant after
    // a failed level, unless the scene opens every level on the win variant ("WELL DONE!").
    bool isWinScreen = true;
    bool winVariantForFailures = false;
    RewardMultiplier* rewardMultiplier = nullptr;
    Transform* panel = nullptr;
    CanvasGroup* rootCanvasGroup = nullptr;
    RectTransform* banner = nullptr;
    Image* bannerBg = nullptr;
    Image* bannerLip = nullptr;
    Transform* shine = nullptr;  // the rays behind the stars
    Text* bannerText = nullptr;
    CanvasGroup* bannerCanvasGroup = nullptr;
    Transform* scaleContainer = nullptr;
    Transform* interactionButton = nullptr;
    Transform* levelBonusTransform = nullptr;
    Text* levelBonusText = nullptr;
    Text* levelBonusCaption = nullptr;
    Text* moneyEarnedText = nullptr;
    Text* gemsEarnedText = nullptr;
    RectTransform* earningsBg = nullptr;
    Transform* multiplierParent = nullptr;
    Text* multiplierText = nullptr;
    Transform* bossDamageParent = nullptr;
    Text* bossDamageText = nullptr;
    Transform* moneyEarnedTransform = nullptr;
    UiConfetti* confetti = nullptr;
    ShopItem* skin = nullptr;  // the plays-unlockable skin shown this time
    // Interface elements brought over the screen when it opens (the wallet counters and the
    // layer the coins fly on).
    std::vector<Transform*> frontOnOpen;

    // GrantCoins and the bonus gem's flight.
    std::function<void(int64_t)> grantCoins;
    std::function<void()> flyBonusGem;

    EndScreen() = default;
    EndScreen(const EndScreen&) = delete;

    void Awake() override;
    void OnDestroy() override;
    void ShowBanner(const EndBanner& banner) override;
    bool IsShowing() const override { return showing_; }

    void Skin_ClaimClicked();
    void Skin_NoThanksClicked();
    void EnableNoThanksButton();
    // The retry variant's button: the same restart GrantCoins leads to, without the wait.
    void InteractionClicked();

    const EndBanner& bannerValues() const { return banner_; }
    // Where the routine is: "opening", "skin", "stars", "count", "earnings", "multiplier",
    // "retry", "done".
    const std::string& stage() const { return stage_; }
    int handOvers() const { return handOvers_; }
    double shownValue() const { return shownValue_; }

private:
    Routine EndScreenRoutine();
    Routine RetryVariant();
    Routine WinVariant();
    void StartSkinProgress(int levelIndexInPlay);
    Routine SkinClaimPanel();
    void BeginHandOver(bool claim);
    Routine SkinHandOver(bool claim);
    void Pay(int64_t coins);
    void PaintBanner(Color face, Color lip);

    EndBanner banner_;
    bool showing_ = false;
    bool bonus_ = false;
    bool paidPlain_ = false;
    bool handOverStarted_ = false;
    int handOvers_ = 0;
    int64_t levelReward_ = 0;
    double shownValue_ = 1;
    std::string stage_ = "closed";
};

}  // namespace sh::game
