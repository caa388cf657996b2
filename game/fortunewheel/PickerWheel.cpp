/*
 * Takes a prize wheel from a waiting spin to a paid prize. Awake seeds the draw and loads the
 * waiting flag before Start builds the slots through InitializeWheel. Spin uses up the flag, picks
 * the slot and sets the start and target angles; Update turns the disc between them, then EndSpin
 * pays through GrantWheelReward, whose delayed ResetScreen lifts the touch blocker. hasSpin_ and
 * IsSpinning steer the buttons, which a single restartable routine switches at the end of a frame.
 */
#include "game/fortunewheel/PickerWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/motion/Motion.h"
#include "engine/time/UtcClock.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ABTest.h"
#include "game/config/AdsAnalyticsService.h"
#include "game/core/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/fortunewheel/PickerWheelSounds.h"
#include "game/fortunewheel/PickerWheelStyler.h"
#include "game/fortunewheel/WheelSaveData.h"
#include "game/monetization/Advert.h"
#include "game/monetization/IAPManager.h"
#include "game/monetization/PowerupInventory.h"
#include "game/qa/StateDump.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"
#include "game/ui/Feedback.h"
#include "game/ui/UiSpace.h"

namespace sh::game {

PickerWheel* PickerWheel::instance = nullptr;

namespace {

void SetActive(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

AdsAnalyticsService& Service() {
    return AdsAnalyticsService::Instance();
}

int VisualLevel() {
    return GameManager::gm ? GameManager::gm->visualLevelNumber() : 1;
}

int Attempts() {
    return GameManager::gm ? GameManager::gm->LevelAttempts() : 1;
}

// The wheel's own generator: a seed drawn from a copy of the shared one, so the run's seed
// decides the wheel's draws and the game's own sequence stays as it was.
uint32_t WheelSeed() {
    Rng copy;
    copy.SetState(Random::state());
    return copy.NextU32() ^ 0x9E3779B9u;
}

float WrapDegrees(float z) {
    // fmod keeps the sign of its input, so negative angles need a turn added: -30 gives 330, and
    // 725 gives 5.
    float r = std::fmod(z, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

}  // namespace

void PickerWheel::Awake() {
    ClaimSceneInstance(instance, this);
    // Seeded before Start, whose InitializeWheel may already draw a number for a magnet-or-timer
    // slot.
    chance.Reseed(WheelSeed());
    hasSpin_ = wheel::LoadHasSpin();
    StateDump::Publish(this, "fortuneWheel.open", [this] { return StateDump::Value(IsOpen()); });
    StateDump::Publish(this, "fortuneWheel.hasSpin", [this] { return StateDump::Value(HasSpin()); });
    StateDump::Publish(this, "fortuneWheel.source", [] {
        return StateDump::Value(std::string(wheel::SpinSourceWord(wheel::LoadSpinSource())));
    });
    StateDump::Publish(this, "fortuneWheel.spinsCount",
                       [] { return StateDump::Value(static_cast<int64_t>(wheel::LoadSpinsCount())); });
    StateDump::Publish(this, "fortuneWheel.spinning", [this] { return StateDump::Value(IsSpinning); });
    StateDump::Publish(this, "fortuneWheel.configuration",
                       [this] { return StateDump::Value(static_cast<int64_t>(configurationIndex)); });
    StateDump::Publish(this, "fortuneWheel.lastPrize", [this] { return StateDump::Value(lastPrize_); });
    StateDump::Publish(this, "fortuneWheel.nextDailySpinSeconds", [this] {
        return StateDump::Value(wheel::RemainingMs(LastDailySpin(), UtcClock::NowMs()) / 1000);
    });
}

void PickerWheel::OnDestroy() {
    // The published callbacks read through this object, so they are withdrawn before it goes.
    StateDump::Withdraw(this);
    ReleaseInstance(instance, this);
}

void PickerWheel::Start() {
    // Granted before InitializeWheel, whose RefreshButtons(true) then replaces the refresh that
    // GrantSpin began.
    if (wheel::TakeLegacyRvSpin()) {
        Log::Info("[FortuneWheel] a video spin saved by an earlier version is waiting");
        GrantSpin(SpinSources::RV);
    }
    InitializeWheel();
}

bool PickerWheel::IsOpen() const {
    return popupPanel && popupPanel->activeInHierarchy();
}

bool PickerWheel::HasSpin() const {
    return hasSpin_;
}

void PickerWheel::SetHasSpin(bool value) {
    hasSpin_ = value;
    wheel::SaveHasSpin(value);
}

bool PickerWheel::OwnsNoAds() const {
    // Without an advert object the saved flag answers, the same key GrantWheelReward writes in
    // that case. VIP counts as ownership too, and so enters the layout choice.
    const bool noAds = advert::instance ? advert::instance->OwnsNoAds()
                                        : SaveManager::LoadInt(advert::KEY_NOADS, 0) == 1;
    return noAds || (GameManager::gm && GameManager::gm->isVip);
}

int PickerWheel::GetConfigurationIndex() const {
    return wheel::GetConfigurationIndex(ABTest::Current().FortuneWheelIteration, OwnsNoAds());
}

const WheelConfiguration& PickerWheel::GetConfiguration() const {
    // Static, so the returned reference stays valid after the call when no layouts are wired.
    static const WheelConfiguration builtIn = BuiltInWheelConfiguration();
    if (configurations.empty()) return builtIn;
    const int count = static_cast<int>(configurations.size());
    return configurations[static_cast<size_t>(wheel::ResolveConfigurationIndex(GetConfigurationIndex(), count))];
}

// Reads the save once, then answers from _lastSpinTime. GrantSpin resets the flag after clearing
// the saved time, which makes the next call read again; EndSpin writes both sides and leaves the
// flag set.
int64_t PickerWheel::LastDailySpin() {
    if (!_isLastSpinTimeSynchronizedWithSaveData) {
        _lastSpinTime = wheel::LoadLastDailySpin(DAILY_SPIN_TIME_KEY, UtcClock::NowMs());
        _isLastSpinTimeSynchronizedWithSaveData = true;
    }
    return _lastSpinTime;
}

// Works on copies, so the layout keeps its magnet-or-timer slot and each rebuild decides it anew.
// A resolved slot takes icon, label and type from the override, while its amount and chance stay
// those of the layout.
void PickerWheel::LoadPieces(const WheelConfiguration& config) {
    wheelPieces_.clear();
    // Calling an empty std::function throws, so it is tested first and counts as inactive.
    const bool magnet = isMagnetActive && isMagnetActive();
    const bool timer = isTimerActive && isTimerActive();
    for (const WheelPiece& source : config.data) {
        WheelPiece p = source;
        if (p.rewardType == RewardType::SuperMagnetOrTimerPowerUp) {
            const WheelPieceOverrideData& o =
                wheel::SuperSlotIsMagnet(magnet, timer, chance.Uniform()) ? config.superMagnetData : config.superTimerData;
            p.Icon = o.Icon;
            p.Label = o.Label;
            p.rewardType = o.rewardType;
        }
        wheelPieces_.push_back(std::move(p));
    }
}

// Rebuilds what depends on the layout. The pieces are loaded first because the angles, the face
// and the weights are all worked out from wheelPieces_.
void PickerWheel::InitializeWheel() {
    const int count = static_cast<int>(configurations.size());
    configurationIndex = count > 0 ? wheel::ResolveConfigurationIndex(GetConfigurationIndex(), count) : 0;
    const WheelConfiguration& config = GetConfiguration();
    LoadPieces(config);
    // At least 1, so an empty layout does not divide by zero. With 8 slots pieceAngle is 45,
    // halfPieceAngle 22.5 and the padded half 16.875.
    const int n = std::max(1, static_cast<int>(wheelPieces_.size()));
    pieceAngle = 360.0f / static_cast<float>(n);
    halfPieceAngle = pieceAngle * 0.5f;
    halfPieceAngleWithPaddings = 0.75f * halfPieceAngle;
    if (wheelCircle) wheelCircle->SetLocalEulerAngles({0, 0, 0});
    if (PickerWheelTransform) PickerWheelTransform->SetLocalScale(Vec3::One() * wheelSize);
    if (styler) styler->Style(wheelPieces_, configurationIndex, config.background);
    // Fills in the running totals of the freshly loaded pieces, which GetRandomPieceIndex compares
    // against.
    nonZeroChancesIndices = chance.CalculateWeightsAndIndices(wheelPieces_);
    if (sounds) sounds->SetupAudio();
    RefreshButtons(true);
    ownedNoAds = OwnsNoAds();
}

void PickerWheel::Open() {
    // Ad removal bought (or the settings served) since the wheel was built: the layout may differ.
    const int count = static_cast<int>(configurations.size());
    const bool otherLayout =
        count > 0 && wheel::ResolveConfigurationIndex(GetConfigurationIndex(), count) != configurationIndex;
    // No rebuild while the disc turns: drawnPiece, spinTo_ and halfPieceAngle belong to the slots
    // now showing.
    if (!IsSpinning && (OwnsNoAds() != ownedNoAds || otherLayout)) InitializeWheel();
    if (popupPanel) popupPanel->SetActive(true);
    for (Transform* t : frontOnOpen)
        if (t) t->SetAsLastSibling();
    if (popupCard) {
        // Stops a pop still running from an earlier opening, which would otherwise compete for the
        // scale.
        motion::DOKill(popupCard);
        popupCard->SetLocalScale(Vec3::One() * 0.6f);
        motion::DOScale(popupCard, 1.0f, 0.3f).SetEase(Ease::OutBack);
    }
    Service().DesignEvent(wheel::OpenedEvent(analyticsName(), VisualLevel(), Attempts()), 0);
    // Checked before the suggestion below, so a daily spin that has just come due is not met with
    // a video offer.
    CheckIfSpinIsAvailable();
    if (!HasSpin() && !IsSpinning) Service().RewardedAdSuggested(placementName);
    if (!IsSpinning) RefreshButtons(false);
    // The label is not written while the popup is closed; -1 matches no second, so the next
    // countdown update writes it.
    shownSecond_ = -1;
    onOpened.Emit();
}

void PickerWheel::Close() {
    // A repeated call does nothing, so the analytics event and onClosed go out once per opening.
    if (!IsOpen()) return;
    if (popupPanel) popupPanel->SetActive(false);
    Service().DesignEvent(wheel::ClosedEvent(analyticsName(), VisualLevel(), Attempts()), 0);
    onClosed.Emit();
}

// Turns a due daily spin into the waiting one. A spin that already waits returns first, so its
// saved source is not overwritten with Daily.
void PickerWheel::CheckIfSpinIsAvailable() {
    if (HasSpin()) return;
    if (!wheel::DailySpinDue(LastDailySpin(), UtcClock::NowMs())) return;
    wheel::SaveSpinSource(SpinSources::Daily);
    SetHasSpin(true);
    Log::Info("[FortuneWheel] the daily spin is back");
}

// Spins do not add up: while one waits, its source is kept and the new one is dropped. A grant
// made while the disc turns does count, because Spin has already cleared the flag.
void PickerWheel::GrantSpin(SpinSources source) {
    if (HasSpin()) {
        Log::Info("[FortuneWheel] a spin is already waiting (", wheel::SpinSourceWord(wheel::LoadSpinSource()),
                  "); the ", wheel::SpinSourceWord(source), " is not added");
    } else {
        wheel::SaveSpinSource(source);
        if (source == SpinSources::Daily) {
            // The cached time must be dropped along with the saved one, or LastDailySpin would go
            // on returning the old value.
            wheel::ClearLastDailySpin(DAILY_SPIN_TIME_KEY);
            _isLastSpinTimeSynchronizedWithSaveData = false;
        }
        Log::Info("[FortuneWheel] spin granted: ", wheel::SpinSourceWord(source));
    }
    SetHasSpin(true);
    SetActive(rv_spinButton, false);
    RefreshButtons(false);
}

void PickerWheel::WatchRVToGetFreeSpin() {
    GameManager* gm = GameManager::gm;
    if (!gm || IsSpinning) return;
    // The video may outlast the wheel, so the callback keeps a handle and tests what it returns
    // instead of holding a raw pointer.
    Handle<PickerWheel> self = handle<PickerWheel>();
    gm->ShowRV(
        [self] {
            if (PickerWheel* w = self.Get()) w->GrantSpinFromWatchingRv();
        },
        placementName);
}

void PickerWheel::Spin() {
    if (IsSpinning) return;
    if (!HasSpin()) {
        Log::Info("[FortuneWheel] spin pressed with no spin waiting");
        return;
    }
    SetHasSpin(false);
    IsSpinning = true;
    // The limit is applied before adding 1: a count of 4 becomes 5, and one at kMaxSavedCount
    // stays there without overflowing.
    const int spinNumber = std::min(wheel::LoadSpinsCount(), kMaxSavedCount - 1) + 1;
    wheel::SaveSpinsCount(spinNumber);
    // Kept for EndSpin, since a grant during the turn can overwrite the saved source.
    spinSource_ = wheel::LoadSpinSource();
    Service().DesignEvent(wheel::SpinEvent(analyticsName(), spinSource_, VisualLevel(), Attempts()), 0);
    if (onSpinStartEvent) onSpinStartEvent();
    onSpinStarted.Emit(spinSource_);

    const int n = static_cast<int>(wheelPieces_.size());
    // The slot is settled before any motion and spinTo_ is worked out from it, so frame timing
    // cannot change the prize. spinNumber already counts this spin.
    drawnPiece = wheel::DrawSpinPiece(wheelPieces_, nonZeroChancesIndices, chance, spinNumber,
                                      ABTest::Current().FortuneWheelGuaranteeJackpotOnAttempt);
    spinFrom_ = wheelCircle ? WrapDegrees(wheelCircle->localEulerAngles().z) : 0;
    spinTo_ = wheel::SpinTargetZ(drawnPiece, n, spinDuration, chance.Uniform());
    spinElapsed_ = 0;
    lastMark_ = spinFrom_;
    // The first half slot is silent, so with 8 slots the ticks come 45, 90 and 135 degrees after
    // the start, and so on.
    tickNext_ = false;
    Log::Info("[FortuneWheel] spin ", spinNumber, " (", wheel::SpinSourceWord(spinSource_), ") lands on slot ",
              drawnPiece);
    SetActive(spinButton, false);
    SetActive(rv_spinButton, false);
    SetActive(closeButton, false);
    SetActive(timerLabel ? timerLabel->gameObject() : nullptr, false);
}

void PickerWheel::Update() {
    if (IsSpinning) {
        // Held to at least 1 second, which keeps a zero or negative spinDuration out of the
        // division below.
        const float duration = static_cast<float>(std::max(spinDuration, 1));
        spinElapsed_ += static_cast<float>(World::Current().clock().DeltaTime());
        const float t = std::min(1.0f, spinElapsed_ / duration);
        // The ease is slow at both ends: at t = 0.25 about 3% of the way is covered, at 0.5 half
        // of it.
        const float z = spinFrom_ + (spinTo_ - spinFrom_) * EaseValue(Ease::InOutQuart, t);
        if (wheelCircle) wheelCircle->SetLocalEulerAngles({0, 0, z});
        // Every half slot travelled either sets the mark or ticks, in turn: one tick a slot.
        while (std::fabs(z - lastMark_) >= halfPieceAngle && halfPieceAngle > 0) {
            // The mark moves by half slots, not to z, so the remainder carries into the next
            // frame. From a fresh mark, a frame that turns 100 degrees with 22.5 per half slot
            // passes four marks and ticks twice. The test for an angle above 0 prevents an endless
            // loop.
            lastMark_ += (z < lastMark_ ? -halfPieceAngle : halfPieceAngle);
            if (tickNext_) Tick();
            tickNext_ = !tickNext_;
        }
        if (t >= 1.0f) EndSpin();
        return;
    }
    UpdateCountdown();
}

void PickerWheel::Tick() {
    if (indicator) {
        // Ticks can come faster than the 0.1 second shake lasts, so the running one is killed
        // before the next begins.
        indicatorShake.Kill();
        indicatorShake = Tweens::Main().NewSequence();
        indicatorShake.Append(motion::DOLocalRotate(indicator, {0, 0, 15}, 0.05f).SetEase(Ease::Linear))
            .Append(motion::DOLocalRotate(indicator, {0, 0, 0}, 0.05f).SetEase(Ease::Linear));
        indicatorShake.SetTarget(indicator);
    }
    if (sounds) sounds->PlayIndicatorFeedback();
    onTick.Emit();
}

void PickerWheel::EndSpin() {
    IsSpinning = false;
    if (wheelCircle) wheelCircle->SetLocalEulerAngles({0, 0, spinTo_});
    // A copy, because an ad-removal prize calls InitializeWheel, which clears wheelPieces_ while
    // the piece is still in use.
    const WheelPiece piece = wheelPieces_.empty() ? WheelPiece{} : wheelPieces_[static_cast<size_t>(drawnPiece)];
    // The end hook is the prize's grant, whatever was set before.
    onSpinEndEvent = [this](const WheelPiece& p) { GrantWheelReward(p); };
    onSpinEndEvent(piece);
    // Both hooks last for one spin; a caller that wants the next start must set its hook again.
    onSpinStartEvent = nullptr;
    onSpinEndEvent = nullptr;
    // The wait for the next daily spin counts from the landing, not the press, and spins from
    // other sources leave it alone.
    if (spinSource_ == SpinSources::Daily) {
        _lastSpinTime = UtcClock::NowMs();
        _isLastSpinTimeSynchronizedWithSaveData = true;
        wheel::SaveLastDailySpin(DAILY_SPIN_TIME_KEY, _lastSpinTime);
    }
    SetActive(closeButton, true);
    RefreshButtons(false);
}

void PickerWheel::GrantPowerUp(RewardType type, int amount) {
    if (grantPowerUp) {
        grantPowerUp(type, amount, PrizeOrigin());
        return;
    }
    // The type splits into a kind and plain or super: SuperMagnetPowerUp with amount 2 becomes
    // AddSuper(Magnet, 2).
    const bool magnet = type == RewardType::MagnetPowerUp || type == RewardType::SuperMagnetPowerUp;
    const PowerupRewardType kind = magnet ? PowerupRewardType::Magnet : PowerupRewardType::Timer;
    if (type == RewardType::SuperMagnetPowerUp || type == RewardType::SuperTimerPowerUp)
        PowerupInventory::AddSuper(kind, amount);
    else
        PowerupInventory::Add(kind, amount);
}

RectTransform* PickerWheel::PrizeOrigin() const {
    return wheelCircle ? wheelCircle->gameObject()->GetComponent<RectTransform>() : nullptr;
}

void PickerWheel::GrantWheelReward(const WheelPiece& piece) {
    SetActive(rv_spinButton, false);
    Log::Info("[FortuneWheel] Received ", piece.Amount, " ", RewardTypeName(piece.rewardType), ".");
    Service().DesignEvent(
        wheel::PrizeEvent(analyticsName(), piece.rewardType, piece.Amount, VisualLevel(), Attempts()), 0);
    SetActive(touchBlocker, true);
    lastPrize_ = std::string(RewardTypeName(piece.rewardType)) + " " + std::to_string(piece.Amount);
    bool granted = true;
    // Nothing flies without a wallet or for an amount of 0 or less. The flight starts over the
    // wheel when both rects exist, otherwise at (0, 0).
    auto fly = [this](CurrencyManager* wallet, int amount) {
        if (!wallet || amount <= 0) return;
        Vec2 from{0, 0};
        if (RectTransform* origin = PrizeOrigin(); origin && wallet->_2DObjectParent)
            from = AnchoredPositionOver(origin, wallet->_2DObjectParent);
        wallet->SpawnCoins2D({from.x, from.y, 0}, amount);
    };
    switch (piece.rewardType) {
        case RewardType::Coins: fly(coinWallet, piece.Amount); break;
        case RewardType::Gems: fly(gemWallet, piece.Amount); break;
        case RewardType::MagnetPowerUp:
        case RewardType::TimerPowerUp:
        case RewardType::SuperMagnetPowerUp:
        case RewardType::SuperTimerPowerUp: GrantPowerUp(piece.rewardType, piece.Amount); break;
        case RewardType::NoAds:
            // Ownership is recorded before InitializeWheel, which reads it to choose the layout
            // and notes it in ownedNoAds.
            if (advert::instance)
                advert::instance->SetOwnsNoAds(true);
            else
                SaveManager::SaveInt(advert::KEY_NOADS, 1);
            if (IAPManager::instance) IAPManager::instance->UpdateNoAdsUI();
            InitializeWheel();
            break;
        // Skins end up here. The pulse and onPrizeGranted are skipped, but ResetScreen is still
        // scheduled, or the touch blocker would stay up.
        default:
            Log::Error("[FortuneWheel] ", RewardTypeName(piece.rewardType),
                       " is not a prize the wheel can grant; nothing is granted");
            granted = false;
            break;
    }
    // An ad-removal prize may have rebuilt the face with another number of slots, so drawnPiece is
    // checked against the pieces now showing.
    if (granted) {
        // The slot under the pointer pops twice as the prize goes out.
        if (styler && drawnPiece >= 0 && drawnPiece < static_cast<int>(styler->pieces().size()))
            if (Transform* frame = styler->pieces()[static_cast<size_t>(drawnPiece)]->transform()->Find("Frame")) {
                Sequence pop = feedback::Pulse(frame, 1.25f, 0.16f);
                pop.SetLoops(2);
            }
        onPrizeGranted.Emit(piece);
    }
    // A reset still pending from an earlier prize would lift the blocker too soon for this one.
    CancelInvoke("ResetScreen");
    Invoke("ResetScreen", 1.5f, [this] { ResetScreen(); });
}

void PickerWheel::ResetScreen() {
    SetActive(touchBlocker, false);
    if (!HasSpin()) SetActive(rv_spinButton, true);
    Service().RewardedAdSuggested(placementName);
}

// A newer request stops the older routine, which may be in its long wait and would later set the
// buttons from a state that has passed.
void PickerWheel::RefreshButtons(bool isInit) {
    if (refresh_.id != 0) StopCoroutine(refresh_);
    refresh_ = StartCoroutine(UpdateVisualsAfterOneFrame(isInit));
}

Routine PickerWheel::UpdateVisualsAfterOneFrame(bool isInit) {
    // Waiting for the end of the frame lets changes made later in the calling frame count as well.
    co_await WaitForEndOfFrame();
    CheckIfSpinIsAvailable();
    GameObject* countdown = timerLabel ? timerLabel->gameObject() : nullptr;
    if (HasSpin()) {
        SetActive(spinButton, !IsSpinning);
        SetActive(rv_spinButton, false);
        SetActive(countdown, false);
        SetActive(alertIcon, true);
        refresh_ = {};
        co_return;
    }
    SetActive(spinButton, false);
    SetActive(alertIcon, false);
    if (isInit) {
        SetActive(rv_spinButton, true);
    } else {
        // After the first build the countdown appears spinDuration seconds late, 8 by default.
        // GrantSpin and UpdateCountdown restart the routine, so a spin they bring in meanwhile
        // takes the branch above.
        co_await WaitForSeconds(static_cast<double>(spinDuration));
    }
    shownSecond_ = -1;  // the countdown is written on the next update
    SetActive(countdown, !IsSpinning);
    SetActive(alertIcon, false);
    refresh_ = {};
}

void PickerWheel::UpdateCountdown() {
    // While a daily spin turns, EndSpin has not yet stamped its time, and the old one could still
    // read as due.
    if (HasSpin() || IsSpinning) return;
    const int64_t remaining = wheel::RemainingMs(LastDailySpin(), UtcClock::NowMs());
    // Tested before the popup check, so the alert badge can light up while the popup is closed.
    if (remaining <= 0) {
        CheckIfSpinIsAvailable();  // the daily spin is back
        RefreshButtons(false);
        return;
    }
    if (!timerLabel || !IsOpen()) return;
    // 61999 ms gives 61, and the text is rewritten once the whole second changes.
    const int64_t second = remaining / 1000;
    if (second == shownSecond_) return;
    shownSecond_ = second;
    const std::string next =
        LocalizationManager::Instance ? LocalizationManager::Instance->GetTextInCurrentLanguage("NextSpin") : "NEXT SPIN IN";
    timerLabel->SetText(wheel::CountdownText(next, remaining));
}

}  // namespace sh::game
