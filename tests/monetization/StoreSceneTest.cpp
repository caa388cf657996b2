// The store in the running game: every purchase outcome of each pack kind through the store
// screen's buttons, a repeated success event, purchases that complete at the next launch, and
// restoring after the save is deleted.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Preferences.h"
#include "engine/time/UtcClock.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/monetization/Advert.h"
#include "game/monetization/IAPManager.h"
#include "game/monetization/PowerupInventory.h"
#include "game/monetization/StoreScreen.h"
#include "game/monetization/SubscriptionManager.h"
#include "game/monetization/VipStatus.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SaveManager.h"
#include "service/EntitlementStore.h"
#include "service/LocalServiceConfig.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::ScratchDir;

// The shipped catalogue with every product's outcome set to `outcome`, except those in `others`.
service::LocalServiceConfig Catalogue(const std::string& outcome,
                                      const std::map<std::string, std::string>& others = {}) {
    const char* ids[][3] = {
        {"sinkhole.noads", "non-consumable", "2.99"},       {"sinkhole.starterpack", "non-consumable", "4.99"},
        {"sinkhole.basicpack", "non-consumable", "3.99"},   {"sinkhole.poweruppack", "consumable", "1.99"},
        {"sinkhole.secondofferpack", "consumable", "2.99"}, {"sinkhole.vip", "subscription", "6.99"},
        {"sinkhole.gems.small", "consumable", "1.99"},      {"sinkhole.gems.mid", "consumable", "4.99"},
        {"sinkhole.gems.big", "consumable", "9.99"},        {"sinkhole.coins.small", "consumable", "0.99"},
        {"sinkhole.coins.mid", "consumable", "2.99"},       {"sinkhole.coins.big", "consumable", "4.99"},
        {"sinkhole.powerup.magnet", "consumable", "0.99"},  {"sinkhole.powerup.revive", "consumable", "0.99"},
    };
    std::string json = R"({"store": {"products": [)";
    for (size_t i = 0; i < std::size(ids); ++i) {
        auto it = others.find(ids[i][0]);
        json += std::string(i ? "," : "") + R"({"id": ")" + ids[i][0] + R"(", "type": ")" + ids[i][1] +
                R"(", "price": )" + ids[i][2] + R"(, "outcome": ")" + (it == others.end() ? outcome : it->second) +
                R"("})";
    }
    json += "]}}";
    return service::ParseLocalServiceConfig(json);
}

// One launch of the game on `dir`, run until the store is ready and the start-up is done.
struct Launch {
    Launch(const std::string& dir, service::LocalServiceConfig config, bool boot = false)
        : harness(Options(dir, std::move(config), boot)) {
        VipStatus::ResetForTests();
        EXPECT_TRUE(harness.RunUntil(
            [] { return IAPManager::instance && IAPManager::instance->IsReady() && GameManager::gm &&
                        GameManager::gm->StartUpDone(); },
            10));
        harness.AnswerBossLevelClaim(false);  // an ordinary level asks first, over the start screen
        harness.RunSeconds(0.5);
    }
    static HarnessOptions Options(const std::string& dir, service::LocalServiceConfig config, bool boot) {
        HarnessOptions o;
        o.boot = boot;
        o.dataDir = dir;
        o.service = std::move(config);
        return o;
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(harness.TapElement(path)) << path;
        harness.RunSeconds(0.3);
    }
    void Buy(const std::string& card) {
        // Only what is showing can be found, as only what is showing can be tapped.
        if (!harness.world().Find("Canvas/StoreScreen")) Tap("Canvas/StartPanel/StoreButton");
        Tap("Canvas/StoreScreen/Window/" + card + "/BuyButton");
        harness.RunSeconds(2.5);  // the granted icons fly to their counters
    }
    int64_t Coins() { return GameManager::gm->coinManager->GetTotalCurrencyOwned(); }
    int64_t Gems() { return GameManager::gm->diamondManager->GetTotalCurrencyOwned(); }
    GameHarness harness;
};

