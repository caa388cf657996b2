/*
 * Plays the end-of-level screen as one coroutine, from the first pops to the payout. ShowBanner
 * stores the result and starts EndScreenRoutine, which hides the blocks, fills the texts and goes
 * on to the retry or the win variant. The win variant stops at canShowReward while a finished skin
 * is offered; SkinHandOver sets it again. The flags showing_, paidPlain_ and handOverStarted_ keep
 * the screen, the plain payout and the skin's hand-over from running twice. Callbacks that may
 * outlive the screen reach it through a handle.
 */
#include "game/rewardscreen/EndScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/motion/Motion.h"
#include "engine/platform/Haptics.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/economy/CurrencyFormat.h"
#include "game/endscreen/EndScreenRules.h"
#include "game/endscreen/RewardFlow.h"
#include "game/endscreen/RewardsList.h"
#include "game/finish/FinishSequence.h"
#include "game/qa/StateDump.h"
#include "game/rewardscreen/RewardMultiplier.h"
#include "game/services/AudioManager.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"
#include "game/skins/CardEffects.h"
#include "game/skins/ShopItem.h"
#include "game/skins/ShopManager.h"
#include "game/stars/StarData.h"
#include "game/stars/StarSystemHost.h"
#include "game/ui/Feedback.h"
#include "game/ui/UiArt.h"
#include "game/ui/UiSpace.h"

