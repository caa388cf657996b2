// The end screen played headless in the game scene: the retry variant pays on its own; the
// win variant pays out in its order and ends on the reward multiplier, whose coins are paid
// once whatever the rewarded video does (rewards twice, fails, closes early, never closes);
// a broken zone list pays x1; a completed plays skin is handed over once; and over twenty
// autoplayed levels with random ad outcomes the wallet gains exactly what the resource
// events report.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <random>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/ParticleSystem.h"
#include "game/hole/PlayerController.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProgressTimeline.h"
#include "game/economy/CurrencyManager.h"
#include "game/finish/FinishSequence.h"
#include "game/rewardscreen/EndScreen.h"
#include "game/rewardscreen/RewardMultiplier.h"
#include "game/services/SaveManager.h"
#include "game/skins/ShopItem.h"
#include "game/skins/ShopManager.h"
#include "game/stars/StarData.h"
#include "game/stars/StarSystemHost.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::LayoutJson;
using testing::ScratchDir;

constexpr const char* kClaim = "Canvas/EndScreen/RewardMultiplier/ClaimButton";
constexpr const char* kDecline = "Canvas/EndScreen/RewardMultiplier/NoThanksButton";

// What the journal's resource events say the wallets gained: coins and gems, sources less sinks.
struct Reported {
    int64_t coins = 0, gems = 0;
    std::vector<std::string> coinIds;  // item ids of the coin sources, in order
};
Reported ReportedGains(GameHarness& h) {
    Reported r;
    for (const std::string& line : h.Journal()) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || j.value("kind", "") != "resource") continue;
        const int sign = j.value("flow", "") == "Source" ? 1 : -1;
        const auto amount = static_cast<int64_t>(j.value("amount", 0.0));
        if (j.value("currency", "") == "Coins") {
            r.coins += sign * amount;
            if (sign > 0) r.coinIds.push_back(j.value("item_id", ""));
        } else if (j.value("currency", "") == "Diamonds") {
            r.gems += sign * amount;
        }
    }
    return r;
}

int64_t SavedCoins() {
    return std::stoll(SaveManager::LoadString("CoinsOwned", "0"));
}

EndScreen* Screen() {
    return FinishSequence::instance ? dynamic_cast<EndScreen*>(FinishSequence::instance->endScreen) : nullptr;
}

bool Shown(World& w, const char* path) {
    GameObject* go = w.Find(path);
    return go && go->activeInHierarchy() && go->transform()->localScale().x > 0.99f;
}

// One runner level to its end screen: bullets under the hole win it, a timer run out with
// a single bullet swallowed loses it.
class EndRun {
public:
    explicit EndRun(bool win, HarnessOptions o = {}) {
        dir.CopyContent({"weapons", "tables", "ui", "BossGiant", "runner", "skins"});
        dir.Write("levelPatterns/Level_0.json", LayoutJson(10, 14, {{0, {0, 9}}}));
        const std::vector<std::pair<int, std::pair<float, float>>> weapons =
            win ? std::vector<std::pair<int, std::pair<float, float>>>{{0, {0, 0}}, {0, {0.15f, 0}}, {0, {-0.15f, 0}},
                                                                     {0, {0, 0.15f}}}
                : std::vector<std::pair<int, std::pair<float, float>>>{{0, {0, 0}}, {5, {4, 8}}, {6, {-4, 8}}};
        for (int i = 1; i <= 3; ++i) dir.Write("levelPatterns/Level_" + std::to_string(i) + ".json", LayoutJson(12, 20, weapons));
        o.contentRoot = dir.Path();
        o.testLevel = 2;
        h = std::make_unique<GameHarness>(o);
        EXPECT_TRUE(h->RunUntil([] { return GameManager::gm && GameManager::gm->canStartGameplay; }, 5));
        EXPECT_TRUE(h->AnswerBossLevelClaim(false));  // the runner, not the boss
        gm = GameManager::gm;
        coinsBefore = gm->coinManager->GetTotalCurrencyOwned();
        h->Tap(0.5f, 0.3f);
        if (!win) {
            EXPECT_TRUE(h->RunUntil([this] { return gm->pc->totalPower > 0; }, 5));
            gm->time = 0;
        }
        EXPECT_TRUE(h->RunUntil([] { return Screen() && Screen()->IsShowing(); }, 90));
        screen = Screen();
    }
    // Until the scene reloads for the next attempt (its end screen is a fresh, closed one);
    // false when the screen never let go.
    bool RunToRestart(double seconds) {
        return h->RunUntil([] { return Screen() && !Screen()->IsShowing() && GameManager::gm; }, seconds);
    }
    ScratchDir dir;
    std::unique_ptr<GameHarness> h;
    GameManager* gm = nullptr;
    EndScreen* screen = nullptr;
    int64_t coinsBefore = 0;
};