// What a pack kind adds, read from the wallets and the save.
struct Holdings {
    int64_t coins, gems;
    int magnets, revives;
    bool noAds, vip;
    bool operator==(const Holdings&) const = default;
    friend void PrintTo(const Holdings& h, std::ostream* os) {
        *os << "coins " << h.coins << ", gems " << h.gems << ", magnets " << h.magnets << ", revives " << h.revives
            << (h.noAds ? ", no ads" : "") << (h.vip ? ", VIP" : "");
    }
};
Holdings Read(Launch& l) {
    return {l.Coins(), l.Gems(), PowerupInventory::Owned(PowerupRewardType::Magnet),
            PowerupInventory::Owned(PowerupRewardType::Revive), SaveManager::LoadInt(advert::KEY_NOADS, 0) == 1,
            VipStatus::IsVip()};
}

struct PackCase {
    const char* card;
    const char* productId;
    Holdings gain;  // what one success adds
};
const PackCase kPacks[] = {
    {"GemPackMid", "sinkhole.gems.mid", {0, 180, 0, 0, false, false}},
    {"CoinPackBig", "sinkhole.coins.big", {12000, 0, 0, 0, false, false}},
    {"MagnetCard", "sinkhole.powerup.magnet", {0, 0, 3, 0, false, false}},
    {"PowerupPackCard", "sinkhole.poweruppack", {0, 0, 3, 3, false, false}},
    {"NoAdsCard", "sinkhole.noads", {0, 50, 0, 0, true, false}},
    {"StarterPackCard", "sinkhole.starterpack", {5000, 100, 0, 0, true, false}},
    {"VipCard", "sinkhole.vip", {0, 10, 0, 0, false, true}},
};

Holdings Plus(Holdings a, const Holdings& g) {
    a.coins += g.coins;
    a.gems += g.gems;
    a.magnets += g.magnets;
    a.revives += g.revives;
    a.noAds = a.noAds || g.noAds;
    a.vip = a.vip || g.vip;
    return a;
}

TEST(StoreScene, EveryOutcomeOfEveryPackKind) {
    for (const char* outcome : {"success", "cancel", "fail"}) {
        for (const PackCase& pack : kPacks) {
            SCOPED_TRACE(std::string(outcome) + " " + pack.card);
            ScratchDir dir;
            testing::WriteReturningPlayerSave(dir.Path());  // the store button shows
            Launch run(dir.Path(), Catalogue(outcome));
            const Holdings before = Read(run);
            if (std::string(pack.card) == "VipCard") {
                run.Buy("VipCard");  // opens the VIP screen; its button buys
                run.Tap("Canvas/VipPanel/Popup/SubscribeButton");
                run.harness.RunSeconds(2.5);
            } else {
                run.Buy(pack.card);
            }
            const bool success = std::string(outcome) == "success";
            EXPECT_EQ(Read(run), success ? Plus(before, pack.gain) : before);
            EXPECT_TRUE(IAPManager::instance->PurchasesInFlight().empty());
            if (!success) continue;

            // The same success once more, as a store might send it: nothing more is granted.
            auto product = run.harness.service().GetProduct(pack.productId);
            ASSERT_TRUE(product.has_value());
            run.harness.service().OnPurchaseSucceeded.Emit(*product);
            run.harness.RunSeconds(2.5);
            EXPECT_EQ(Read(run), Plus(before, pack.gain));
        }
    }
}

TEST(StoreScene, DeferredPurchasesGrantTheirOwnProductAtTheNextLaunch) {
    ScratchDir dir;
    testing::WriteReturningPlayerSave(dir.Path());
    const auto config = Catalogue("success", {{"sinkhole.gems.big", "deferred"}, {"sinkhole.starterpack", "deferred"}});
    {
        Launch first(dir.Path(), config);
        first.Buy("GemPackBig");
        first.Buy("StarterPackCard");
        // A pack bought meanwhile gets its own contents, not the waiting ones.
        first.Buy("CoinPackSmall");
        EXPECT_EQ(first.Coins(), 1000);
        EXPECT_EQ(first.Gems(), 0);
        EXPECT_EQ(SaveManager::LoadInt(advert::KEY_NOADS, 0), 0);
        EXPECT_EQ(IAPManager::instance->PurchasesInFlight().size(), 2u);
    }
    // Through the boot scene, as a player starts: the store completes the purchases there,
    // before the game scene's store manager exists.
    Launch second(dir.Path(), config, true);
    second.harness.RunSeconds(2.5);
    EXPECT_EQ(second.Gems(), 400 + 100);
    EXPECT_EQ(second.Coins(), 1000 + 5000);
    EXPECT_EQ(SaveManager::LoadInt(advert::KEY_NOADS, 0), 1);
    EXPECT_TRUE(IAPManager::instance->PurchasesInFlight().empty());
    EXPECT_TRUE(second.harness.JournalHas("\"purchase_succeeded\",\"product\":\"sinkhole.gems.big\""));
}

