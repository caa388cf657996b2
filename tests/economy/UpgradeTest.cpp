/*
 * Checks the upgrade economy from the data tables up to the buttons a player taps. The first tests
 * parse and load level tables with no game world. The fixture tests then wire a button to a wallet
 * and a panel and follow a tap through the click animation into a coin purchase, an ad request or
 * a free step. Level, saved value, face texts and reported events are compared afterwards.
 * Balance, save data and the fake host are shared by all buttons of a test, so the order of
 * setting coins, creating buttons and letting frames pass matters.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "MetaTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Graphic.h"
#include "game/config/ABTest.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/IncrementalUpgrade.h"
#include "game/economy/RVLoadingOverlay.h"
#include "game/economy/UpgradePanel.h"
#include "game/economy/UpgradeSO.h"
#include "game/ui/ButtonAnimator.h"

namespace sh::game {
namespace {

using testing::MetaTest;

// Each row reads cost, sliding-set cost, value, sliding-set value, as the next test shows. Rows
// count from 0 while levels count from 1: a button at level 1 has the value of row 0 (30) and pays
// the price of row 1 (100) to move on. Most expected numbers below come from this table.
UpgradeSO FiveLevels() {
    UpgradeSO so;
    so.upgradeInfo = {{0, 0, 30, 0}, {100, 0, 35, 0}, {200, 150, 40, 0}, {300, 0, 45, 47}, {400, 0, 50, 0}};
    return so;
}

TEST(UpgradeTable, SlidingSetReplacesOnlyNonZeroEntries) {
    UpgradeSO so = FiveLevels();
    EXPECT_EQ(so.GetCost(1, true), 100) << "slide cost 0 keeps the plain cost";
    EXPECT_EQ(so.GetCost(2, true), 150);
    EXPECT_EQ(so.GetCost(2, false), 200);
    EXPECT_EQ(so.GetValue(3, true), 47);
    EXPECT_EQ(so.GetValue(3, false), 45);
}

// Two grades of bad input. Broken JSON, an empty list and an entry that is not an object refuse
// the whole table, with one error each. A single field of the wrong type does not.
TEST(UpgradeTable, BadFilesAreRefusedWithALogLine) {
    UpgradeSO out;
    LogCapture log;
    EXPECT_FALSE(ParseUpgradeSO("{not json", "t", out));
    EXPECT_FALSE(ParseUpgradeSO(R"({"upgradeInfo": []})", "t", out));
    EXPECT_FALSE(ParseUpgradeSO(R"({"upgradeInfo": [{"cost": 1}, 3]})", "t", out));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);

    // The text cost becomes 0 with a log line and the entry keeps its place, so the good second
    // entry stays at index 1. The unusable "count" does not matter either: Count() gives 2, the
    // number of entries read.
    ASSERT_TRUE(ParseUpgradeSO(
        R"({"count": "x", "upgradeInfo": [{"cost": "a", "value": 30}, {"cost": 50, "value": 32}]})", "t",
        out));
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out.upgradeInfo[0].cost, 0);
    EXPECT_EQ(out.upgradeInfo[1].value, 32);
    EXPECT_TRUE(log.Contains("entry 0 has a bad \"cost\""));
}

// A table that parses but would break play (a negative price, a hole wider than the ground,
// a timer of hours) is replaced by the built-in one, with a line naming file, entry and field.
TEST(UpgradeTable, TablesWithValuesPlayCannotUseFallBackToBuiltIn) {
    // One folder per test process: other checkouts' runs share the temporary directory.
    const std::string dir = ::testing::TempDir() + "/upgrade_tables_" + std::to_string(::getpid());
    // An output stream does not create folders, so the one for the tables has to exist before the
    // loop writes into it.
    std::filesystem::create_directories(dir + "/ui");
    Resources::SetRoot(dir);
    const struct {
        UpgradeKind kind;
        const char* entries;
        const char* log;
    } cases[] = {
        {UpgradeKind::Size, R"({"cost": 0, "value": 0.12}, {"cost": 50, "value": 400})", "entry 1 \"value\" = 400"},
        {UpgradeKind::Size, R"({"cost": 0, "value": -0.5})", "entry 0 \"value\" = -0.5"},
        {UpgradeKind::Timer, R"({"cost": -10, "value": 30})", "entry 0 \"cost\" = -10"},
        {UpgradeKind::Timer, R"({"cost": 0, "value": 90000})", "entry 0 \"value\" = 90000"},
        {UpgradeKind::Power, R"({"cost": 0, "value": 5, "slideLevelsValues": -1})", "\"slideLevelsValues\" = -1"},
    };
    for (const auto& c : cases) {
        const std::string path = UpgradeTablePath(c.kind);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before the table is loaded.
        std::ofstream(dir + "/" + path + ".json") << "{\"upgradeInfo\": [" << c.entries << "]}";
        Resources::SetRoot(dir);  // drops the cached file
        LogCapture log;
        const UpgradeSO so = LoadUpgradeTable(c.kind);
        EXPECT_TRUE(log.Contains(c.log)) << c.entries << ": " << log.Text();
        EXPECT_TRUE(log.Contains(path)) << log.Text();
        // The row count tells the two tables apart: the written ones have one or two entries, so
        // matching the default's count means the bad table was dropped whole rather than repaired
        // entry by entry.
        EXPECT_EQ(so.Count(), DefaultUpgradeTable(c.kind).Count()) << c.entries;
    }
    // The resource root outlives this test, so it goes back to the real content before the
    // temporary folder is deleted. Otherwise later loads would look in a folder that is gone.
    Resources::SetRoot(std::string(SINKHOLE_SOURCE_DIR) + "/content");
    std::filesystem::remove_all(dir);
}

// Guards the content files themselves. Zero warnings matters because a rejected table is silently
// replaced in play by the built-in one, and the checks below would then pass on the wrong data.
// Values must rise strictly, or a level would be sold that gives nothing; prices may stay level
// but never drop.
TEST(UpgradeTable, ShippedTablesLoadAndClimb) {
    Resources::SetRoot(std::string(SINKHOLE_SOURCE_DIR) + "/content");
    for (UpgradeKind kind : {UpgradeKind::Timer, UpgradeKind::Size, UpgradeKind::Power}) {
        LogCapture log;
        UpgradeSO so = LoadUpgradeTable(kind);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << UpgradeTablePath(kind);
        ASSERT_GE(so.Count(), 10);
        for (int i = 1; i < so.Count(); ++i) {
            EXPECT_GT(so.GetValue(i, false), so.GetValue(i - 1, false)) << UpgradeTablePath(kind) << " " << i;
            EXPECT_GE(so.GetCost(i, false), so.GetCost(i - 1, false)) << UpgradeTablePath(kind) << " " << i;
        }
    }
    EXPECT_EQ(LoadUpgradeTable(UpgradeKind::Timer).GetValue(0, false), 30)
        << "the level timer starts at 30 s";
    EXPECT_NEAR(LoadUpgradeTable(UpgradeKind::Size).GetValue(0, false), 0.12f, 1e-6)
        << "first hole size stage";
}

// Holds one wallet and one panel per test; the buttons are added by the tests. Without a SetCoins
// call the wallet cannot pay the first price of 100, which several ad tests rely on to get the ad
// offer.
class UpgradeTest : public MetaTest {
protected:
    UpgradeTest() {
        GameObject* walletGo = world.Create("Coins");
        wallet = walletGo->AddComponent<CurrencyManager>();
        panelGo = Element("UpgradePanel", canvas());
        panel = panelGo->AddComponent<UpgradePanel>();
    }
    // A button like the builder makes, with its faces and texts.
    IncrementalUpgrade* MakeUpgrade(const std::string& name, UpgradeSO table, int savedLevel = 0) {
        // The level has to be saved before the component exists, because the button reads it when
        // it starts. 0 means nothing is written, which leaves a level the test saved itself in
        // place.
        if (savedLevel != 0) SaveManager::SaveInt("Upgrade_" + name, savedLevel);
        GameObject* go = Element(name + "UpgradeButton", panelGo->transform());
        // The object stays inactive until all fields are set, so the components start with their
        // texts, key, table and wallet in place. Activating it earlier would start the button half
        // wired.
        go->SetActive(false);
        go->AddComponent<Button>();
        auto* anim = go->AddComponent<ButtonAnimator>();
        auto* u = go->AddComponent<IncrementalUpgrade>();
        auto text = [&](const char* n) { return Element(n, go->transform())->AddComponent<Text>(); };
        u->headerText = text("Header");
        u->upgradeCostText = text("Price");
        u->upgradeValueText = text("Gain");
        u->upgradeLevelText = text("Level");
        u->adText = Element("AdFace", go->transform());
        u->adText->SetActive(false);
        u->rvLoadingOverlay = u->adText->AddComponent<RVLoadingOverlay>();
        u->rvLoadingOverlay->_loadingOverlay = Element("Spinner", u->adText->transform());
        u->_greyOverlay = Element("Grey", go->transform());
        Element("Dim", u->_greyOverlay->transform())->AddComponent<Image>();
        u->buttonAnimator = anim;
        u->headerTextPrefix = name == "Timer" ? "TIMER " : name == "Size" ? "SIZE " : "POWER ";
        u->isSizeUpgrade = name == "Size";
        u->isPowerUpgrade = name == "Power";
        // The save key doubles as the ad placement and suggestion name ("Upgrade_Size"), while the
        // plain name below is the item id in the spending report ("Timer").
        u->KEY_UPGRADE_LEVEL = "Upgrade_" + name;
        u->upgradeName = name;
        u->data = std::move(table);
        u->coinWallet = wallet;
        u->panel = panel;
        // The upgrade is run by the animator's click event, not by the Button directly. A click
        // can therefore be swallowed while the button is grey.
        anim->_onClickEvents.AddListener([u] { u->UpgradeClicked(); });
        u->upgradeCallback.AddListener([this] { ++gains; });
        go->SetActive(true);
        Frames(1);
        return u;
    }
    // The wallet takes changes, not totals, so the difference is sent: going from 150 to 1000
    // passes +850. The change goes to the balance alone and leaves this level's earnings
    // untouched, which the purchase test depends on.
    void SetCoins(int64_t coins) {
        wallet->UpdateCurrency(coins - wallet->GetTotalCurrencyOwned(), true, false, true);
    }
    // Clicks the way a player does, through the Button, then lets 0.2 s pass so the animator can
    // deliver its click event before the test looks at the result.
    void Tap(IncrementalUpgrade* u) {
        u->gameObject()->GetComponent<Button>()->Click();
        Seconds(0.2);
    }
    // Creates the settings object only for tests that need other values than the defaults. The
    // fields are changed after creation, so a test sets them before the button reaches the
    // behaviour they control.
    ABTest* Settings() {
        GameObject* go = world.Create("ABTest");
        return go->AddComponent<ABTest>();
    }

    CurrencyManager* wallet = nullptr;
    GameObject* panelGo = nullptr;
    UpgradePanel* panel = nullptr;
    int gains = 0;
};

// At level 1 the gain is a difference, 35 - 30 = 5 seconds. At level 5 there is no next row to
// subtract from or to price, so the button shows the full value, 50, and a word in place of the
// price.
TEST_F(UpgradeTest, FreshAndMaxedButtonsShowTheirTexts) {
    SetCoins(1000);
    IncrementalUpgrade* fresh = MakeUpgrade("Timer", FiveLevels());
    EXPECT_EQ(fresh->GetLevel(), 1);
    EXPECT_EQ(fresh->headerText->text(), "TIMER 1");
    EXPECT_EQ(fresh->upgradeLevelText->text(), "LVL 1");
    EXPECT_EQ(fresh->upgradeCostText->text(), "<sprite=0>100");
    EXPECT_EQ(fresh->upgradeValueText->text(), "+5s");
    EXPECT_TRUE(fresh->IsClickable());
    EXPECT_FALSE(fresh->_greyOverlay->activeSelf());
    EXPECT_EQ(fresh->GetValue(), 30);

    IncrementalUpgrade* maxed = MakeUpgrade("Power", FiveLevels(), 5);
    EXPECT_TRUE(maxed->IsMaxLevel());
    EXPECT_EQ(maxed->upgradeCostText->text(), "MAX");
    EXPECT_EQ(maxed->upgradeValueText->text(), "50");
    EXPECT_FALSE(maxed->IsClickable());
    EXPECT_TRUE(maxed->_greyOverlay->activeSelf());
    // Calls the handler directly, past the grey button and its animator, to show that the upgrade
    // itself also refuses to go beyond the table.
    maxed->UpgradeClicked();
    EXPECT_EQ(maxed->GetLevel(), 5) << "a click at the top does nothing";
}

// The level line and the top price come from the language ("Lvl" with its count, "Max").
TEST_F(UpgradeTest, LevelAndMaxTextsInThePlayersLanguage) {
    host.words = {{"Lvl", "NIV. {0}"}, {"Max", "MAXI"}};
    SetCoins(1000);
    IncrementalUpgrade* fresh = MakeUpgrade("Timer", FiveLevels(), 2);
    EXPECT_EQ(fresh->upgradeLevelText->text(), "NIV. 2");
    IncrementalUpgrade* maxed = MakeUpgrade("Power", FiveLevels(), 5);
    EXPECT_EQ(maxed->upgradeLevelText->text(), "NIV. 5");
    EXPECT_EQ(maxed->upgradeCostText->text(), "MAXI");
    // Replacing the map also removes "Max", so this checks both fallbacks at once: a text without
    // its {0} would lose the level number, and a missing word has no translation to show.
    host.words = {{"Lvl", "LEVEL"}};  // a translation without its count keeps the English form
    maxed->InitUpgrade();
    EXPECT_EQ(maxed->upgradeLevelText->text(), "LVL 5");
    EXPECT_EQ(maxed->upgradeCostText->text(), "MAX");
}

// The number is scaled per kind. A size step of 0.126 - 0.12 = 0.006 is shown as 0.6, a
// hundredfold, while power shows its plain difference with a percent sign. When the timer stands
// for fuel, the header prefix changes and the seconds sign goes.
TEST_F(UpgradeTest, GainTextsPerKind) {
    SetCoins(1000);
    UpgradeSO size;
    size.upgradeInfo = {{0, 0, 0.12f, 0}, {50, 0, 0.126f, 0}};
    UpgradeSO power;
    power.upgradeInfo = {{0, 0, 0, 0}, {50, 0, 5, 0}};
    EXPECT_EQ(MakeUpgrade("Size", size)->upgradeValueText->text(), "+0.6");
    EXPECT_EQ(MakeUpgrade("Power", power)->upgradeValueText->text(), "+5%");
    host.fuel = true;
    IncrementalUpgrade* fuel = MakeUpgrade("Timer", FiveLevels());
    fuel->alternateHeaderTextPrefix = "FUEL ";
    // The button was already drawn while it was being made, before the alternate prefix was set,
    // so it has to be drawn again.
    fuel->UpdateVisuals();
    EXPECT_EQ(fuel->headerText->text(), "FUEL 1");
    EXPECT_EQ(fuel->upgradeValueText->text(), "+5");
}

// The balance equals the price, which is the edge where a purchase must still go through and leave
// exactly 0. The next price shown, 200, comes from row 2, so the button has redrawn for its new
// level.
TEST_F(UpgradeTest, ExactPriceBuysAndReports) {
    SetCoins(100);
    IncrementalUpgrade* u = MakeUpgrade("Timer", FiveLevels());
    Tap(u);
    EXPECT_EQ(u->GetLevel(), 2);
    EXPECT_EQ(wallet->GetTotalCurrencyOwned(), 0);
    EXPECT_EQ(SaveManager::LoadInt("Upgrade_Timer", 0), 2);
    EXPECT_EQ(gains, 1);
    ASSERT_EQ(service.resources.size(), 1u);
    EXPECT_EQ(service.resources[0].flow, ResourceFlow::Sink);
    EXPECT_EQ(service.resources[0].currency, "Coins");
    EXPECT_EQ(service.resources[0].amount, 100);
    EXPECT_EQ(service.resources[0].itemType, "Upgrade");
    EXPECT_EQ(service.resources[0].itemId, "Timer");
    EXPECT_EQ(u->upgradeCostText->text(), "<sprite=0>200");
    EXPECT_EQ(wallet->GetCurrentLevelEarnings(), 0) << "spending is balance only";
}

// One coin short of the price. Follows the whole ad route: grey button, ad face, request to the
// host, payout, one level gained with the 99 coins untouched.
TEST_F(UpgradeTest, UnaffordableTurnsIntoTheAdUpgradeThroughTheGateway) {
    SetCoins(99);
    IncrementalUpgrade* u = MakeUpgrade("Size", FiveLevels());
    EXPECT_TRUE(u->isRvUpgrade);
    EXPECT_FALSE(u->IsClickable()) << "until the ad face shows";
    Tap(u);
    EXPECT_TRUE(host.shownPlacements.empty()) << "a grey button only rocks";

    Frames(2);  // upgrade_rv_delay is 0 by default
    EXPECT_TRUE(u->rvShown);
    EXPECT_TRUE(u->adText->activeSelf());
    EXPECT_FALSE(u->upgradeCostText->gameObject()->activeSelf());
    EXPECT_TRUE(u->IsClickable());
    ASSERT_EQ(service.suggested.size(), 1u);
    EXPECT_EQ(service.suggested[0], "Upgrade_Size");
    u->UpdateVisuals();
    Frames(2);
    EXPECT_EQ(service.suggested.size(), 1u) << "suggested once per button";

    Tap(u);
    ASSERT_EQ(host.shownPlacements.size(), 1u);
    EXPECT_EQ(host.shownPlacements[0], "Upgrade_Size");
    EXPECT_EQ(u->GetLevel(), 1) << "nothing is granted before the ad pays";
    host.PayAd();
    EXPECT_EQ(u->GetLevel(), 2);
    EXPECT_EQ(wallet->GetTotalCurrencyOwned(), 99) << "the ad upgrade costs nothing";
    EXPECT_TRUE(panel->rvUpgradeUsed);
    EXPECT_EQ(gains, 1);
    // The first payout used up the pending reward, so a second one finds nothing to grant.
    host.PayAd();
    EXPECT_EQ(u->GetLevel(), 2) << "one payout, one level";
}

// Two payouts starting one step below the top. The second has to stop at 5, and the field, the
// getter and the save must agree, or a later load would start outside the table.
TEST_F(UpgradeTest, AdUpgradeEndsAtTheTopLevel) {
    IncrementalUpgrade* u = MakeUpgrade("Timer", FiveLevels(), 4);
    u->UpgradeRVCallback();
    u->UpgradeRVCallback();
    EXPECT_EQ(u->GetLevel(), 5);
    EXPECT_EQ(u->upgradeLevel, 5);
    EXPECT_EQ(SaveManager::LoadInt("Upgrade_Timer", 0), 5);
}

TEST_F(UpgradeTest, NoSuggestionOnTheTutorialLevel) {
    host.tutorial = true;
    MakeUpgrade("Timer", FiveLevels());
    Frames(3);
    EXPECT_TRUE(service.suggested.empty());
}

// The limit belongs to the panel, not to a button: after the timer's ad pays, the size button
// loses its offer too. Both are put in the panel's slots so that it can reach them. "MAX" here
// means nothing left to buy, since both are far below level 5.
TEST_F(UpgradeTest, OneAdUpgradePerAttempt) {
    ABTest* settings = Settings();
    settings->upgrade_rv_once_per_attempt = true;
    IncrementalUpgrade* timer = MakeUpgrade("Timer", FiveLevels());
    IncrementalUpgrade* size = MakeUpgrade("Size", FiveLevels());
    panel->timerUpgrade = timer;
    panel->sizeUpgrade = size;
    Frames(2);
    Tap(timer);
    host.PayAd();
    EXPECT_EQ(timer->GetLevel(), 2);
    Frames(2);
    for (IncrementalUpgrade* u : {timer, size}) {
        EXPECT_EQ(u->upgradeCostText->text(), "MAX") << u->upgradeName;
        EXPECT_FALSE(u->IsClickable()) << u->upgradeName;
        EXPECT_FALSE(u->rvShown) << u->upgradeName;
    }
    Tap(size);
    EXPECT_EQ(host.shownPlacements.size(), 1u) << "no second ad this attempt";

    SetCoins(1000);
    EXPECT_EQ(size->upgradeCostText->text(), "<sprite=0>100") << "coins still buy";
    EXPECT_TRUE(size->IsClickable());
}

// Samples on both sides of the 1 s delay, at about 0.5 s and 1.1 s. In between the button is grey
// and offers neither price nor ad.
TEST_F(UpgradeTest, RvDelayHoldsTheAdFace) {
    ABTest* settings = Settings();
    settings->upgrade_rv_delay = 1.0f;
    IncrementalUpgrade* u = MakeUpgrade("Timer", FiveLevels());
    Seconds(0.5);
    EXPECT_FALSE(u->rvShown);
    EXPECT_TRUE(u->_greyOverlay->activeSelf());
    Seconds(0.6);
    EXPECT_TRUE(u->rvShown);
    EXPECT_FALSE(u->_greyOverlay->activeSelf());
}

TEST_F(UpgradeTest, GainingCoinsBringsBackThePrice) {
    IncrementalUpgrade* u = MakeUpgrade("Power", FiveLevels());
    // The panel must know the button before the balance changes. The other tests that expect a
    // price to return after SetCoins fill the slot first as well.
    panel->powerUpgrade = u;
    Frames(2);
    ASSERT_TRUE(u->rvShown);
    SetCoins(150);
    // No frame runs between the change of balance and these checks, so the face has to switch
    // within the wallet update itself.
    EXPECT_FALSE(u->rvShown);
    EXPECT_FALSE(u->adText->activeSelf());
    EXPECT_EQ(u->upgradeCostText->text(), "<sprite=0>100");
    EXPECT_TRUE(u->IsClickable());
}

// The ad face's spinner follows the controller's availability live, and never shows over
// the price face, whatever the availability.
TEST_F(UpgradeTest, SpinnerShowsOnTheAdFaceOnlyWhileNoAdIsReady) {
    host.adReady = false;
    IncrementalUpgrade* u = MakeUpgrade("Timer", FiveLevels());
    panel->timerUpgrade = u;
    GameObject* spinner = u->rvLoadingOverlay->_loadingOverlay;
    Frames(2);
    ASSERT_TRUE(u->rvShown);
    EXPECT_TRUE(spinner->activeInHierarchy()) << "ad face up, no ad loaded";
    host.SetAdReady(true);
    EXPECT_FALSE(spinner->activeInHierarchy()) << "an ad arrived";
    host.SetAdReady(false);
    EXPECT_TRUE(spinner->activeInHierarchy()) << "the fill went again";

    SetCoins(150);  // the price face comes back
    ASSERT_FALSE(u->rvShown);
    EXPECT_FALSE(spinner->activeInHierarchy());
    host.SetAdReady(true);
    host.SetAdReady(false);
    // Asks for the spinner's own flag. Its parent, the ad face, is hidden here, so
    // activeInHierarchy would be false even if the change of availability had switched the spinner
    // on, and it would pop up with the next ad face.
    EXPECT_FALSE(spinner->activeSelf()) << "no spinner while the price is offered";
}

// SetValue takes a level despite its name: 9 is cut to 5, the number of rows. GetLevelValue takes
// a row counted from 0, so 2 gives 40, the value of level 3.
TEST_F(UpgradeTest, ResetAndSetValue) {
    IncrementalUpgrade* u = MakeUpgrade("Size", FiveLevels(), 3);
    host.custom = true;
    u->ResetUpgrade();
    EXPECT_EQ(u->GetLevel(), 3) << "a replay from the level menu keeps the level";
    host.custom = false;
    u->ResetUpgrade();
    EXPECT_EQ(u->GetLevel(), 1);
    EXPECT_EQ(SaveManager::LoadInt("Upgrade_Size", 0), 1);
    u->SetValue(9);
    EXPECT_EQ(u->GetLevel(), 5) << "clamped to the table";
    EXPECT_EQ(u->GetLevelValue(2), 40);
    EXPECT_EQ(u->GetMaxValue(), 50);

    Settings()->slideLevels = true;
    u->SetValue(3);
    u->ResetUpgrade();
    EXPECT_EQ(u->GetLevel(), 3) << "the sliding level set keeps upgrades";
}

TEST_F(UpgradeTest, BadSavedLevelFallsBackToOne) {
    SaveManager::SaveInt("Upgrade_Timer", -3);
    // The capture has to be open before the button is made, since the saved level is read and
    // reported during its start.
    LogCapture log;
    IncrementalUpgrade* u = MakeUpgrade("Timer", FiveLevels());
    EXPECT_EQ(u->GetLevel(), 1);
    EXPECT_TRUE(log.Contains("below 1"));
}

// With 0 coins the step is still clickable, and it must leave no trace in the spending reports or
// the ad requests. The flag clears itself after one tap, so the next level has its normal price
// again.
TEST_F(UpgradeTest, FreeOnboardingStepCostsNothing) {
    SetCoins(0);
    IncrementalUpgrade* u = MakeUpgrade("Timer", FiveLevels());
    int freeSteps = 0;
    u->onFreeStepTaken.AddListener([&] { ++freeSteps; });
    u->InitForOnboarding(true);
    EXPECT_EQ(u->upgradeCostText->text(), "FREE");
    EXPECT_TRUE(u->IsClickable());
    Tap(u);
    EXPECT_EQ(u->GetLevel(), 2);
    EXPECT_EQ(freeSteps, 1);
    EXPECT_TRUE(service.resources.empty());
    EXPECT_TRUE(host.shownPlacements.empty());
    EXPECT_FALSE(u->isOnboarding);
}

// Level 3 reads row 2, hence 40 seconds. The power slot is left empty on purpose: the panel then
// answers with the first value of the built-in table instead of following a null button.
TEST_F(UpgradeTest, PanelFeedsTheStats) {
    IncrementalUpgrade* timer = MakeUpgrade("Timer", FiveLevels(), 3);
    panel->timerUpgrade = timer;
    EXPECT_EQ(panel->TimerSeconds(), 40);
    EXPECT_EQ(panel->PowerModifier(), DefaultUpgradeTable(UpgradeKind::Power).GetValue(0, false));
}

}  // namespace
}  // namespace sh::game