TEST(EndScreenScene, TheRetryVariantCreditsThePlainCoinsOnItsOwn) {
    EndRun r(false);
    ASSERT_TRUE(r.screen);
    const int64_t coins = r.screen->bannerValues().coins;
    ASSERT_GT(coins, 0);
    ASSERT_TRUE(r.h->RunUntil([&r] { return r.screen->stage() == "retry" || r.screen->stage() == "done"; }, 2));
    EXPECT_FALSE(r.screen->isWinScreen);
    EXPECT_EQ(r.screen->bannerText->text(), "TRY AGAIN!");
    // No press: the coins fly in and the same level follows.
    EXPECT_FALSE(r.screen->rewardMultiplier->gameObject()->activeInHierarchy());
    ASSERT_TRUE(r.RunToRestart(6));
    EXPECT_EQ(SavedCoins(), r.coinsBefore + coins);
    const Reported rep = ReportedGains(*r.h);
    EXPECT_EQ(rep.coins, coins);
    EXPECT_EQ(rep.coinIds, (std::vector<std::string>{"Basic"}));
    EXPECT_FALSE(r.h->JournalHas("RewardMultiplier"));
    EXPECT_EQ(FinishSequence::instance->confettiFx->particleCount(), 0) << "no confetti for a failed level";
}

TEST(EndScreenScene, TheWinVariantPaysOutInItsOrderWithTheStars) {
    HarnessOptions o;
    o.service.remoteVariables["B_STAR_SYSTEM"] = true;
    o.boot = true;  // the whole-run test settings, which read the served star switch
    EndRun r(true, o);
    ASSERT_TRUE(r.screen);
    EXPECT_TRUE(r.screen->isWinScreen);
    const int earned = StarSystemHost::instance->stars.GetCollectedStars();
    EXPECT_EQ(earned, 3) << "every weapon swallowed";
    // The bar's marks lit as the stars came, one per star.
    ProgressBarStars* bar = r.gm->timeline->starsContainer;
    ASSERT_TRUE(bar && bar->StarsParent()->gameObject()->activeInHierarchy());
    int lit = 0;
    for (Transform* t : bar->Stars()) lit += t->gameObject()->GetComponent<StarData>()->IsActive();
    EXPECT_EQ(lit, earned);

    std::vector<std::string> stages;
    ParticleSystem* confetti = FinishSequence::instance->confettiFx;
    ASSERT_TRUE(confetti);
    int confettiPieces = 0;
    const bool reached = r.h->RunUntil([&] {
        if (stages.empty() || stages.back() != r.screen->stage()) stages.push_back(r.screen->stage());
        confettiPieces = std::max(confettiPieces, confetti->particleCount());
        return r.screen->rewardMultiplier->Started();
    }, 10);
    ASSERT_TRUE(reached);
    EXPECT_GT(confettiPieces, 0) << "the win's confetti bursts in front of the camera";
    const std::vector<std::string> order{"opening", "skin", "stars", "count", "earnings", "multiplier"};
    std::vector<std::string> seen;
    for (const std::string& s : stages)
        if (std::find(order.begin(), order.end(), s) != order.end()) seen.push_back(s);
    EXPECT_EQ(seen, order);
    EXPECT_EQ(r.screen->bannerText->text(), "LEVEL 3\nCOMPLETE!");
    int gold = 0;
    for (StarData* s : r.screen->_stars) gold += s->IsActive();
    EXPECT_EQ(gold, earned);
    char mult[16];
    std::snprintf(mult, sizeof mult, "x%.1f", static_cast<double>(r.screen->bannerValues().multiplier));
    EXPECT_EQ(r.screen->multiplierText->text(), mult);
    EXPECT_EQ(r.screen->levelBonusText->text().rfind("<sprite=0>", 0), 0u);
    // The decline shows only after the controller's no-thanks delay.
    EXPECT_FALSE(Shown(r.h->world(), kDecline));
    r.h->RunSeconds(r.gm->noThanksDelay + 0.4);
    EXPECT_TRUE(Shown(r.h->world(), kDecline));
    EXPECT_TRUE(r.h->JournalHas("\"placement\":\"RewardMultiplier\",\"placement_type\":\"Default\""));
}