TEST(StoreScene, RestoreAfterDeletingTheSaveBringsBackAdRemovalAndVipOnly) {
    ScratchDir dir;
    testing::WriteReturningPlayerSave(dir.Path());
    const auto config = Catalogue("success");
    {
        Launch first(dir.Path(), config);
        first.Buy("NoAdsCard");
        first.Buy("CoinPackSmall");
        first.Buy("VipCard");
        first.Tap("Canvas/VipPanel/Popup/SubscribeButton");
        first.harness.RunSeconds(2.5);
        EXPECT_TRUE(VipStatus::IsVip());
        EXPECT_EQ(first.Coins(), 1000);
    }
    for (const char* file : {"save.db", "save.db-wal", "save.db-shm", "prefs.db", "prefs.db-wal", "prefs.db-shm"})
        std::filesystem::remove(std::filesystem::path(dir.Path()) / file);
    // The player plays on to where the start screen shows the store again (the progress only:
    // nothing bought is in the new save).
    testing::WriteReturningPlayerSave(dir.Path());
    Launch second(dir.Path(), config);
    second.Tap("Canvas/StartPanel/StoreButton");
    second.Tap("Canvas/StoreScreen/Window/RestoreButton");
    second.harness.RunSeconds(2.5);
    EXPECT_TRUE(second.harness.JournalHas("\"purchases_restored\""));
    EXPECT_EQ(SaveManager::LoadInt(advert::KEY_NOADS, 0), 1);
    EXPECT_TRUE(VipStatus::IsVip());
    EXPECT_TRUE(GameManager::gm->isVip);
    EXPECT_EQ(second.Coins(), 0);  // consumables are not given again
    EXPECT_EQ(second.Gems(), 0);   // nor the bonuses that came with ad removal and VIP
}

// Every word of the store, its popups and the VIP popup follows a language chosen after the
// scene was built; the amounts stay as they are, and every popup's buy button shows its price.
TEST(StoreScene, TheStoreAndItsPopupsSpeakTheLanguageChosenInTheScene) {
    ScratchDir dir;
    testing::WriteReturningPlayerSave(dir.Path());  // the store button shows
    Launch l(dir.Path(), Catalogue("success"), true);  // the whole run's language manager
    ASSERT_TRUE(LocalizationManager::Instance);
    LocalizationManager::Instance->UpdateLanguage(static_cast<int>(LanguageCode::French));
    World& w = l.harness.world();
    auto text = [&w](const std::string& path) {
        GameObject* go = w.Find(path);
        return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->text() : "<missing " + path + ">";
    };
    l.Tap("Canvas/StartPanel/StoreButton");
    const struct {
        const char* path;
        const char* expected;
    } cards[] = {
        {"Canvas/StoreScreen/Window/StarterPackCard/Amount", "<sprite=0> 5,000   <sprite=1> 100   SANS PUB"},
        {"Canvas/StoreScreen/Window/VipCard/Amount", "SANS PUB + SKINS"},
        {"Canvas/StoreScreen/Window/PowerupPackCard/Amount", "TOUS x3"},
        {"Canvas/StoreScreen/Window/MagnetCard/Title", "AIMANT x3"},
        {"Canvas/StoreScreen/Window/GemPackMid/BuyButton/Price", "USD 4.99"},
    };
    for (const auto& c : cards) EXPECT_EQ(text(c.path), c.expected);
    l.Tap("Canvas/StoreScreen/Window/CloseButton");

    // The popups the store opens by a button: their lines and their prices.
    IAPManager::instance->PowerupPackButtonClicked();
    l.harness.RunSeconds(0.3);
    GameObject* lines = w.Find("Canvas/PowerupPackPopup/Popup");
    ASSERT_TRUE(lines);
    std::vector<std::string> read;
    for (Transform* t : lines->transform()->children())
        if (t->gameObject()->name() == "Line") read.push_back(t->Find("Text")->gameObject()->GetComponent<Text>()->text());
    EXPECT_EQ(read, (std::vector<std::string>{"AIMANT x3", "CHRONO x3", "VITESSE x3", "REPRENDRE x3"}));
    EXPECT_EQ(text("Canvas/PowerupPackPopup/Popup/BuyButton/Price"), "USD 1.99") << "not a bare BUY";
    IAPManager::instance->PowerupPackCloseClicked();
    IAPManager::instance->_powerupPackPaenl->SetActive(false);

    // The VIP popup, as its buttons open it (the start screen decides which of them show).
    ASSERT_TRUE(SubscriptionManager::instance);
    SubscriptionManager::instance->VIPButtonClicked();
    l.harness.RunSeconds(0.3);
    EXPECT_EQ(text("Canvas/VipPanel/Popup/CostInfo"), "3 JOURS GRATUITS\npuis USD 6.99/semaine");
    GameObject* vip = w.Find("Canvas/VipPanel/Popup");
    ASSERT_TRUE(vip);
    std::vector<std::string> perks;
    for (Transform* t : vip->transform()->children())
        if (t->gameObject()->name() == "Perk") perks.push_back(t->Find("Text")->gameObject()->GetComponent<Text>()->text());
    ASSERT_EQ(perks.size(), 4u);
    EXPECT_EQ(perks[3], "+10 <sprite=1> tout de suite");
}

