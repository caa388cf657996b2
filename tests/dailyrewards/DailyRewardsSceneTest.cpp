// The daily rewards played in the game scene through the input path a finger takes, on the
// pinned UTC clock: the first visit's gift, the claimed state until 24 hours have passed, a
// clock set back, the week's skin and the row starting again with its alternative, and a skin
// already owned.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/time/UtcClock.h"
#include "game/core/GameManager.h"
#include "game/dailyrewards/DailyRewardItem.h"
#include "game/dailyrewards/DailyRewardsBuilder.h"
#include "game/dailyrewards/DailyRewardsHandler.h"
#include "game/economy/CurrencyManager.h"
#include "game/services/SaveManager.h"
#include "game/skins/ShopManager.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

using H = DailyRewardsHandler;
constexpr int64_t kHour = 60LL * 60 * 1000;
constexpr int kSkinDay = 6;  // the seventh gift is a hole skin

std::string Day(int n) { return std::string(kDailyRewardsPanelPath) + "/Popup/Days/Day_" + std::to_string(n); }
const std::string kClaim = std::string(kDailyRewardsPanelPath) + "/Popup/ClaimButton";
const std::string kClose = std::string(kDailyRewardsPanelPath) + "/Popup/CloseButton";

class Calendar {
public:
    // `earlier` fills the save as an earlier launch left it (the clock stands at its start).
    explicit Calendar(const std::function<void(int64_t now)>& earlier = {}) {
        content.CopyContent({"weapons", "tables", "ui", "BossGiant", "skins"});
        content.Write("levelPatterns/Level_0.json", LayoutJson(10, 14, {{0, {0, 9}}}));
        for (int i = 1; i <= 3; ++i)
            content.Write("levelPatterns/Level_" + std::to_string(i) + ".json",
                          LayoutJson(12, 20, {{0, {5, 9}}, {1, {-5, 9}}, {0, {5, -9}}}));
        if (earlier) {
            SaveManager::Open(data.Path());
            earlier(*UtcClock::ParseIso8601("2027-01-01T09:00:00Z"));
            SaveManager::Close();
        }
        HarnessOptions o;
        o.contentRoot = content.Path();
        o.dataDir = data.Path();
        o.testLevel = 2;
        h = std::make_unique<GameHarness>(o);
        EXPECT_TRUE(h->RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 5));
        h->AnswerBossLevelClaim(false);
        gm = GameManager::gm;
        daily = H::instance;
    }
    bool Shown(const std::string& path) {
        GameObject* o = h->world().Find(path);
        return o && o->activeInHierarchy();
    }
    bool Press(const std::string& path) {
        if (!h->TapElement(path)) return false;
        h->RunSeconds(0.2);  // the press bounce, then the click
        return true;
    }
    // Opens the panel (closing it first when it is open), as the player would after a while.
    bool Reopen() {
        if (daily->IsPanelOpen() && !Press(kClose)) return false;
        return Press(kDailyRewardsButtonPath) && daily->IsPanelOpen();
    }
    void ClockTo(int64_t ms) { UtcClock::Inject(ms); }
    int64_t Now() const { return UtcClock::NowMs(); }
    bool Landed() {
        return h->RunUntil([this] { return gm->coinManager->InFlight() == 0 && gm->diamondManager->InFlight() == 0; }, 5);
    }
    DailyRewardItem* Item(int i) { return daily->_rewardItems.at(static_cast<size_t>(i)); }

    ScratchDir content, data;
    std::unique_ptr<GameHarness> h;
    GameManager* gm = nullptr;
    H* daily = nullptr;
};