// A bonus level opens the win variant without a result: "WELL DONE!", the "BONUS LEVEL" line,
// no stars and no count-up, and still the multiplier over its coins.
TEST(EndScreenScene, ABonusLevelIsWellDoneWithItsLineAndTheMultiplier) {
    ScratchDir dir;
    dir.CopyContent({"weapons", "tables", "ui", "BossGiant", "runner", "skins", "Bonus Level Patterns"});
    HarnessOptions o;
    o.contentRoot = dir.Path();
    o.testLevel = 3;  // the first bonus level
    o.autoplay = true;
    o.service.remoteVariables["B_STAR_SYSTEM"] = true;
    o.boot = true;
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntil([] { return Screen() && Screen()->IsShowing(); }, 120));
    EndScreen* screen = Screen();
    std::vector<std::string> stages;
    ASSERT_TRUE(h.RunUntil([&] {
        if (stages.empty() || stages.back() != screen->stage()) stages.push_back(screen->stage());
        return screen->rewardMultiplier->Started();
    }, 10));
    EXPECT_TRUE(screen->isWinScreen);
    EXPECT_EQ(screen->bannerText->text(), "WELL DONE!");
    EXPECT_EQ(screen->levelBonusText->text(), "BONUS LEVEL");
    EXPECT_FALSE(screen->multiplierText->gameObject()->activeSelf()) << "no count-up";
    EXPECT_EQ(std::count(stages.begin(), stages.end(), "stars"), 0);
    EXPECT_FALSE(screen->_starsHolder->activeSelf());
    EXPECT_EQ(screen->rewardMultiplier->baseCoinsEarned, screen->bannerValues().coins);
    EXPECT_GT(screen->bannerValues().coins, 0);
}