// The starter pack popup's lines and buy button swell and settle one after the other every
// 3 s while it shows, and rest at scale 1 once it is closed.
TEST(StoreScene, TheStarterPackPopupPulsesWhileItShows) {
    ScratchDir dir;
    testing::WriteReturningPlayerSave(dir.Path());
    Launch l(dir.Path(), Catalogue("success"));
    IAPManager::instance->StarterPackButtonClicked();
    GameObject* popup = l.harness.world().Find("Canvas/StarterPackPopup/Popup");
    ASSERT_TRUE(popup);
    std::vector<Transform*> lines;
    for (Transform* t : popup->transform()->children())
        if (t->gameObject()->name() == "Line") lines.push_back(t);
    ASSERT_EQ(lines.size(), 3u);
    Transform* buy = popup->transform()->Find("BuyButton");
    auto scale = [](Transform* t) { return t->localScale().x; };
    l.harness.RunSeconds(1.1);
    EXPECT_GT(scale(lines[0]), 1.02f) << "the first line swells first";
    EXPECT_FLOAT_EQ(scale(lines[2]), 1.0f) << "the third waits its turn";
    l.harness.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(scale(lines[0]), 1.0f) << "and settles";
    EXPECT_GT(scale(buy), 1.0f);
    l.harness.RunSeconds(2.5);  // 4.1 s: the second round's first line
    EXPECT_GT(scale(lines[0]), 1.0f);
    IAPManager::instance->_starterPackPaenl->SetActive(false);
    l.harness.RunSeconds(3.0);
    for (Transform* t : lines) EXPECT_FLOAT_EQ(scale(t), 1.0f);
    EXPECT_FLOAT_EQ(scale(buy), 1.0f);
}

