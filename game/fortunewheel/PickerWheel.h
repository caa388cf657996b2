#pragma once
// The fortune wheel and its popup (the game controller's `fortuneWheel`). One spin waits at a
// time: the daily one (back 24 hours after the last daily spin, in UTC), one bought with a
// rewarded video, or one a completed level grants when its setting says so. A spin draws its
// prize first (the weighted draw, or the jackpot on the guaranteed spin), then turns the disc
// for `spinDuration` seconds so that it stops on that slot, the pointer ticking once per slot
// passed, and grants it: coins and gems fly into their wallets, power-up charges are added,
// ad removal is set.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "game/fortunewheel/PickerWheelChance.h"
#include "game/fortunewheel/WheelConfiguration.h"
#include "game/fortunewheel/WheelRules.h"
#include "game/fortunewheel/WheelSaveData.h"

namespace sh {
class Text;
class RectTransform;
}  // namespace sh

namespace sh::game {

class CurrencyManager;
class PickerWheelStyler;
class PickerWheelSounds;

class PickerWheel : public Behaviour {
public:
    static PickerWheel* instance;

    static constexpr const char* SPIN_SOURCE_KEY = wheel::SPIN_SOURCE_KEY;
    static constexpr int PIECES_MIN = kPiecesMin;
    static constexpr int PIECES_MAX = kPiecesMax;
    static constexpr const char* placementName = "FortuneWheel";

    // Scene wiring.
    PickerWheelStyler* styler = nullptr;
    PickerWheelSounds* sounds = nullptr;
    PickerWheelChance chance;
    GameObject* popupPanel = nullptr;
    Transform* popupCard = nullptr;     // pops in when the popup opens
    GameObject* alertIcon = nullptr;    // the badge on the start screen's button
    GameObject* touchBlocker = nullptr;
    GameObject* closeButton = nullptr;  // hidden while the disc turns
    Transform* indicator = nullptr;
    Text* timerLabel = nullptr;
    std::string DAILY_SPIN_TIME_KEY = wheel::kDailySpinTimeKey;
    GameObject* spinButton = nullptr;
    GameObject* rv_spinButton = nullptr;
    Transform* PickerWheelTransform = nullptr;
    Transform* wheelCircle = nullptr;
    int spinDuration = 8;
    float wheelSize = 1;
    std::vector<WheelConfiguration> configurations;
    CurrencyManager* coinWallet = nullptr;
    CurrencyManager* gemWallet = nullptr;
    // Which power-ups the coming level has active (a super magnet-or-timer slot depends on
    // it); none when unwired.
    std::function<bool()> isMagnetActive, isTimerActive;
    // Pays a power-up prize (a magnet or timer, plain or super) from over `from`: the power-up
    // panel adds the charges, flies them to its button and uses one. Unwired, the charges
    // are saved for the panel.
    std::function<void(RewardType type, int amount, const RectTransform* from)> grantPowerUp;
    // Brought in front of the popup when it opens: the wallets' counters and their flights.
    std::vector<Transform*> frontOnOpen;

    // Runtime.
    const std::vector<WheelPiece>& wheelPieces() const { return wheelPieces_; }
    std::function<void()> onSpinStartEvent;
    std::function<void(const WheelPiece&)> onSpinEndEvent;
    bool IsSpinning = false;
    float pieceAngle = 0, halfPieceAngle = 0, halfPieceAngleWithPaddings = 0;
    std::vector<int> nonZeroChancesIndices;
    Sequence indicatorShake;
    int64_t _lastSpinTime = 0;
    bool _isLastSpinTimeSynchronizedWithSaveData = false;
    bool ownedNoAds = false;
    int configurationIndex = 0;

    // For sound, haptics and QA.
    Signal<> onOpened, onClosed;
    Signal<SpinSources> onSpinStarted;
    Signal<> onTick;
    Signal<const WheelPiece&> onPrizeGranted;
    int drawnPiece = -1;  // the slot of the spin under way or the last one
    bool IsOpen() const;

    void InitializeWheel();
    void Open();
    void Close();
    void Spin();
    void WatchRVToGetFreeSpin();
    void GrantSpinFromWatchingRv() { GrantSpin(SpinSources::RV); }
    void GrantSpinFromLevelComplete() { GrantSpin(SpinSources::LevelComplete); }
    void GrantSpin(SpinSources source);
    void CheckIfSpinIsAvailable();
    void OnSpinStart(std::function<void()> callback) { onSpinStartEvent = std::move(callback); }
    void OnSpinEnd(std::function<void(const WheelPiece&)> callback) { onSpinEndEvent = std::move(callback); }
    int GetConfigurationIndex() const;
    const WheelConfiguration& GetConfiguration() const;
    std::string analyticsName() const { return wheel::AnalyticsName(configurationIndex); }
    bool OwnsNoAds() const;
    bool HasSpin() const;
    // The last daily spin, kept in step with the save.
    int64_t LastDailySpin();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetHasSpin(bool value);
    void LoadPieces(const WheelConfiguration& config);
    void EndSpin();
    void GrantWheelReward(const WheelPiece& piece);
    void GrantPowerUp(RewardType type, int amount);
    void ResetScreen();
    void Tick();
    void RefreshButtons(bool isInit);
    Routine UpdateVisualsAfterOneFrame(bool isInit);
    void UpdateCountdown();
    RectTransform* PrizeOrigin() const;

    std::vector<WheelPiece> wheelPieces_;
    bool hasSpin_ = false;  // mirrors "FORTUNE_WHEEL_HAS_SPIN"
    SpinSources spinSource_ = SpinSources::Daily;
    float spinElapsed_ = 0, spinFrom_ = 0, spinTo_ = 0;
    float lastMark_ = 0;
    bool tickNext_ = false;
    int64_t shownSecond_ = -1;
    RoutineHandle refresh_{};
    std::string lastPrize_;
};

}  // namespace sh::game