// Each way a rewarded video can end: the coins are paid once and the screen leads on.
TEST(EndScreenScene, TheMultiplierPaysOnceWhateverTheVideoDoes) {
    struct Case {
        const char* name;
        service::AdOutcome outcome;
        bool duplicate, neverCloses, super;
        const char* paidAs;  // the one coin source
    };
    const Case cases[] = {
        {"rewarded twice", service::AdOutcome::Rewarded, true, false, false, "Multiplier"},
        {"rewarded, never closes", service::AdOutcome::Rewarded, false, true, false, "Multiplier"},
        {"super, rewarded", service::AdOutcome::Rewarded, false, false, true, "Multiplier"},
        {"closed early", service::AdOutcome::Skipped, false, false, false, "Basic"},
        {"failed", service::AdOutcome::Failed, true, false, false, "Basic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HarnessOptions o;
        o.service.ad(AdKind::Rewarded).outcome = c.outcome;
        o.service.duplicateRewardedEvent = c.duplicate;
        o.service.adNeverCloses = c.neverCloses;
        // Super on the count's every fifth screen: this one is the fifth, or the sixth.
        o.service.remoteVariables["I_SUPER_COIN_MULTIPLIER_FREQUENCY"] = 5;
        {
            EndRun r(true, o);
            ASSERT_TRUE(r.screen);
            SaveManager::SaveLong(RewardMultiplier::KEY_SUPER_MULTIPLIER_COUNT, c.super ? 5 : 6);
            World& w = r.h->world();
            ASSERT_TRUE(r.h->RunUntil([&w] { return Shown(w, kClaim); }, 10));
            RewardMultiplier* m = r.screen->rewardMultiplier;
            const int64_t base = r.screen->bannerValues().coins;
            EXPECT_EQ(m->isSuperMultiplierActive, c.super);
            r.h->RunSeconds(0.5);  // the hand is on its way
            ASSERT_TRUE(r.h->TapElement(kClaim));
            r.h->Frames(12);
            // No reward: the player takes the plain coins (once the ad has let go).
            if (!m->Paid()) {
                ASSERT_TRUE(r.h->RunUntil([&w] { return Shown(w, kDecline); }, 130));
                ASSERT_TRUE(r.h->TapElement(kDecline));
            }
            ASSERT_TRUE(r.RunToRestart(20)) << "the screen leads on";
            const Reported rep = ReportedGains(*r.h);
            EXPECT_EQ(rep.coinIds, (std::vector<std::string>{c.paidAs}));
            EXPECT_EQ(SavedCoins() - r.coinsBefore, rep.coins);
            if (std::string(c.paidAs) == "Multiplier")
                EXPECT_GE(rep.coins, 2 * base) << "at least the smallest zone";
            else
                EXPECT_EQ(rep.coins, base);
            EXPECT_EQ(rep.gems, c.super ? 1 : 0);
        }
    }
}

TEST(EndScreenScene, ABrokenZoneListPaysXOne) {
    LogCapture log;
    EndRun r(true);
    ASSERT_TRUE(r.screen);
    RewardMultiplier* m = r.screen->rewardMultiplier;
    ASSERT_FALSE(m->Started());
    m->multiplierValues_clockwise = {2, -3};  // too short, and negative
    SaveManager::SaveLong(RewardMultiplier::KEY_SUPER_MULTIPLIER_COUNT, 6);
    World& w = r.h->world();
    ASSERT_TRUE(r.h->RunUntil([&w] { return Shown(w, kClaim); }, 10));
    EXPECT_TRUE(log.Contains("zone list"));
    const int64_t base = r.screen->bannerValues().coins;
    r.h->RunSeconds(0.7);
    ASSERT_TRUE(r.h->TapElement(kClaim));
    ASSERT_TRUE(r.RunToRestart(10));
    const Reported rep = ReportedGains(*r.h);
    EXPECT_EQ(rep.coinIds, (std::vector<std::string>{"Multiplier"}));
    EXPECT_EQ(rep.coins, base) << "every zone pays x1";
    EXPECT_EQ(SavedCoins() - r.coinsBefore, rep.coins);
}

// A play that completes the next plays skin: claim or decline, and a decline pressed while a
// rewarded claim is handing the skin over changes nothing.
TEST(EndScreenScene, ACompletedSkinIsHandedOverOnce) {
    for (const bool claim : {true, false}) {
        SCOPED_TRACE(claim ? "claimed" : "declined");
        EndRun r(true);
        ASSERT_TRUE(r.screen && ShopManager::instance);
        // This play completes the next plays skin: the saved plays are one short (set before
        // the screen reads them, a frame after it opened).
        ShopItem* next = ShopManager::instance->FetchPlaysUnlockableSkin();
        ASSERT_TRUE(next) << "the shipped skins hold one unlocked by plays";
        SaveManager::SaveInt(EndScreen::KEY_UNLOCK_PLAYS, next->data().playsToUnlock - 1);
        World& w = r.h->world();
        const char* skinClaim = "Canvas/EndScreen/ClaimPanel/Popup/ClaimButton";
        const char* skinDecline = "Canvas/EndScreen/ClaimPanel/Popup/NoThanksButton";
        ASSERT_TRUE(r.h->RunUntil([&] { return Shown(w, claim ? skinClaim : skinDecline); }, 6));
        EXPECT_FALSE(r.screen->rewardMultiplier->gameObject()->activeSelf()) << "the multiplier waits";
        ASSERT_TRUE(r.h->TapElement(claim ? skinClaim : skinDecline));
        ASSERT_TRUE(r.h->RunUntil([&] { return r.screen->handOvers() == 1; }, 2));
        // The other button pressed late (the decline was still live after a rewarded claim).
        r.screen->Skin_NoThanksClicked();
        r.screen->Skin_ClaimClicked();
        ASSERT_TRUE(r.h->RunUntil([&] { return r.screen->rewardMultiplier->Started(); }, 10));
        EXPECT_EQ(r.screen->skin, next);
        EXPECT_EQ(r.screen->handOvers(), 1);
        EXPECT_EQ(SaveManager::LoadInt(EndScreen::KEY_UNLOCK_PLAYS, 0), next->data().playsToUnlock);
        const ShopItemData& d = r.screen->skin->data();
        if (claim) {
            EXPECT_TRUE(d.isUnlocked);
            EXPECT_EQ(ShopManager::instance->FetchCurrentSkinIndex(), r.screen->skin->index);
            EXPECT_EQ(d.itemType, ShopItemType::PlaysUnlockable);
        } else {
            EXPECT_FALSE(d.isUnlocked);
            EXPECT_EQ(d.itemType, ShopItemType::CurrencyUnlockable);
            EXPECT_EQ(d.unlockCost, 1);
        }
    }
}

// Twenty levels of autoplay with random ad outcomes (videos watched, closed early, missing,
// rewarded twice): every coin the wallet gained is in a resource event, and no more.
TEST(EndScreenScene, TwentyLevelsPayExactlyWhatTheResourceEventsSay) {
    HarnessOptions o;
    o.autoplay = true;
    o.service.duplicateRewardedEvent = true;
    service::AdConfig& rv = o.service.ad(AdKind::Rewarded);
    rv.duration = 1.5;  // open long enough for the player to finish or close it
    std::mt19937 rng(16);
    for (double at = 30; at < 1500; at += 20 + rng() % 60) rv.fillChanges.push_back({at, rng() % 3 != 0});
    GameHarness h(o);
    const int64_t before = SavedCoins();
    int ends = 0;
    bool showing = false;
    // Twenty end screens, and the reload after the last one.
    while (h.GameTime() < 1500) {
        h.Frame();
        const bool now = Screen() && Screen()->IsShowing();
        if (now && !showing) ++ends;
        showing = now;
        if (ends == 20 && !showing && Screen() && GameManager::gm) break;
        // A player in front of the test ad: watch it through, close it, or let it run out.
        if (auto open = h.service().OpenAd(); open && rng() % 30 == 0) {
            const unsigned pick = rng() % 3;
            if (pick == 0) h.service().FinishAd();
            if (pick == 1) h.service().CloseAd();
        }
    }
    ASSERT_EQ(ends, 20) << "the bot got through every end screen";
    ASSERT_FALSE(showing);
    const Reported rep = ReportedGains(h);
    EXPECT_EQ(SavedCoins() - before, rep.coins);
    std::set<std::string> ids(rep.coinIds.begin(), rep.coinIds.end());
    EXPECT_TRUE(ids.count("Basic")) << "some plain payouts";
    EXPECT_TRUE(ids.count("Multiplier")) << "some multiplied payouts";
}

}  // namespace
}  // namespace sh::game