TEST(StoreScene, AStoreThatNeverBecomesReadyLeavesTheGamePlayable) {
    ScratchDir dir;
    testing::WriteReturningPlayerSave(dir.Path());
    auto config = Catalogue("success");
    config.storeReadyAfter.reset();
    HarnessOptions o;
    o.dataDir = dir.Path();
    o.service = config;
    GameHarness h(o);
    ASSERT_TRUE(h.RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 10));
    h.RunSeconds(6);  // the popups' wait for the store runs out
    h.AnswerBossLevelClaim(false);
    ASSERT_TRUE(h.TapElement("Canvas/StartPanel/StoreButton"));
    h.RunSeconds(0.3);
    ASSERT_TRUE(h.TapElement("Canvas/StoreScreen/Window/GemPackMid/BuyButton"));
    h.RunSeconds(1);
    EXPECT_TRUE(h.JournalHas("\"reason\":\"store_not_ready\""));
    EXPECT_EQ(GameManager::gm->diamondManager->GetTotalCurrencyOwned(), 0);
    auto* price = h.world().Find("Canvas/StoreScreen/Window/GemPackMid/BuyButton/Price")->GetComponent<Text>();
    EXPECT_EQ(price->text(), "BUY");  // the scene's label stays
    ASSERT_TRUE(h.TapElement("Canvas/StoreScreen/Window/CloseButton"));
    h.RunSeconds(0.3);
    EXPECT_TRUE(h.JournalHas("MenuClosed:IAPStore:"));
    h.Tap(0.5f, 0.6f);
    h.RunSeconds(0.5);
    EXPECT_TRUE(GameManager::gm->started);
}

}  // namespace
}  // namespace sh::game

namespace sh::game {
namespace {

TEST(StoreScene, CorruptEntitlementsOrAStrangeSuccessLoseNothingAndGrantNothing) {
    ScratchDir dir;
    testing::WriteReturningPlayerSave(dir.Path());
    const auto config = Catalogue("success");
    {
        Launch first(dir.Path(), config);
        first.Buy("NoAdsCard");
        EXPECT_EQ(SaveManager::LoadInt(advert::KEY_NOADS, 0), 1);
    }
    dir.Write(service::EntitlementStore::kFileName, "{\"owned\": [\"sinkhole.noads\"");  // cut short
    Launch second(dir.Path(), config);
    EXPECT_EQ(SaveManager::LoadInt(advert::KEY_NOADS, 0), 1) << "ad removal is kept in the save too";
    EXPECT_FALSE(second.harness.JournalHas("\"kind\":\"banner\",\"op\":\"show\""));
    const int64_t gems = second.Gems();

    // A success for a product this game does not sell, and one nobody started.
    StoreProduct stranger;
    stranger.id = "someone.elses.product";
    second.harness.service().OnPurchaseSucceeded.Emit(stranger);
    second.harness.service().OnPurchaseSucceeded.Emit(*second.harness.service().GetProduct("sinkhole.gems.big"));
    second.harness.RunSeconds(2.5);
    EXPECT_EQ(second.Gems(), gems);
    EXPECT_EQ(second.Coins(), 0);
    // The game goes on.
    second.harness.AnswerBossLevelClaim(false);
    second.harness.Tap(0.5f, 0.6f);
    second.harness.RunSeconds(0.5);
    EXPECT_TRUE(GameManager::gm->started);
}

}  // namespace
}  // namespace sh::game

