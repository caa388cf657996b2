/*
 * Checks how coins reach the wallet, the save and the counter on screen. An amount is split over
 * flying icons, each credits its share as it lands, and the wallet tracks what is still in the air
 * until then. Two separate totals run through the tests, the saved balance and this level's
 * earnings, and a change can go to either or both. Flights take time, so the tests compare the
 * state right after the spawn with the state after waiting.
 */
#include <limits>

#include "MetaTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/visual/CameraComponent.h"
#include "game/economy/CurrencyFormat.h"
#include "game/economy/CurrencyManager.h"
#include "game/ui/FlyToUi.h"

namespace sh::game {
namespace {

using testing::MetaTest;

// There are never more icons than coins, and each carries the whole-number share, with the
// remainder on the last: 250 over 20 gives 19 times 12 = 228, and the last carries 22. A limit of
// 0 still gives one icon with the full amount. The sum check makes sure no coin is lost in the
// rounding.
TEST(FlightShares, SplitsAmountOverIcons) {
    struct Case {
        int64_t value;
        int max;
        size_t icons;
        int64_t each, last;
    };
    for (const Case& c : {Case{250, 20, 20, 12, 22}, Case{7, 20, 7, 1, 1}, Case{20, 20, 20, 1, 1},
                          Case{21, 20, 20, 1, 2}, Case{1, 20, 1, 1, 1}, Case{5, 0, 1, 5, 5}}) {
        std::vector<int64_t> s = CurrencyManager::FlightShares(c.value, c.max);
        ASSERT_EQ(s.size(), c.icons) << c.value;
        EXPECT_EQ(s.front(), c.each) << c.value;
        EXPECT_EQ(s.back(), c.last) << c.value;
        int64_t sum = 0;
        for (int64_t v : s) sum += v;
        EXPECT_EQ(sum, c.value);
    }
    EXPECT_TRUE(CurrencyManager::FlightShares(0, 20).empty());
    EXPECT_TRUE(CurrencyManager::FlightShares(-3, 20).empty());
}

class WalletTest : public MetaTest {
protected:
    // A coin wallet with a counter, an icon, a landing target and a flying-icon template
    // whose flights all take `flight` seconds (no randomness in arrival time).
    CurrencyManager* MakeWallet(int64_t defaultValue = 0, float flight = 0.3f) {
        GameObject* counter = Element("CoinCounter", canvas(), {300, 800}, {240, 80});
        GameObject* text = Element("Text", counter->transform());
        counterText = text->AddComponent<Text>();
        GameObject* icon = Element("Icon", counter->transform(), {-100, 0}, {64, 64});
        flyParent = Element("Flights", canvas(), {0, 0}, {1080, 1920});

        GameObject* holder = world.Create("Templates");
        // The inactive holder keeps the template from flying off by itself while its settings
        // remain ready to be copied.
        holder->SetActive(false);
        GameObject* tpl = Element("Coin2D", holder->transform(), {0, 0}, {48, 48});
        tpl->AddComponent<Image>();
        auto* mover = tpl->AddComponent<Move2DObjectToUI>();
        // A flight has a burst and a travel part, each given half the time. Equal minimum and
        // maximum take the randomness out, so the icons of one spawn land together.
        mover->_burstSpeedMin = mover->_burstSpeedMax = flight / 2;
        mover->SetSpeed(flight / 2);

        GameObject* go = world.Create("CoinManager");
        // The wallet reads its saved balance and draws its counter at start, so the fields are set
        // while the object is still inactive.
        go->SetActive(false);
        auto* w = go->AddComponent<CurrencyManager>();
        w->_defaultValue = defaultValue;
        w->_currencyText = counterText;
        w->_currencyIcon = icon->transform();
        w->_currencyTarget = icon->GetComponent<RectTransform>();
        w->_currency2DTemplate = tpl;
        w->_2DObjectParent = flyParent->transform();
        go->SetActive(true);
        Frames(1);
        return w;
    }
    Text* counterText = nullptr;
    GameObject* flyParent = nullptr;
};

TEST_F(WalletTest, FlightCreditsShareByShareAndSaves) {
    CurrencyManager* w = MakeWallet(100);
    w->SpawnCoins2D({0, 0, 0}, 250);
    EXPECT_EQ(flyParent->transform()->childCount(), 20);
    EXPECT_EQ(w->GetTotalCurrencyOwned(), 100) << "nothing is credited before the icons land";
    EXPECT_EQ(w->InFlight(), 250);

    Seconds(1.5);
    EXPECT_EQ(w->GetTotalCurrencyOwned(), 350);
    EXPECT_EQ(w->GetCurrentLevelEarnings(), 250);
    EXPECT_EQ(w->InFlight(), 0);
    EXPECT_EQ(SaveManager::LoadString("CoinsOwned", ""), "350");
    EXPECT_EQ(flyParent->transform()->childCount(), 0) << "landed icons are destroyed";
    EXPECT_EQ(counterText->text(), "350");
    EXPECT_EQ(host.haptics, 1) << "twenty landings in one frame play one haptic";

    w->SpawnCoins2D({0, 0, 0}, 7);
    EXPECT_EQ(flyParent->transform()->childCount(), 7);
    Seconds(1);
    EXPECT_EQ(w->GetTotalCurrencyOwned(), 357);
    EXPECT_EQ(host.haptics, 2);

    // An amount of 0 has no shares, so no icon may appear that would land with nothing to credit.
    w->SpawnCoins2D({0, 0, 0}, 0);
    EXPECT_EQ(flyParent->transform()->childCount(), 0);
    EXPECT_EQ(w->GetTotalCurrencyOwned(), 357);
}

// World coins: every icon leaves in turn from the world point and lands over the counter;
// a paying flight credits the balance, a counting one only this level's earnings.
TEST_F(WalletTest, WorldFlightPaysOrCountsAsItLands) {
    // The flight ends over a counter on the canvas, so the icons need a main camera to relate the
    // world point to the screen.
    GameObject* camObject = world.Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform()->SetPosition({0, 9, -7});
    camObject->transform()->SetRotation(Quat::Euler(55, 0, 0));
    camObject->AddComponent<CameraComponent>();
    CurrencyManager* w = MakeWallet(100);
    GameObject* holder = world.Create("WorldTemplates");
    holder->SetActive(false);
    GameObject* coin = world.Create("Coin3D", holder->transform());
    auto* mover = coin->AddComponent<Move3DObjectToUI>();
    mover->_speed = 20;
    mover->_targetDepth = 6;
    w->_currency3DTemplate = coin;
    // The twentieth icon leaves after 19 * 0.05 = 0.95 s, which leaves about two seconds of the
    // wait below for its flight.
    w->flight3DStagger = 0.05f;

    // Leaves out inactive objects, or the template under its switched-off holder would be counted
    // as a twenty-first icon.
    auto icons = [this] { return world.FindObjectsOfType<Move3DObjectToUI>(false).size(); };
    w->SpawnCoins3D({1, 0, 2}, 250);
    EXPECT_EQ(icons(), 20u);
    EXPECT_EQ(w->InFlight(), 250);
    Seconds(3);
    EXPECT_EQ(icons(), 0u) << "landed icons are destroyed";
    EXPECT_EQ(w->GetTotalCurrencyOwned(), 350);
    EXPECT_EQ(w->GetCurrentLevelEarnings(), 250);
    EXPECT_EQ(w->CountedByFlights(), 0);

    // The last argument turns payment off. The earnings still rise as the icons land, 250 + 30 =
    // 280, while balance and save stay at 350.
    w->SpawnCoins3D({1, 0, 2}, 30, false);
    EXPECT_EQ(w->CountedByFlights(), 30) << "known at once, before the icons land";
    EXPECT_EQ(w->InFlight(), 30);
    Seconds(3);
    EXPECT_EQ(w->InFlight(), 0);
    EXPECT_EQ(w->GetTotalCurrencyOwned(), 350) << "counted, not paid";
    EXPECT_EQ(w->GetCurrentLevelEarnings(), 280);
    EXPECT_EQ(SaveManager::LoadString("CoinsOwned", ""), "350");
}

// The counter lags behind the balance on a gain, so ShownValue lies between 1000 and 4100 after
// three frames. A loss skips the count, and the text is right without a frame passing.
TEST_F(WalletTest, CounterCountsUpToTheBalance) {
    CurrencyManager* w = MakeWallet(1000);
    EXPECT_EQ(counterText->text(), "1K");
    w->UpdateCurrency(3100, true, false, false);
    Frames(3);
    EXPECT_GT(w->ShownValue(), 1000);
    EXPECT_LT(w->ShownValue(), 4100) << "a gain counts up rather than jumping";
    Seconds(0.5);
    EXPECT_EQ(counterText->text(), "4.1K");
    w->UpdateCurrency(-600, true, false, false);
    EXPECT_EQ(counterText->text(), "3.5K") << "spending shows at once";
}

// The first flag sends a change to the balance, the second to this level's earnings. Purchases use
// just the first, so they do not lower what the level has earned.
TEST_F(WalletTest, SpendingAndLevelEarnings) {
    CurrencyManager* w = MakeWallet(50);
    w->UpdateCurrency(40, false, true, false);
    EXPECT_EQ(w->GetTotalCurrencyOwned(), 50) << "counted, not credited";
    EXPECT_EQ(w->GetCurrentLevelEarnings(), 40);
    w->UpdateCurrency(-30, true, false, false);
    EXPECT_EQ(w->GetTotalCurrencyOwned(), 20);
    EXPECT_EQ(SaveManager::LoadString("CoinsOwned", ""), "20");
    // Overspending is the callers' check, not the wallet's.
    w->UpdateCurrency(-25, true, false, false);
    EXPECT_EQ(w->GetTotalCurrencyOwned(), -5);
}

// Starts one below the largest 64-bit value and adds 10. Signed overflow is undefined in C++, so
// the wallet has to stop at the limit before adding past it.
TEST_F(WalletTest, BalanceSaturatesInsteadOfWrapping) {
    SaveManager::SaveString("CoinsOwned", std::to_string(std::numeric_limits<int64_t>::max() - 1));
    CurrencyManager* w = MakeWallet();
    w->UpdateCurrency(10, true, true, false);
    EXPECT_EQ(w->GetTotalCurrencyOwned(), std::numeric_limits<int64_t>::max());
}

// The saved text must be a whole number from start to end: "12abc" is not taken as 12, nor "1.5"
// as 1, and twenty digits do not fit into 64 bits. Each falls back to the default of 75 with a
// warning, while a negative balance is valid and kept.
TEST_F(WalletTest, SavedBalanceThatIsNotANumberFallsBack) {
    struct Case {
        const char* saved;
        int64_t expected;
        bool warns;
    };
    for (const Case& c :
         {Case{"123", 123, false}, Case{"-40", -40, false}, Case{"12abc", 75, true}, Case{"", 75, true},
          Case{"1.5", 75, true}, Case{"99999999999999999999", 75, true}}) {
        save.Fresh();
        SaveManager::SaveString("GemsOwned", c.saved);
        LogCapture log;
        GameObject* go = world.Create("Gems");
        go->SetActive(false);
        auto* w = go->AddComponent<CurrencyManager>();
        w->KEY_CURRENCY_OWNED = "GemsOwned";
        w->_defaultValue = 75;
        go->SetActive(true);
        EXPECT_EQ(w->GetTotalCurrencyOwned(), c.expected) << '"' << c.saved << '"';
        EXPECT_EQ(log.Contains("not a whole number"), c.warns) << '"' << c.saved << '"';
        // Removed at once rather than at the end of the frame, so this wallet is gone before the
        // next case clears and rewrites the save.
        world.DestroyImmediate(go);
    }
    save.Fresh();
    CurrencyManager* fresh = MakeWallet(75);
    EXPECT_EQ(fresh->GetTotalCurrencyOwned(), 75) << "nothing saved: the default";
}

// The flight takes a full second and the wallet goes after 0.2 s, with no icon landed. Its
// teardown has to credit the 90 still in the air and save 10 + 90 = 100. The wallet pointer is
// dead by then, so the save is read instead.
TEST_F(WalletTest, CoinsStillFlyingWhenTheSceneGoesAreKept) {
    CurrencyManager* w = MakeWallet(10, 1.0f);
    w->SpawnCoins2D({0, 0, 0}, 90);
    Seconds(0.2);
    world.DestroyImmediate(w->gameObject());
    EXPECT_EQ(SaveManager::LoadString("CoinsOwned", ""), "100");
}

// With no icon to copy there is no landing to credit the coins, so the whole amount is paid within
// the call and the gap in the setup is logged.
TEST_F(WalletTest, MissingTemplateCreditsAtOnce) {
    CurrencyManager* w = MakeWallet(0);
    w->_currency2DTemplate = nullptr;
    LogCapture log;
    w->SpawnCoins2D({0, 0, 0}, 30);
    EXPECT_EQ(w->GetTotalCurrencyOwned(), 30);
    EXPECT_TRUE(log.Contains("no icon template"));
}

}  // namespace
}  // namespace sh::game
