/*
 * Builds the game's menu screens without a renderer and plays them through simulated taps. The
 * fixture loads the UI art, resets the input and UI state and hooks pointer handling into the
 * frame loop, so a tap takes effect only when frames run. The tests then follow a tap to its
 * results: the level bought, the wallet balance, the saved value and the ad placement requested.
 * Ad rewards are paid by hand through the host, which lets a test look at the state between
 * showing an ad and its payout.
 */
#include <algorithm>

#include "MetaTestSupport.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/core/LevelProgressBar.h"
#include "game/core/LevelProgressTimeline.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/CurrencyRVPopup.h"
#include "game/economy/IncrementalUpgrade.h"
#include "game/economy/UpgradePanel.h"
#include "game/scenes/MetaBuilders.h"
#include "game/ui/UiArt.h"

namespace sh::game {
namespace {

using testing::MetaTest;

const std::string kContent = std::string(SINKHOLE_SOURCE_DIR) + "/content";

// Covers the sprite lookup, the inline icon tags such as "<sprite=4>", and the clean-up after a
// failed load.
TEST(UiArtTest, LoadsHeadlessAndRegistersInlineIcons) {
    Resources::SetRoot(kContent);
    ASSERT_TRUE(UiArt::Load(nullptr));
    SpriteRef coin = UiArt::Get("coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->size.x, 128);
    EXPECT_FALSE(coin->texture.Valid()) << "no renderer, no texture";
    // The icon index in a text tag must lead to the same sprite object as the name does: 0 is the
    // coin and 1 is the gem.
    EXPECT_EQ(SpriteSheet::Default().Get(0), coin);
    EXPECT_EQ(SpriteSheet::Default().Get(1)->name, "gem");
    EXPECT_EQ(UiArt::Tag("power"), "<sprite=4>");
    EXPECT_EQ(UiArt::Get("button_green")->border.x, 44);
    // A right edge below 1 means that the gem covers only part of its texture.
    EXPECT_LT(UiArt::Get("gem")->uvMax.x, 1.0f);
    EXPECT_EQ(UiArt::Get("nothing"), nullptr);
    EXPECT_EQ(UiArt::Tag("button_green"), "") << "skins are not inline icons";
    SpriteRef sheet = UiArt::LoadImage("ui/icons.png");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->size.x, 1024);

    LogCapture log;
    // Loading from a missing folder must fail and also empty the icon sheet filled by the first
    // load.
    Resources::SetRoot("/nonexistent-content");
    EXPECT_FALSE(UiArt::Load(nullptr));
    EXPECT_TRUE(log.Contains("ui/sprites"));
    EXPECT_EQ(SpriteSheet::Default().Get(0), nullptr) << "stale icons are not left behind";
    // The content root is shared by the whole process, so it is put back for the tests that
    // follow.
    Resources::SetRoot(kContent);
}

class BuildersTest : public MetaTest {
protected:
    // The art, the input and the UI system are static and outlive a single test, so they are set
    // up afresh before any screen is built.
    BuildersTest() {
        Resources::SetRoot(kContent);
        UiArt::Load(nullptr);
        Input::SetScreenSize(1080, 1920);
        Input::Reset();
        UiSystem::Reset();
        // Pointer events are only queued by the Feed calls; this hook works them off at the start
        // of a frame. Without it a tap would never reach the UI.
        app.AddHook(App::Phase::BeforeFrame, [this] { UiSystem::ProcessPointer(world); });
    }
    ~BuildersTest() override { UiArt::Unload(); }
    // A press and release on the centre of an element, through the pointer.
    void TapOn(const char* path) {
        GameObject* go = world.Find(path);
        // A failed ASSERT here leaves only this helper. The calling test carries on, with
        // pressHits still holding the previous tap.
        ASSERT_NE(go, nullptr) << path;
        Vec2 at;
        ASSERT_TRUE(UiSystem::NormalisedCenterOf(go, at)) << path;
        Input::FeedPointerDown(at);
        // Press and release need a frame each, so that the UI sees the pointer go down before it
        // comes up.
        Frames(1);
        // Copied before the release frame, so a test can inspect afterwards what the press landed
        // on.
        pressHits = UiSystem::PressHits();
        Input::FeedPointerUp();
        Frames(1);
        Seconds(0.2);
    }
    std::vector<UiRaycastHit> pressHits;
};

TEST_F(BuildersTest, StartScreenBuildsWithStableNamesAndWorks) {
    // The balances are stored as text under one key per currency. They must be saved before the
    // counters are built and read them.
    SaveManager::SaveString("CoinsOwned", "500");
    SaveManager::SaveString("GemsOwned", "7");
    CurrencyCounters counters = BuildCurrencyCounters(world, canvas());
    // Upgrades are paid from the coin counter passed in here, so the purchase below changes that
    // balance and not the gems.
    UpgradePanelParts upgrades = BuildUpgradePanel(world, canvas(), counters.coins);
    LevelTimelineParts timeline = BuildLevelTimeline(world, canvas());
    int restarts = 0;
    HudParts hud = BuildHud(world, canvas(), {[&] { ++restarts; }, {}});
    Frames(2);

    for (const char* path :
         {"Canvas/CoinCounter", "Canvas/GemCounter", "Canvas/UpgradePanel/TimerUpgradeButton",
          "Canvas/UpgradePanel/SizeUpgradeButton", "Canvas/UpgradePanel/PowerUpgradeButton",
          "Canvas/UpgradePanel/TimerUpgradeButton/Price", "Canvas/Timeline/PowerBar",
          "Canvas/HUD/Timer/TimerText", "Canvas/HUD/ZoomButton"})
        EXPECT_NE(world.Find(path), nullptr) << path;

    EXPECT_EQ(counters.coins->GetTotalCurrencyOwned(), 500);
    EXPECT_EQ(counters.gems->GetTotalCurrencyOwned(), 7) << "each wallet reads its own key";
    EXPECT_EQ(upgrades.timer->GetValue(), 30);
    EXPECT_EQ(upgrades.panel->TimerSeconds(), 30);
    EXPECT_EQ(upgrades.timer->upgradeCostText->text(), "<sprite=0>50");

    // A tap on an upgrade lands on the "UpgradeButton" layer and buys.
    TapOn("Canvas/UpgradePanel/TimerUpgradeButton");
    // The layer is looked up by name, and the check below makes sure that it exists before any hit
    // is compared with it.
    const int layer = Layers::NameToLayer("UpgradeButton");
    ASSERT_GE(layer, 0);
    ASSERT_FALSE(pressHits.empty());
    // The press may hit several elements, so one of them being on the layer is enough.
    EXPECT_TRUE(std::any_of(pressHits.begin(), pressHits.end(),
                            [&](const UiRaycastHit& h) { return h.layer == layer; }));
    EXPECT_EQ(upgrades.timer->GetLevel(), 2);
    // The price shown was 50, so 500 coins become 450.
    EXPECT_EQ(counters.coins->GetTotalCurrencyOwned(), 450);
    EXPECT_EQ(SaveManager::LoadInt("TimerUpgradeLevel", 0), 2);
    EXPECT_EQ(upgrades.timer->headerText->text(), "TIMER 2");

    // Gems fly into the gem counter.
    counters.gems->SpawnCoins2D({0, 0, 0}, 3);
    // While in flight the three gems are children of the flights object.
    EXPECT_EQ(counters.flights->childCount(), 3);
    Seconds(1.5);
    // 7 owned plus 3 landed make 10, which must be saved as well.
    EXPECT_EQ(counters.gems->GetTotalCurrencyOwned(), 10);
    EXPECT_EQ(SaveManager::LoadString("GemsOwned", ""), "10");
    EXPECT_EQ(counters.flights->GetSiblingIndex(), canvas()->childCount() - 1)
        << "flights cross over the panels";

    // From level 5 the timeline shows circles for 5 to 9, so Level_10 must be absent.
    timeline.timeline->SetLevel(5);
    Frames(1);
    EXPECT_NE(world.Find("Canvas/Timeline/Circles/Level_5"), nullptr);
    EXPECT_NE(world.Find("Canvas/Timeline/Circles/Level_9"), nullptr);
    EXPECT_EQ(world.Find("Canvas/Timeline/Circles/Level_10"), nullptr);

    // The test switches the button on itself, since a tap needs an active element.
    hud.restartButton.root->SetActive(true);
    TapOn("Canvas/HUD/RestartButton");
    EXPECT_EQ(restarts, 1);
}

TEST_F(BuildersTest, UnaffordableUpgradeOffersTheAdThroughTheGateway) {
    CurrencyCounters counters = BuildCurrencyCounters(world, canvas());
    UpgradePanelParts upgrades = BuildUpgradePanel(world, canvas(), counters.coins);
    Frames(1);
    IncrementalUpgrade* power = upgrades.power;
    EXPECT_TRUE(power->isRvUpgrade);
    Frames(2);
    EXPECT_TRUE(power->adText->activeSelf());
    // The tap only asks for the ad. The level rises to 2 after PayAd below, not at the tap.
    TapOn("Canvas/UpgradePanel/PowerUpgradeButton");
    ASSERT_EQ(host.shownPlacements.size(), 1u);
    EXPECT_EQ(host.shownPlacements[0], "Upgrade_Power");
    host.PayAd();
    EXPECT_EQ(power->GetLevel(), 2);
    EXPECT_TRUE(upgrades.panel->rvUpgradeUsed);
}

TEST_F(BuildersTest, GemsOfferPaysOnlyThroughTheGateway) {
    CurrencyCounters money = BuildCurrencyCounters(world, canvas());
    CurrencyRVPopup* offer = BuildGemsOfferPopup(world, canvas(), money.gems);
    Frames(1);
    offer->EnableRVPopup("Skins");
    Frames(1);
    ASSERT_EQ(service.suggested.size(), 1u);
    // The suggested placement carries the source given to EnableRVPopup, while the one shown after
    // the tap, checked further down, is plain "NotEnoughGemsPopup".
    EXPECT_EQ(service.suggested[0], "NotEnoughGemsPopup_Skins");
    EXPECT_EQ(offer->_RVPopupText->text(), "<size=90>+1</size> <sprite=1>");
    EXPECT_TRUE(offer->_RVPanel->activeSelf());
    // The close button is held back at first and has to be there after 2.1 seconds.
    EXPECT_FALSE(offer->_closeButton->activeSelf());
    Seconds(2.1);  // iap_close_button_delay
    EXPECT_TRUE(offer->_closeButton->activeSelf());
    // The claim carries the loading spinner while no ad is ready; it takes no presses.
    GameObject* claim = world.Find("Canvas/GemsOfferPanel/Popup/ClaimButton");
    ASSERT_NE(claim, nullptr);
    // The spinner starts out inactive, so it is looked up through its parent's transform.
    Transform* spinnerAt = claim->transform()->Find("RvLoading");  // inactive
    ASSERT_NE(spinnerAt, nullptr);
    GameObject* spinner = spinnerAt->gameObject();
    EXPECT_FALSE(spinner->activeInHierarchy()) << "an ad is ready";
    host.SetAdReady(false);
    EXPECT_TRUE(spinner->activeInHierarchy());
    host.SetAdReady(true);
    EXPECT_FALSE(spinner->activeInHierarchy());

    TapOn("Canvas/GemsOfferPanel/Popup/ClaimButton");
    ASSERT_EQ(host.shownPlacements.size(), 1u);
    EXPECT_EQ(host.shownPlacements[0], "NotEnoughGemsPopup");
    // A full second passes with the ad shown but unpaid, to prove that time alone brings no gem.
    Seconds(1.0);
    EXPECT_EQ(money.gems->GetTotalCurrencyOwned(), 0) << "no payout, no gems";
    host.PayAd();
    // Touches are blocked from the payout until the gem has arrived; 1.5 seconds later the balance
    // is 1 and the blocker is off.
    EXPECT_TRUE(offer->_touchBlocker->activeSelf());
    Seconds(1.5);
    EXPECT_EQ(money.gems->GetTotalCurrencyOwned(), 1);
    EXPECT_FALSE(offer->_touchBlocker->activeSelf());
    EXPECT_TRUE(offer->_RVPanel->activeSelf()) << "the popup stays open";

    TapOn("Canvas/GemsOfferPanel/Popup/CloseButton");
    Seconds(0.3);
    EXPECT_FALSE(offer->_RVPanel->activeSelf());
    // Closing also shrinks the button back to nothing, besides hiding the panel.
    EXPECT_FLOAT_EQ(offer->_closeButton->transform()->localScale().x, 0);
}

}  // namespace
}  // namespace sh::game