namespace sh::game {
namespace {

// One launch on `dir` at level index `level`, at `clockMs` on the UTC clock.
std::unique_ptr<GameHarness> LaunchAt(const std::string& dir, service::LocalServiceConfig config, int level,
                                      int64_t clockMs, bool boot = false) {
    HarnessOptions o;
    o.boot = boot;  // the boot scene makes the test settings that read the remote variables
    o.dataDir = dir;
    o.service = std::move(config);
    o.testLevel = level;
    auto h = std::make_unique<GameHarness>(o);
    UtcClock::Inject(clockMs);
    VipStatus::ResetForTests();
    EXPECT_TRUE(h->RunUntil([] { return GameManager::gm && GameManager::gm->StartUpDone(); }, 10));
    h->RunSeconds(3);
    return h;
}

const int64_t kStart = *UtcClock::ParseIso8601("2027-01-01T09:00:00Z");

TEST(StoreScene, StarterPackPopupOpensOnceAndItsWindowCloses) {
    ScratchDir dir;
    testing::WriteReturningPlayerSave(dir.Path());
    const auto config = Catalogue("success");
    {
        auto h = LaunchAt(dir.Path(), config, 3, kStart);  // starterpack_first_launch_level
        EXPECT_TRUE(h->world().Find("Canvas/StarterPackPopup"));
        EXPECT_TRUE(h->JournalHas("IAPsuggested:StarterPack"));
        ASSERT_TRUE(h->TapElement("Canvas/StarterPackPopup/Popup/CloseButton"));
        h->RunSeconds(0.5);
        EXPECT_FALSE(h->world().Find("Canvas/StarterPackPopup"));
    }
    {
        auto h = LaunchAt(dir.Path(), config, 3, kStart + 3600 * 1000);
        EXPECT_FALSE(h->world().Find("Canvas/StarterPackPopup")) << "never twice, though not bought";
        EXPECT_EQ(SaveManager::LoadInt(IAPManager::KEY_STARTER_PACK_SHOWN, 0), 1);
        ASSERT_TRUE(h->TapElement("Canvas/StartPanel/StoreButton"));
        h->RunSeconds(0.3);
        EXPECT_TRUE(h->world().Find("Canvas/StoreScreen/Window/StarterPackCard"));
        EXPECT_FALSE(h->world().Find("Canvas/StoreScreen/Window/BasicPackCard"));
    }
    {
        auto h = LaunchAt(dir.Path(), config, 3, kStart + 49LL * 3600 * 1000);  // past its 48 hours
        ASSERT_TRUE(h->TapElement("Canvas/StartPanel/StoreButton"));
        h->RunSeconds(0.3);
        EXPECT_FALSE(h->world().Find("Canvas/StoreScreen/Window/StarterPackCard"));
        EXPECT_TRUE(h->world().Find("Canvas/StoreScreen/Window/BasicPackCard"));
        EXPECT_FALSE(SaveManager::LoadBool(IAPManager::KEY_STARTER_PACK_AVAILABLE, true));
    }
}

TEST(StoreScene, SecondOfferOnlyAfterAFirstPurchase) {
    auto config = Catalogue("success");
    config.remoteVariables = service::ParseLocalServiceConfig(R"({"remote": {"B_SECOND_OFFER_IAP_PACK": true}})")
                                 .remoteVariables;
    {
        ScratchDir never;
        testing::WriteReturningPlayerSave(never.Path());
        LaunchAt(never.Path(), config, 6, kStart, true).reset();  // a first launch that buys nothing
        auto again = LaunchAt(never.Path(), config, 6, kStart + 60000, true);
        EXPECT_FALSE(again->world().Find("Canvas/SecondOfferPackPopup"));
    }
    ScratchDir dir;
    testing::WriteReturningPlayerSave(dir.Path());
    {
        auto h = LaunchAt(dir.Path(), config, 6, kStart, true);
        ASSERT_TRUE(h->AnswerBossLevelClaim(false));  // it covers the start screen
        ASSERT_TRUE(h->TapElement("Canvas/StartPanel/StoreButton"));
        h->RunSeconds(0.3);
        ASSERT_TRUE(h->TapElement("Canvas/StoreScreen/Window/CoinPackSmall/BuyButton"));
        h->RunSeconds(1);
        EXPECT_TRUE(SaveManager::PreferencesStore().HasKey(IAPManager::KEY_BOUGHT_ONE));
        EXPECT_EQ(SaveManager::LoadInt(IAPManager::KEY_LEVEL_FIRST_IAP, -1), GameManager::gm->levelManager->levelIndex);
    }
    auto h = LaunchAt(dir.Path(), config, 6, kStart + 60000, true);
    EXPECT_TRUE(h->world().Find("Canvas/SecondOfferPackPopup"));
    EXPECT_EQ(SaveManager::LoadInt(IAPManager::KEY_CAN_BUY_SECOND_OFFER, 0), 1);
    ASSERT_TRUE(h->TapElement("Canvas/SecondOfferPackPopup/Popup/BuyButton"));
    h->RunSeconds(2.5);
    EXPECT_EQ(GameManager::gm->coinManager->GetTotalCurrencyOwned(), 1000 + 1000);
    EXPECT_EQ(PowerupInventory::Owned(PowerupRewardType::Magnet), 2);
    EXPECT_FALSE(h->world().Find("Canvas/SecondOfferPackPopup"));
    EXPECT_EQ(SaveManager::LoadInt(IAPManager::KEY_CAN_BUY_SECOND_OFFER, 0), 0);
}

}  // namespace
}  // namespace sh::game