namespace sh::game {

using namespace sh::motion;

namespace {

// Scene parts may be left unwired, so null is skipped in both overloads.
void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void SetActive(Transform* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}

// Rounds to the given number of decimals: Fixed(1.96, 1) gives "2.0".
std::string Fixed(double value, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

std::string Coins(int64_t value) {
    return CurrencyFormat::FormatNumber(static_cast<double>(value));
}

// A word of the screen in the player's language; `english` without a translation.
std::string Word(const char* key, const char* english) {
    // No manager and no translation both end as an empty string, so one test covers the two. A
    // caller that passes "" as the fallback gets "" back.
    std::string text = LocalizationManager::Instance ? LocalizationManager::Instance->GetTextInCurrentLanguage(key)
                                                     : std::string();
    return text.empty() ? std::string(english) : text;
}

void PlaySound(AudioType type) {
    if (AudioManager::instance) AudioManager::instance->PlayAudio(type);
}

// A sequence that belongs to `target` (DOKill on it stops the sequence too).
Sequence NewSequenceOn(const void* target) {
    Sequence s = Tweens::Main().NewSequence();
    s.SetTarget(target);
    return s;
}

}  // namespace

void EndScreen::Awake() {
    // The published lambdas read the fields when they are called, so a dump shows the state of
    // that moment.
    StateDump::Publish(this, "endScreen.stage", [this] { return StateDump::Value(stage_); });
    StateDump::Publish(this, "endScreen.variant", [this] {
        return StateDump::Value(std::string(!showing_ ? "none" : isWinScreen ? "win" : "retry"));
    });
    StateDump::Publish(this, "endScreen.super", [this] {
        return StateDump::Value(rewardMultiplier && rewardMultiplier->isSuperMultiplierActive);
    });
    StateDump::Publish(this, "endScreen.wayPoint", [this] {
        // -1 stands for a scene without a multiplier.
        return StateDump::Value(static_cast<int64_t>(rewardMultiplier ? rewardMultiplier->wayPoint() : -1));
    });
}

void EndScreen::OnDestroy() {
    // The published lambdas hold a raw `this`, so they have to be withdrawn before the object is
    // gone.
    StateDump::Withdraw(this);
}

void EndScreen::ShowBanner(const EndBanner& banner) {
    // A second call while the screen is up would restart the routine over the running one and
    // shift its parts again.
    if (showing_) return;
    // (A running skin trial's claim popup takes the banner first, before the finish opens this.)
    gameObject()->SetActive(true);
    GameManager* gm = GameManager::gm;
    showing_ = true;
    banner_ = banner;
    // A negative level index marks a bonus level even when the game manager does not.
    bonus_ = banner.levelIndex < 0 || (gm && gm->isBonusLevel);
    // A bonus level takes the win variant whatever its result, and winVariantForFailures sends
    // lost levels there too.
    isWinScreen = banner.isWin || bonus_ || winVariantForFailures;
    // Moved in list order, so the last entry ends up as the very last sibling.
    for (Transform* t : frontOnOpen)
        if (t) t->SetAsLastSibling();
    StartCoroutine(EndScreenRoutine());
}

Routine EndScreen::EndScreenRoutine() {
    stage_ = "opening";
    GameManager* gm = GameManager::gm;
    const int64_t coinsEarned = banner_.coins;
    // The panel starts hidden behind its own pops; one frame lets every text lay out first.
    if (moneyEarnedTransform) moneyEarnedTransform->SetLocalScale(Vec3::Zero());
    if (levelBonusTransform) levelBonusTransform->SetLocalScale(Vec3::Zero());
    if (multiplierParent) multiplierParent->SetLocalScale(Vec3::Zero());
    if (bossDamageParent) bossDamageParent->SetLocalScale(Vec3::Zero());
    if (interactionButton) interactionButton->SetLocalScale(Vec3::Zero());
    // Gems come back in the earnings step, and only if some were earned.
    SetActive(gemsEarnedText ? gemsEarnedText->gameObject() : nullptr, false);
    if (rewardMultiplier) rewardMultiplier->gameObject()->SetActive(false);
    co_await NextFrame();

    if (multiplierText) multiplierText->SetText("x" + Fixed(banner_.multiplier, 1));
    if (moneyEarnedText) moneyEarnedText->SetText("+ <sprite=0>" + Coins(coinsEarned));
    // A bonus level has no multiplier to show, so its text goes. The count step further down is
    // skipped for the same reason.
    if (bonus_) {
        SetActive(skinUnlockPanel, false);
        SetActive(multiplierText ? multiplierText->gameObject() : nullptr, false);
    }
    // The first level has its own reward; the others look theirs up in the rewards list by level
    // index, with 0 used when there is no level manager.
    if (gm && gm->isLevel0) {
        levelReward_ = gm->level0_reward;
    } else {
        endscreen::RewardsList list;
        if (FinishSequence::instance) list.rewardsList = FinishSequence::instance->rewardsList;
        levelReward_ = list.GetReward(gm && gm->levelManager ? gm->levelManager->levelIndex - 1 : 0);
    }
    if (rootCanvasGroup) {
        rootCanvasGroup->alpha = 0;
        DOFade(rootCanvasGroup, 1, 0.15f).SetEase(Ease::Linear);
    }
    PlaySound(AudioType::Success);
    if (isWinScreen)
        co_await WinVariant();
    else
        co_await RetryVariant();
}

// Lays out the failed level's screen and drives it with one sequence. With all parts wired the
// screen fades in for 0.3 s, the banner slides for 0.35 s, and the last 0.35 s settles the block
// and fades the banner group, so the coins are paid about 1 s in.
Routine EndScreen::RetryVariant() {
    stage_ = "retry";
    if (bannerText) bannerText->SetText(Word("TryAgain", endscreen::kRetryBanner));
    PaintBanner(Color::Hex(0xF0564F), Color::Hex(0x9E2B2B));
    // Fewer lines: the block sits lower, round the middle of the screen.
    for (Transform* t : {panel, shine})
        if (auto* rt = t ? t->gameObject()->GetComponent<RectTransform>() : nullptr) rt->anchoredPosition.y -= 220;
    // These shifts are relative, so a second run would lower the block by 440 instead of 220. The
    // guard in ShowBanner keeps it to one.
    if (banner) banner->anchoredPosition.y -= 220;
    SetActive(_starsHolder, false);
    SetActive(_coinsHolder, true);
    SetActive(skinUnlockPanel, false);
    SetActive(multiplierParent, false);
    SetActive(bossDamageParent, false);
    SetActive(levelBonusTransform, false);
    SetActive(interactionButton, true);
    if (rootCanvasGroup) rootCanvasGroup->alpha = 0;
    if (bannerCanvasGroup) bannerCanvasGroup->alpha = 0;
    // Starts off to the side; the sequence slides it back to 0.
    if (banner) banner->anchoredPosition.x = 1200;
    Handle<EndScreen> self = handle<EndScreen>();
    const int64_t coins = banner_.coins;
    Sequence s = NewSequenceOn(this);
    if (rootCanvasGroup) s.Append(DOFade(rootCanvasGroup, 1, 0.3f).SetEase(Ease::Linear));
    if (banner) s.Append(DOAnchorPosX(banner, 0, 0.35f).SetEase(Ease::OutQuad));
    // Runs when the slide ends. It sets the block to 1.15 just before the next step scales it to
    // 1, which gives that step something to settle from.
    s.AppendCallback([self] {
        EndScreen* e = self.Get();
        if (!e) return;
        if (e->scaleContainer) e->scaleContainer->SetLocalScale(Vec3::One() * 1.15f);
        Haptics::Play(HapticKind::Failure);
        if (e->moneyEarnedTransform) DOScale(e->moneyEarnedTransform, 1.0f, 0.25f).SetEase(Ease::OutBack);
    });
    if (scaleContainer) s.Append(DOScale(scaleContainer, 1.0f, 0.35f));
    // The payout hangs on the end of this fade. Without the canvas group it is added as a callback
    // of its own, so the coins are paid either way.
    if (bannerCanvasGroup)
        s.Join(DOFade(bannerCanvasGroup, 1, 0.35f).OnComplete([self, coins] {
            if (EndScreen* e = self.Get()) e->Pay(coins);
        }));
    else
        s.AppendCallback([self, coins] {
            if (EndScreen* e = self.Get()) e->Pay(coins);
        });
    // Two seconds into the sequence the button pops in, before GrantCoins restarts.
    if (interactionButton) s.Insert(2.0f, DOScale(interactionButton, 1.0f, 0.3f).SetEase(Ease::OutBack));
    // The routine ends before its sequence does: stage_ reads "done" after 1 s, while the button
    // only pops in at 2 s.
    co_await WaitForSeconds(1.0);
    stage_ = "done";
}

void EndScreen::PaintBanner(Color face, Color lip) {
    if (bannerBg) bannerBg->color = face;
    if (bannerLip) bannerLip->color = lip;
}

// The retry variant's coins, reported as the base reward.
void EndScreen::Pay(int64_t coins) {
    // Three places call this: the retry sequence, the button and a win without a multiplier. The
    // flag is set before the payout, so whichever comes first pays and the rest do nothing.
    if (paidPlain_) return;
    paidPlain_ = true;
    endscreen::RewardFlow::Hooks hooks;
    Handle<EndScreen> self = handle<EndScreen>();
    // The flow gets the grant as a hook, which finds the screen by its handle and skips the grant
    // if the screen or its grantCoins is gone.
    hooks.grantCoins = [self](int64_t amount) {
        if (EndScreen* e = self.Get(); e && e->grantCoins) e->grantCoins(amount);
    };
    hooks.resource = [](const char* currency, int64_t amount, const char* itemType, const char* itemId) {
        AdsAnalyticsService::Instance().ResourceEvent(ResourceFlow::Source, currency, static_cast<float>(amount),
                                                      itemType, itemId);
    };
    endscreen::RewardFlow(coins, false, std::move(hooks)).PayPlain();
}

// A press before the sequence has paid pays at once, and the later payout then finds paidPlain_
// set. The coins go first, ahead of the restart.
void EndScreen::InteractionClicked() {
    if (!paidPlain_) Pay(banner_.coins);
    if (FinishSequence::instance) FinishSequence::instance->HurryRestart();
}

// Runs the win screen as a row of stages, each waiting for its own animation: skin, stars, count,
// earnings and multiplier. The coins are not paid here unless the scene has no multiplier.
Routine EndScreen::WinVariant() {
    GameManager* gm = GameManager::gm;
    // Bonus levels show the coins layout even with the star system on.
    const bool starsOn = ABTest::Current().is_star_system_active && !bonus_;
    if (starsOn) {
        SetActive(_coinsHolder, false);
        SetActive(_starsHolder, true);
    } else {
        SetActive(_starsHolder, false);
        SetActive(_coinsHolder, true);
    }
    // The index counts from 0, so without a game manager index 4 is shown as level 5.
    const int levelNumber = gm ? gm->visualLevelNumber() : banner_.levelIndex + 1;
    if (bannerText)
        bannerText->SetText(endscreen::WinBanner(levelNumber, banner_.isWin, bonus_, Word("LevelComplete", ""),
                                                 Word("WellDone", "")));
    PaintBanner(Color::Hex(0xFFC531), Color::Hex(0xB9751A));
    if (bannerCanvasGroup) bannerCanvasGroup->alpha = 1;
    if (banner) {
        banner->anchoredPosition.x = 0;
        Transform* bt = banner->transform();
        bt->SetLocalScale(Vec3::One() * 0.5f);
        DOScale(bt, 1.0f, 0.3f).SetEase(Ease::OutBack);
    }
    if (levelBonusText)
        levelBonusText->SetText(bonus_ ? Word("BonusLevel", endscreen::kBonusLevelLine) : "<sprite=0>" + Coins(levelReward_));
    // On a bonus level the line holds words and not a sum, so the caption would have nothing to
    // name.
    if (levelBonusCaption) levelBonusCaption->gameObject()->SetActive(!bonus_);
    if (bonus_ && levelBonusTransform)
        if (auto* rt = levelBonusTransform->gameObject()->GetComponent<RectTransform>()) rt->anchoredPosition = {0, 105};
    // Only handed over here; the multiplier shown in the last stage works from this base.
    if (rewardMultiplier) rewardMultiplier->baseCoinsEarned = banner_.coins;
    // Has to come before StartSkinProgress, which clears it when this play completes a skin. Set
    // afterwards, it would let the rewards run on under the claim panel.
    canShowReward = true;
    Haptics::Play(HapticKind::Success);
    // The scene's confetti in front of the camera, and the interface's over the banner.
    if (FinishSequence::instance) FinishSequence::instance->ShowConfetti();
    if (confetti) confetti->Burst(banner ? banner->transform() : nullptr);

    stage_ = "skin";
    StartSkinProgress(gm && gm->levelManager ? gm->levelManager->level : 0);
    // Passes at once unless a skin was completed; then it holds until SkinHandOver is done.
    co_await WaitUntil([this] { return canShowReward; });

    // Counted only after StartSkinProgress, which adds this play itself by comparing with plays +
    // 1. Counted earlier, this play would be taken twice.
    IncrementSavedCount(KEY_UNLOCK_PLAYS);
    // A skin unlocked by plays is owned from this play on (a claimed one is already worn).
    if (ShopManager* shop = ShopManager::instance) {
        shop->RefreshCards();
        shop->SaveShopData();
    }
    co_await WaitForSeconds(0.15);

    // The multiplier counts up from x1.0, so the text and the running value start together.
    shownValue_ = 1;
    if (multiplierText) multiplierText->SetText("x" + Fixed(1, 1));
    {
        Sequence s = NewSequenceOn(this);
        if (panel) {
            // The panel's own scale is kept and restored, since it need not be 1.
            const Vec3 rest = panel->localScale();
            panel->SetLocalScale(rest * 0.85f);
            s.Append(DOScale(panel, rest, 0.15f).SetEase(Ease::OutBack));
        }
        if (levelBonusTransform) s.Append(DOScale(levelBonusTransform, 1.0f, 0.15f).SetEase(Ease::OutBack));
    }
    // Covers both pops above, 0.15 s each.
    co_await WaitForSeconds(0.3);

    if (starsOn) {
        stage_ = "stars";
        SetActive(_coinsHolder, false);
        SetActive(_starsHolder, true);
        // Stars light up one by one, 0.3 s apart, and no more than there are slots: three earned
        // stars take 0.9 s plus the closing 0.2 s.
        const int earned = StarSystemHost::instance ? StarSystemHost::instance->stars.GetCollectedStars() : 0;
        for (int i = 0; i < earned && i < static_cast<int>(_stars.size()); ++i) {
            if (_stars[i]) _stars[i]->ActivateStar();
            PlaySound(AudioType::BonusItemCollect);
            Haptics::Play(HapticKind::LightImpact);
            co_await WaitForSeconds(0.3);
        }
        co_await WaitForSeconds(0.2);
    }

    stage_ = "count";
    // A boss level shows the damage dealt in place of the multiplier; a bonus level does not, even
    // when it is flagged as a boss.
    const bool boss = gm && gm->isBossLevel && !bonus_;
    Transform* display = boss ? bossDamageParent : multiplierParent;
    SetActive(multiplierParent, !boss);
    SetActive(bossDamageParent, boss);
    if (boss && bossDamageText) bossDamageText->SetText("0%");
    if (display) {
        DOScale(display, 1.0f, 0.15f).SetEase(Ease::OutBack);
        co_await WaitForSeconds(0.15);
    }
    if (!bonus_) {
        if (boss) {
            // A negative damage counts as 0 and leaves the text at "0%".
            const int damage = std::max(0, banner_.damagePercent);
            shownValue_ = 0;
            for (int j = 0; j < damage; ++j) {
                shownValue_ += 1;
                if (bossDamageText) bossDamageText->SetText(Fixed(shownValue_, 0) + "%");
                // Waiting on every second step only keeps the count short: 100 percent takes 50
                // waits.
                if (j % 2 == 0) co_await WaitForSeconds(0.01);
            }
            // The damage shows no multiplier: name the one the level bonus is paid at on its line,
            // so the sum below reads as bonus times multiplier (the first level pays its own).
            if (levelBonusCaption && levelBonusCaption->gameObject()->activeSelf())
                levelBonusCaption->SetText(levelBonusCaption->text() + " x" +
                                           Fixed(gm && gm->isLevel0 ? gm->level0_multiplier : banner_.multiplier, 1));
        } else {
            // Each step adds 0.1 to the 1 set above, so 5 steps end at "x1.5". Rounding to one
            // decimal hides the small drift of adding 0.1 again and again.
            const int steps = endscreen::MultiplierCrossed(banner_.multiplier);
            for (int j = 0; j < steps; ++j) {
                shownValue_ += 0.1;
                if (multiplierText) multiplierText->SetText("x" + Fixed(shownValue_, 1));
                co_await WaitForSeconds(0.025);
            }
        }
        if (display) feedback::Pulse(display, 1.12f, 0.08f);
    }
    co_await NextFrame();

    stage_ = "earnings";
    // With gems there are two lines: the background grows to 180 and the coins move up to make
    // room.
    if (banner_.gems > 0) {
        if (gemsEarnedText) {
            gemsEarnedText->gameObject()->SetActive(true);
            gemsEarnedText->SetText("+ <sprite=1>" + std::to_string(banner_.gems));
        }
        if (earningsBg) earningsBg->sizeDelta.y = 180;
        if (moneyEarnedText)
            if (auto* rt = moneyEarnedText->gameObject()->GetComponent<RectTransform>()) rt->anchoredPosition = {0, 40};
    }
    if (moneyEarnedTransform) DOScale(moneyEarnedTransform, 1.0f, 0.2f).SetEase(Ease::OutQuad);
    PlaySound(AudioType::Coin);
    co_await WaitForSeconds(0.7);

    stage_ = "multiplier";
    // From here the multiplier handles the reward, with the base it was given above. It is
    // switched on only now, so it cannot be used during the earlier stages.
    if (rewardMultiplier) {
        GameObject* m = rewardMultiplier->gameObject();
        m->SetActive(true);
        m->transform()->SetLocalScale(Vec3::One() * 0.7f);
        DOScale(m->transform(), 1.0f, 0.25f).SetEase(Ease::OutBack);
    } else if (grantCoins) {
        Pay(banner_.coins);  // no multiplier in this scene: the plain coins
    }
    co_await WaitForSeconds(1.0);
}

// Shows the next skin unlocked by plays and moves its bar by this play's share. It starts the
// animations and returns at once; the caller waits on canShowReward, which is cleared here only
// when this play completes the skin.
void EndScreen::StartSkinProgress(int levelIndexInPlay) {
    ShopManager* shop = ShopManager::instance;
    // Kept in a member because the claim buttons and the hand-over work on the same skin. Without
    // a shop there is none, and the panel is hidden.
    skin = shop ? shop->FetchPlaysUnlockableSkin() : nullptr;
    if (skinUnlockText) skinUnlockText->SetText(Word("NewSkin", "NEW SKIN"));
    if (!skin) {
        SetActive(skinUnlockPanel, false);
        return;
    }
    SetActive(skinUnlockPanel, true);
    SetActive(skinUnlockGlow, false);
    const int old = skin->FetchCompletionPercent(levelIndexInPlay);
    // A skin can only come from a shop, so the shop is not tested again. If the icon does not
    // load, the images keep the sprites they have.
    if (SpriteRef s = UiArt::LoadImage(shop->FetchSkinIcon(skin->index), shop->renderer)) {
        if (currentSkinImage) currentSkinImage->sprite = s;
        if (currentSkinFill) currentSkinFill->sprite = s;
        if (claimSkinIcon) claimSkinIcon->sprite = s;
        if (skinContainer)
            if (auto* img = skinContainer->gameObject()->GetComponent<Image>()) img->sprite = s;
    }
    const float fill = static_cast<float>(old) / 100.0f;
    if (currentSkinFill) currentSkinFill->fillAmount = fill;
    if (currentSkinFillLabel) currentSkinFillLabel->SetText(Fixed(old, 0) + "%");
    const int increment = skin->FetchIncrementPercent();
    // With 40 percent done and 20 per play, the bar runs from 0.4 to 0.6 and the label from 40% to
    // 60%.
    float fillTo = std::clamp(fill + static_cast<float>(increment) / 100.0f, 0.0f, 1.0f);
    const int plays = SaveManager::LoadInt(KEY_UNLOCK_PLAYS, 0);
    // The saved count does not hold this play yet: a skin that needs 5 plays completes when 4 are
    // saved.
    const bool completes = skin->data().playsToUnlock == plays + 1;
    if (completes) {
        // Set to exactly 1, because whole percents can add up short: three plays of 33 make 99.
        // The claim panel opens only on a full bar.
        fillTo = 1;
        if (skinUnlockText) skinUnlockText->SetText(Word("Unlocked", "UNLOCKED"));
        if (currentSkinFillLabel) currentSkinFillLabel->SetText("");
        canShowReward = false;
    }
    Handle<EndScreen> self = handle<EndScreen>();
    const float labelTo = 100.0f * fillTo;
    // The tween's getter and setter outlive this call, so the value they share lives on the heap.
    auto shown = std::make_shared<float>(static_cast<float>(old));
    Tween label = Tweens::Main()
                      .To([shown] { return *shown; },
                          [self, shown, completes](float v) {
                              *shown = v;
                              EndScreen* e = self.Get();
                              // On a completing play the label was emptied above, and the tween
                              // must not write a number back into it.
                              if (e && e->currentSkinFillLabel && !completes)
                                  e->currentSkinFillLabel->SetText(Fixed(std::floor(v), 0) + "%");
                          },
                          labelTo, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetDelay(0.5f);
    label.SetTarget(this);
    // With no bar there is no tween end to open the claim panel. It is opened here instead, or
    // canShowReward would stay false and the win screen would wait for good.
    if (!currentSkinFill) {
        if (completes) StartCoroutine(SkinClaimPanel());
        return;
    }
    // Has the same delay and length as the label's tween, so bar and number move together.
    DOFillAmount(currentSkinFill, fillTo, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([self, fillTo] {
        EndScreen* e = self.Get();
        if (!e || fillTo < 1) return;
        if (e->currentSkinFillLabel) e->currentSkinFillLabel->SetText("");
        Transform* t = e->currentSkinFill->transform();
        // The full bar swells to 1.1, holds for 0.1 s and shrinks back.
        Sequence s = Tweens::Main().NewSequence();
        s.Append(DOScale(t, 1.1f, 0.1f)).AppendInterval(0.1f).Append(DOScale(t, 1.0f, 0.1f));
        s.SetTarget(t);
        SetActive(e->skinUnlockGlow, true);
        PlaySound(AudioType::Unlock);
        e->StartCoroutine(e->SkinClaimPanel());
    });
}

// Opens the claim panel with both buttons hidden, brings in the claim button after 0.7 s and
// leaves the decline to a delayed call.
Routine EndScreen::SkinClaimPanel() {
    SetActive(claimPanel, true);
    SetActive(skinClaimButton, false);
    SetActive(skinNoThanksButton, false);
    if (claimPanelCanvasGroup) {
        claimPanelCanvasGroup->alpha = 0;
        DOFade(claimPanelCanvasGroup, 1, 0.2f).SetEase(Ease::Linear);
    }
    co_await WaitForSeconds(0.2);
    co_await WaitForSeconds(0.5);
    // The hand-over may have begun during the waits; going on would bring back buttons it has
    // already hidden.
    if (handOverStarted_) co_return;
    SetActive(skinNoThanksButton, false);
    SetActive(skinClaimButton, true);
    if (skinClaimButton) {
        skinClaimButton->transform()->SetLocalScale(Vec3::Zero());
        DOScale(skinClaimButton->transform(), 1.0f, 0.2f).SetEase(Ease::OutBack);
    }
    AdsAnalyticsService::Instance().RewardedAdSuggested("RewardPanel_ClaimSkin");
    Handle<EndScreen> self = handle<EndScreen>();
    // The name is the key by which SkinHandOver cancels this call, so the two strings must stay
    // the same.
    Invoke("EnableNoThanksButton", GameManager::gm ? GameManager::gm->noThanksDelay : 1.5f, [self] {
        if (EndScreen* e = self.Get()) e->EnableNoThanksButton();
    });
}

void EndScreen::EnableNoThanksButton() {
    if (handOverStarted_) return;
    SetActive(skinNoThanksButton, true);
}

void EndScreen::Skin_ClaimClicked() {
    if (handOverStarted_ || !skin) return;
    Handle<EndScreen> self = handle<EndScreen>();
    // The hand-over starts only when the reward arrives. Until then nothing changes, and the
    // player can still press either button.
    auto rewarded = [self] {
        if (EndScreen* e = self.Get()) e->BeginHandOver(true);
    };
    if (GameManager::gm)
        GameManager::gm->ShowRV(rewarded, "RewardPanel_ClaimSkin");
}

void EndScreen::Skin_NoThanksClicked() {
    if (handOverStarted_ || !skin) return;
    // Hidden right away, so the player cannot ask for a video after declining.
    SetActive(skinClaimButton, false);
    BeginHandOver(false);
}

// The one way into SkinHandOver for both buttons. The flag is set before the coroutine starts,
// because the hand-over takes seconds and another press or a late reward can come in that time.
void EndScreen::BeginHandOver(bool claim) {
    if (handOverStarted_) return;
    handOverStarted_ = true;
    ++handOvers_;
    StartCoroutine(SkinHandOver(claim));
}

// The skin flies to the shop button and the choice is kept. It runs once: a decline pressed
// after a rewarded claim (or a reward arriving after a decline) is ignored.
Routine EndScreen::SkinHandOver(bool claim) {
    // A decline button still due would otherwise appear in the middle of the hand-over.
    CancelInvoke("EnableNoThanksButton");
    SetActive(skinClaimButton, false);
    SetActive(skinNoThanksButton, false);
    SetActive(shopButton, true);
    co_await WaitForSeconds(0.5);
    // Only the flight depends on these parts; without them the choice is still saved after the
    // same waits.
    if (skinContainer && skinContainerTarget && skinContainer->gameObject()->GetComponent<RectTransform>()) {
        skinContainer->gameObject()->SetActive(true);
        // The skin shrinks, flies and vanishes in 0.85 s. The shop button swells as the skin
        // vanishes and is back to size at about 1.15 s, inside the 1.5 s wait below.
        Sequence s = NewSequenceOn(skinContainer);
        s.Append(DOScale(skinContainer, 0.2f, 0.3f).SetEase(Ease::Linear))
            .Append(DOAnchorPos(skinContainer->gameObject()->GetComponent<RectTransform>(),
                                AnchoredPositionOver(skinContainerTarget->gameObject()->GetComponent<RectTransform>(),
                                                     skinContainer->parent()),
                                0.3f)
                        .SetEase(Ease::Linear))
            .Append(DOScale(skinContainer, 0.0f, 0.25f).SetEase(Ease::Linear));
        if (shopButton) {
            Transform* b = shopButton->transform();
            s.Join(DOScale(b, 1.2f, 0.2f).SetEase(Ease::Linear))
                .Append(DOScale(b, 1.0f, 0.2f).SetEase(Ease::Linear).SetDelay(0.1f));
        }
    }
    co_await WaitForSeconds(1.5);
    // Looked up again after the waits instead of being kept across them.
    ShopManager* shop = ShopManager::instance;
    if (shop && skin) {
        ShopItemData& d = skin->data();
        // A claimed skin is unlocked, saved and then put on.
        if (claim) {
            d.isUnlocked = true;
            shop->SaveShopData();
            shop->SetActiveItem(skin);
        } else if (ABTest::Current().hole_skin_auto_claim) {
            // Declined with auto claim on: the player owns the skin, but it is not put on.
            d.isUnlocked = true;
            shop->SaveShopData();
        } else {
            // Declined otherwise: the skin turns into one bought with currency at a cost of 1, so
            // it is no longer tied to plays.
            d.itemType = ShopItemType::CurrencyUnlockable;
            d.unlockCost = 1;
            shop->SaveShopData();
        }
        Log::Info("end screen: the plays skin ", skin->index, claim ? " claimed" : " declined");
        shop->EnableNewItemBadge();
        shop->RefreshCards();
    }
    if (claimPanelCanvasGroup) DOFade(claimPanelCanvasGroup, 0, 0.2f).SetEase(Ease::Linear);
    co_await WaitForSeconds(0.2);
    SetActive(claimPanel, false);
    // Lets WinVariant go on. Each path through this routine has to reach this line, or the rewards
    // would not appear.
    canShowReward = true;
}

}  // namespace sh::game
