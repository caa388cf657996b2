#pragma once
// The daily rewards: a row of gifts behind the start screen's calendar button. Each day the
// player comes back the next gift can be claimed with a tap (coins and gems fly to their
// counters, a skin is unlocked and put on); the row then waits 24 hours on the UTC clock
// (UtcClock, so tests and --clock-start drive it) since that claim. The button wears a badge
// while a gift waits. The rules are in DailyRewardRules.h; this view reads and writes the save
// and draws the row.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/ui/Sprite.h"
#include "game/dailyrewards/DailyRewardRules.h"
#include "game/economy/RewardData.h"

namespace sh::game {

class ButtonAnimator;
class CurrencyManager;
class DailyRewardItem;

struct RewardIconData {
    RewardType rewardType = RewardType::Coins;
    SpriteRef rewardIcon;
};

class DailyRewardsHandler : public Behaviour {
public:
    static DailyRewardsHandler* instance;
    static constexpr const char* START_DATE = "StartDate";
    static constexpr const char* LAST_DAILY_LOGIN_DATE = "LastDailyLoginDate";
    static constexpr const char* COLLECT_REWARD_TODAY = "CollectRewardToday";
    static constexpr const char* DAILY_LOGIN_COUNT = "DailyLoginCount";
    static constexpr const char* TOTAL_LOGIN_COUNT = "TotalLoginCount";
    static constexpr const char* HAS_RESET_REWARDS = "HasResetRewards";

    // Scene wiring.
    std::vector<RewardIconData> rewardIcons;  // entry 0 is the fallback
    GameObject* _newRewardAlert = nullptr;
    GameObject* _claimedText = nullptr;
    GameObject* _claimRewardButton = nullptr;
    ButtonAnimator* _claimRewardButtonAnimator = nullptr;
    std::vector<DailyRewardItem*> _rewardItems;
    GameObject* _rewardsPanel = nullptr;
    Transform* _rewardsCard = nullptr;  // what pops in
    GameObject* _openButton = nullptr;  // the start screen's calendar button
    CurrencyManager* coinWallet = nullptr;
    CurrencyManager* gemWallet = nullptr;
    // The hole skins, from the skin shop (the wiring connects them): owned, unlock and put on,
    // the card picture.
    std::function<bool(int)> isSkinOwned;
    std::function<void(int)> unlockSkin;
    std::function<SpriteRef(int)> skinIcon;
    // Whether the calendar button belongs on the start screen now (the wiring's rule; the start
    // screen set-up may replace it), and whether the handler initialises itself once the
    // controller's start-up is done (off when the set-up calls Init itself).
    std::function<bool()> showOnStartScreen;
    bool initOnStartUp = true;

    int _maxRewardDays = 7;
    int _totalDays = 0;
    bool _isVIP = false;

    Signal<RewardData> onRewardClaimed;
    Signal<bool> onPanelToggled;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Init(bool isFirstTime, bool isVIP);
    void CheckToShowRewardPanel(bool isFirstTime);
    void InitAllItems();
    void OnOpenRewardPanelButtonClicked();
    // Today's gift, from its item or the claim button; nothing unless it is claimable now.
    void ClaimCurrentReward(RewardData data);
    void ClaimRewardClicked();
    void GiveDailyReward(int multiplier);
    SpriteRef FetchRewardSprite(const RewardData& data) const;
    void ResetDailyRewardsForVIP();

    bool HasResetRewards() const;
    bool IsSkinOwned(int index) const { return isSkinOwned && isSkinOwned(index); }
    bool IsPanelOpen() const;
    int Claimable() const { return claimable_; }
    bool Initialised() const { return initialised_; }

private:
    daily::DailySave LoadSave() const;
    void WriteSave(const daily::DailySave& s, bool claimed = false);
    void Draw(const daily::CalendarView& v);
    void GrantReward(const RewardData& data);
    void PublishState();

    int claimable_ = -1;
    bool initialised_ = false;
};

}  // namespace sh::game
