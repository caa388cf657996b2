/*
 * Connects the calendar rules to the save, the row of items and the wallets. A check loads the
 * save, passes it with the UTC time to CheckToShow, writes back what changed and draws the result;
 * claimable_ then holds the gift open to a claim. A claim runs the rules again, records itself in
 * the save and only then grants the gift. Init has to run before the row can be claimed from, by
 * default from Update or on the first opening of the panel, and later openings repeat the check.
 */
#include "game/dailyrewards/DailyRewardsHandler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/time/UtcClock.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/dailyrewards/DailyRewardItem.h"
#include "game/economy/CurrencyManager.h"
#include "game/qa/StateDump.h"
#include "game/services/SaveManager.h"
#include "game/services/SavedRange.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/Feedback.h"
#include "game/ui/UiSpace.h"

namespace sh::game {

DailyRewardsHandler* DailyRewardsHandler::instance = nullptr;

namespace {

// Skips objects that are missing or already in the wanted state, so Update can call it each frame
// without switching anything again.
void SetActive(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

void DailyRewardsHandler::Awake() {
    ClaimSceneInstance(instance, this);
    PublishState();
}

void DailyRewardsHandler::OnDestroy() {
    StateDump::Withdraw(this);
    ReleaseInstance(instance, this);
}

void DailyRewardsHandler::PublishState() {
    StateDump::Publish(this, "dailyRewards.day", [] {
        return StateDump::Value(static_cast<int64_t>(SaveManager::LoadInt(DAILY_LOGIN_COUNT, 0)));
    });
    StateDump::Publish(this, "dailyRewards.total", [] {
        return StateDump::Value(static_cast<int64_t>(SaveManager::LoadInt(TOTAL_LOGIN_COUNT, 0)));
    });
    StateDump::Publish(this, "dailyRewards.claimable", [this] { return StateDump::Value(claimable_ >= 0); });
    StateDump::Publish(this, "dailyRewards.panel",
                       [this] { return StateDump::Value(std::string(IsPanelOpen() ? "open" : "closed")); });
}

void DailyRewardsHandler::Update() {
    // With no rule connected the button counts as shown. Initialising waits for this and, if there
    // is a GameManager, for its start-up to finish; initialised_ keeps it to one run.
    const bool shown = showOnStartScreen ? showOnStartScreen() : true;
    SetActive(_openButton, shown);
    GameManager* gm = GameManager::gm;
    if (initOnStartUp && !initialised_ && shown && (!gm || gm->StartUpDone())) Init(false, false);
}

bool DailyRewardsHandler::IsPanelOpen() const { return _rewardsPanel && _rewardsPanel->activeSelf(); }

bool DailyRewardsHandler::HasResetRewards() const { return SaveManager::LoadBool(HAS_RESET_REWARDS, false); }

daily::DailySave DailyRewardsHandler::LoadSave() const {
    daily::DailySave s;
    s.started = SaveManager::KeyExists(START_DATE);
    s.lastClaimMs = LoadDateInRange(LAST_DAILY_LOGIN_DATE);
    s.claimedToday = SaveManager::LoadBool(COLLECT_REWARD_TODAY, false);
    // A count outside the row is brought into it (logged); past the last gift the row restarts.
    s.loginCount = LoadIntInRange(DAILY_LOGIN_COUNT, 0, 0, _maxRewardDays);
    s.hasReset = SaveManager::LoadBool(HAS_RESET_REWARDS, false);
    return s;
}

// Compares with a fresh load and saves just the fields that differ. The started flag is not
// handled here, since CheckToShowRewardPanel saves START_DATE itself.
void DailyRewardsHandler::WriteSave(const daily::DailySave& s, bool claimed) {
    const daily::DailySave old = LoadSave();
    // An absent date reads as now: it is written by a claim, or when the clock moved it.
    if (claimed || (SaveManager::KeyExists(LAST_DAILY_LOGIN_DATE) && s.lastClaimMs != old.lastClaimMs))
        SaveManager::SaveDate(LAST_DAILY_LOGIN_DATE, s.lastClaimMs);
    if (s.claimedToday != old.claimedToday || !SaveManager::KeyExists(COLLECT_REWARD_TODAY))
        SaveManager::SaveBool(COLLECT_REWARD_TODAY, s.claimedToday);
    if (s.loginCount != old.loginCount) SaveManager::SaveInt(DAILY_LOGIN_COUNT, s.loginCount);
    if (s.hasReset != old.hasReset) SaveManager::SaveBool(HAS_RESET_REWARDS, s.hasReset);
}

void DailyRewardsHandler::Init(bool isFirstTime, bool isVIP) {
    _isVIP = isVIP;
    if (isVIP) Log::Warning("daily rewards: there is no VIP calendar; the normal row is used");
    _isVIP = false;
    // Must precede the check, since LoadSave limits the count to this length and CheckToShow
    // restarts the row at it.
    if (!_rewardItems.empty()) _maxRewardDays = static_cast<int>(_rewardItems.size());
    for (DailyRewardItem* item : _rewardItems)
        if (item) item->ToggleRewardInteractability(false);
    // Goes before InitAllItems because the check may save the reset flag, which decides whether a
    // skin gives way to its alternate.
    CheckToShowRewardPanel(isFirstTime);
    InitAllItems();
    initialised_ = true;
}

void DailyRewardsHandler::CheckToShowRewardPanel(bool isFirstTime) {
    // Nothing is loaded, saved or drawn in this case, so the row waits for a later check, such as
    // opening the panel.
    if (isFirstTime) return;
    const int64_t now = UtcClock::NowMs();
    const daily::CalendarView v = daily::CheckToShow(LoadSave(), now, _maxRewardDays);
    if (v.firstTime) SaveManager::SaveDate(START_DATE, now);
    // Logged ahead of WriteSave, which replaces the date printed here.
    if (v.clockBack)
        Log::Warning("daily rewards: the last claim (", UtcClock::FormatIso8601(LoadDateInRange(LAST_DAILY_LOGIN_DATE)),
                     ") lies ahead of the clock; the day is counted from now");
    WriteSave(v.save);
    _totalDays = v.totalDays;
    Draw(v);
}

void DailyRewardsHandler::Draw(const daily::CalendarView& v) {
    SetActive(_newRewardAlert, v.alert);
    for (size_t i = 0; i < _rewardItems.size(); ++i) {
        DailyRewardItem* item = _rewardItems[i];
        if (!item) continue;
        const int n = static_cast<int>(i);
        item->SetItemActive(n == v.highlighted);
        item->ToggleRewardInteractability(n == v.claimable);
        item->SetCollected(n < v.ticked);
        if (n == v.claimedLook) item->EnableCurrentCollectedItem();
    }
    // An index without an item becomes -1, which lets ClaimRewardClicked use claimable_ as an
    // index with no further bounds test.
    claimable_ = v.claimable >= 0 && v.claimable < static_cast<int>(_rewardItems.size()) ? v.claimable : -1;
    SetActive(_claimedText, v.claimedCaption);
    SetActive(_claimRewardButton, claimable_ >= 0);
    if (_claimRewardButtonAnimator) _claimRewardButtonAnimator->canBeClicked = claimable_ >= 0;
}

void DailyRewardsHandler::InitAllItems() {
    for (DailyRewardItem* item : _rewardItems)
        if (item) item->InitItem();
}

void DailyRewardsHandler::OnOpenRewardPanelButtonClicked() {
    if (!_rewardsPanel) return;
    const bool open = !IsPanelOpen();
    SetActive(_rewardsPanel, open);
    if (open) {
        if (!initialised_) {
            Init(false, false);
        } else {
            CheckToShowRewardPanel(false);
            InitAllItems();
        }
        if (_rewardsCard) feedback::PopIn(_rewardsCard, 0.25f);
    }
    onPanelToggled.Emit(open);
}

void DailyRewardsHandler::ClaimRewardClicked() {
    if (claimable_ < 0) return;
    // Goes through the item because it holds the gift after the swaps.
    if (DailyRewardItem* item = _rewardItems[static_cast<size_t>(claimable_)]) item->RewardClicked();
}

void DailyRewardsHandler::ClaimCurrentReward(RewardData data) {
    // The clock may have moved since the row was drawn: what counts is now.
    const daily::CalendarView v = daily::CheckToShow(LoadSave(), UtcClock::NowMs(), _maxRewardDays);
    // A second tap finds claimable_ at -1, and a row that no longer agrees with the save is
    // redrawn instead of paid out.
    if (claimable_ < 0 || v.claimable != claimable_) {
        Log::Info("daily rewards: no gift to claim now");
        CheckToShowRewardPanel(false);
        return;
    }
    const int day = claimable_;
    GiveDailyReward(1);
    Log::Info("daily reward ", day + 1, " claimed: ", RewardTypeName(data.rewardType), " ", data.rewardAmount);
    GrantReward(data);
}

void DailyRewardsHandler::GiveDailyReward(int) {
    const int64_t now = UtcClock::NowMs();
    SetActive(_newRewardAlert, false);
    SetActive(_claimedText, true);
    SetActive(_claimRewardButton, false);
    const daily::DailySave before = LoadSave();
    const int n = before.loginCount;
    // Passing true forces the date out: before the first claim the key is absent and WriteSave
    // would otherwise leave it so.
    WriteSave(daily::AfterClaim(before, now), true);
    // Unlike the daily count, this one keeps growing when the row restarts.
    SaveManager::SaveInt(TOTAL_LOGIN_COUNT, LoadIntInRange(TOTAL_LOGIN_COUNT, 0, 0, kMaxSavedCount) + 1);
    for (DailyRewardItem* item : _rewardItems)
        if (item) item->ToggleRewardInteractability(false);
    // Brings the claimed item to the look the next check would give: after gift 2 the count is 3,
    // so gifts 0 to 2 are ticked and claimedLook is 2.
    if (n >= 0 && n < static_cast<int>(_rewardItems.size()))
        if (DailyRewardItem* item = _rewardItems[static_cast<size_t>(n)]) {
            item->SetCollected(true);
            item->SetItemActive(false);
            item->EnableCurrentCollectedItem();
        }
    claimable_ = -1;
    if (_claimRewardButtonAnimator) _claimRewardButtonAnimator->canBeClicked = false;
}

void DailyRewardsHandler::GrantReward(const RewardData& data) {
    // The coins and gems leave from the gift that was claimed.
    const int day = SaveManager::LoadInt(DAILY_LOGIN_COUNT, 1) - 1;
    // The stored count was already raised by the claim, so gift 2 is found from a count of 3.
    // Without an item the flight starts at {0, 0}.
    const RectTransform* from = nullptr;
    if (day >= 0 && day < static_cast<int>(_rewardItems.size()) && _rewardItems[static_cast<size_t>(day)])
        from = _rewardItems[static_cast<size_t>(day)]->gameObject()->GetComponent<RectTransform>();
    auto fly = [from](CurrencyManager* wallet, int amount) {
        if (!wallet) return;
        const Vec2 at = from ? AnchoredPositionOver(from, wallet->_2DObjectParent) : Vec2{0, 0};
        wallet->SpawnCoins2D({at.x, at.y, 0}, amount);
    };
    switch (data.rewardType) {
        case RewardType::Coins: fly(coinWallet, data.rewardAmount); break;
        case RewardType::Gems: fly(gemWallet, data.rewardAmount); break;
        case RewardType::Skin:
            if (unlockSkin)
                unlockSkin(data.rewardAmount);
            else
                Log::Warning("daily rewards: no skin shop to unlock skin ", data.rewardAmount);
            break;
        default:
            Log::Info("daily reward ", RewardTypeName(data.rewardType), " is shown but grants nothing");
            break;
    }
    onRewardClaimed.Emit(data);
}

// Skins come from skinIcon, or give an empty sprite when it is not connected. For other types the
// last matching entry wins, and entry 0 stands in when no picture is found.
SpriteRef DailyRewardsHandler::FetchRewardSprite(const RewardData& data) const {
    if (daily::IsSkin(data.rewardType)) return skinIcon ? skinIcon(data.rewardAmount) : SpriteRef{};
    SpriteRef found;
    for (const RewardIconData& d : rewardIcons)
        if (d.rewardType == data.rewardType) found = d.rewardIcon;
    if (!found && !rewardIcons.empty()) found = rewardIcons[0].rewardIcon;
    return found;
}

// Leaves the last claim date and the reset flag alone. With the claimed flag off, the next check
// offers gift 0 at once, whatever the date says; the row on screen changes only then.
void DailyRewardsHandler::ResetDailyRewardsForVIP() {
    SaveManager::SaveInt(DAILY_LOGIN_COUNT, 0);
    SaveManager::SaveBool(COLLECT_REWARD_TODAY, false);
}

}  // namespace sh::game