TEST(DailyRewards, AGiftADayOnTheUtcClock) {
    Calendar c;
    ASSERT_TRUE(c.daily);
    ASSERT_TRUE(c.Shown(kDailyRewardsButtonPath));
    // The first ordinary launch leaves the row to itself: it is first looked at when opened.
    EXPECT_FALSE(c.daily->Initialised());
    EXPECT_FALSE(SaveManager::KeyExists(H::START_DATE));
    ASSERT_TRUE(c.Press(kDailyRewardsButtonPath));
    ASSERT_TRUE(c.daily->IsPanelOpen());
    EXPECT_TRUE(SaveManager::KeyExists(H::START_DATE));
    EXPECT_TRUE(c.Shown(std::string(kDailyRewardsButtonPath) + "/NewRewardAlert"));
    EXPECT_FALSE(c.gm->started);  // the calendar's taps never start play
    EXPECT_EQ(c.daily->Claimable(), 0);
    EXPECT_TRUE(c.Shown(Day(1) + "/Today/ClaimTag"));

    // Day 2 is not today's: a tap on it grants nothing.
    const int64_t coins = c.gm->coinManager->GetTotalCurrencyOwned();
    ASSERT_TRUE(c.Press(Day(2)));
    EXPECT_EQ(SaveManager::LoadInt(H::DAILY_LOGIN_COUNT, 0), 0);
    ASSERT_TRUE(c.Press(Day(1)));
    const int64_t claimedAt = c.Now();
    ASSERT_TRUE(c.Landed());
    EXPECT_EQ(c.gm->coinManager->GetTotalCurrencyOwned(), coins + c.Item(0)->rewardData.rewardAmount);
    EXPECT_EQ(SaveManager::LoadInt(H::DAILY_LOGIN_COUNT, 0), 1);
    EXPECT_EQ(SaveManager::LoadInt(H::TOTAL_LOGIN_COUNT, 0), 1);
    EXPECT_TRUE(SaveManager::LoadBool(H::COLLECT_REWARD_TODAY, false));
    EXPECT_NEAR(static_cast<double>(SaveManager::LoadDate(H::LAST_DAILY_LOGIN_DATE)), static_cast<double>(claimedAt), 500);
    EXPECT_TRUE(c.Item(0)->Collected());
    EXPECT_TRUE(c.Shown(std::string(kDailyRewardsPanelPath) + "/Popup/ClaimedText"));
    EXPECT_FALSE(c.Shown(kClaim));
    EXPECT_FALSE(c.Shown(std::string(kDailyRewardsButtonPath) + "/NewRewardAlert"));

    struct Step {
        const char* what;
        int64_t at;  // from the first claim
        int claimable;
    } steps[] = {
        {"23 hours later", 23 * kHour, -1},
        {"the clock set back a month", -30 * 24 * kHour, -1},  // the claim now counts from here
        {"a day after the set-back clock's time", -29 * 24 * kHour + 60000, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        c.ClockTo(claimedAt + s.at);
        ASSERT_TRUE(c.Reopen());
        EXPECT_EQ(c.daily->Claimable(), s.claimable);
        EXPECT_EQ(c.Shown(kClaim), s.claimable >= 0);
    }
    // The claim button takes today's gift, once.
    const int64_t before = c.gm->coinManager->GetTotalCurrencyOwned();
    ASSERT_TRUE(c.Press(kClaim));
    ASSERT_TRUE(c.Landed());
    EXPECT_EQ(c.gm->coinManager->GetTotalCurrencyOwned(), before + c.Item(1)->rewardData.rewardAmount);
    EXPECT_EQ(SaveManager::LoadInt(H::DAILY_LOGIN_COUNT, 0), 2);
    EXPECT_FALSE(c.h->TapElement(kClaim));  // gone until tomorrow
    EXPECT_EQ(SaveManager::LoadInt(H::TOTAL_LOGIN_COUNT, 0), 2);
}

TEST(DailyRewards, TheWeeksSkinThenTheRowAgainWithItsAlternative) {
    // Six gifts claimed, the last two days ago.
    Calendar c([](int64_t now) {
        SaveManager::SaveDate(H::START_DATE, now - 9 * 24 * kHour);
        SaveManager::SaveDate(H::LAST_DAILY_LOGIN_DATE, now - 2 * 24 * kHour);
        SaveManager::SaveBool(H::COLLECT_REWARD_TODAY, true);
        SaveManager::SaveInt(H::DAILY_LOGIN_COUNT, 6);
    });
    ASSERT_TRUE(c.daily);
    ASSERT_TRUE(ShopManager::instance);
    const int skin = c.Item(kSkinDay)->rewardData.rewardAmount;
    ASSERT_EQ(c.Item(kSkinDay)->rewardData.rewardType, RewardType::Skin);
    ASSERT_FALSE(ShopManager::instance->IsSkinUnlocked(skin));
    ASSERT_TRUE(c.Press(kDailyRewardsButtonPath));
    EXPECT_EQ(c.daily->Claimable(), kSkinDay);
    for (int i = 0; i < kSkinDay; ++i) EXPECT_TRUE(c.Item(i)->Collected()) << i;
    ASSERT_TRUE(c.Press(Day(7)));
    EXPECT_TRUE(ShopManager::instance->IsSkinUnlocked(skin));
    EXPECT_EQ(ShopManager::instance->FetchCurrentSkinIndex(), skin);  // and put on
    EXPECT_EQ(SaveManager::LoadInt(H::DAILY_LOGIN_COUNT, 0), 7);

    c.ClockTo(c.Now() + 25 * kHour);
    ASSERT_TRUE(c.Reopen());
    EXPECT_EQ(c.daily->Claimable(), 0);
    EXPECT_TRUE(SaveManager::LoadBool(H::HAS_RESET_REWARDS, false));
    EXPECT_EQ(SaveManager::LoadInt(H::DAILY_LOGIN_COUNT, -1), 0);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(c.Item(i)->Collected()) << i;
    EXPECT_EQ(c.Item(kSkinDay)->rewardData.rewardType, RewardType::Gems);
}

TEST(DailyRewards, ASkinAlreadyOwnedShowsAndGrantsItsAlternative) {
    Calendar c([](int64_t now) {
        SaveManager::SaveDate(H::START_DATE, now - 9 * 24 * kHour);
        SaveManager::SaveDate(H::LAST_DAILY_LOGIN_DATE, now - 26 * kHour);
        SaveManager::SaveBool(H::COLLECT_REWARD_TODAY, true);
        SaveManager::SaveInt(H::DAILY_LOGIN_COUNT, 6);
    });
    ASSERT_TRUE(c.daily && ShopManager::instance);
    const int skin = c.Item(kSkinDay)->sceneRewardData.rewardAmount;
    // The skin becomes owned another way; the row shows the alternative when it opens.
    ShopManager::instance->UnlockSkinAsReward(skin);
    const int64_t gems = c.gm->diamondManager->GetTotalCurrencyOwned();
    ASSERT_TRUE(c.Press(kDailyRewardsButtonPath));
    const RewardData shown = c.Item(kSkinDay)->rewardData;
    ASSERT_EQ(shown.rewardType, RewardType::Gems);
    ASSERT_TRUE(c.Press(Day(7)));
    ASSERT_TRUE(c.Landed());
    EXPECT_EQ(c.gm->diamondManager->GetTotalCurrencyOwned(), gems + shown.rewardAmount);
}

}  // namespace
}  // namespace sh::game
