// The sandbox store: purchase outcomes, deferred purchases, restore, entitlements on disk and
// subscription periods on the UTC clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "service/LocalService.h"
#include "tests/service/ServiceTestSupport.h"

namespace sh::service {
namespace {

using game::PurchaseFailure;
using testing::EventRecorder;
using testing::ManualClocks;
using testing::ScratchDir;
using Events = std::vector<std::string>;

// One product per behaviour; those without an outcome are bought successfully. No store delay is
// set, so the store is ready as soon as it is initialised. PurchaseOutcomes checks that there are
// six products, so adding one means changing that count.
constexpr const char* kCatalogue = R"({"store": {"products": [
    {"id": "noads", "type": "non-consumable", "price": 2.99, "currency": "EUR"},
    {"id": "gems", "type": "consumable", "price": 0.99},
    {"id": "cancelled", "type": "consumable", "outcome": "cancel"},
    {"id": "declined", "type": "non-consumable", "outcome": "fail"},
    {"id": "later", "type": "non-consumable", "outcome": "deferred"},
    {"id": "vip", "type": "subscription", "price": 6.99, "period_days": 7}]}})";

// One launch of the game against the same data directory.
struct Launch {
    Launch(ManualClocks& clocks, const std::string& dir, const char* config = kCatalogue)
        : service(ParseLocalServiceConfig(config), LocalServiceOptions{clocks.Clocks(), dir, ""}),
          events(service) {
        // Startup events are delivered and thrown away here, so the lists in the tests hold store
        // events alone.
        service.Pump();
        events.Take();
    }
    Events Frame() {
        service.Pump();
        return events.Take();
    }
    // An unknown id makes value() throw, which fails the test instead of passing as inactive.
    bool Active(const std::string& id) { return service.GetProduct(id).value().purchaseActive; }

    // Declared before events because members are built in this order and the recorder needs a
    // finished service.
    LocalService service;
    EventRecorder events;
};

TEST(LocalServiceStore, PurchaseOutcomes) {
    ManualClocks clocks;
    ScratchDir dir;
    Launch run(clocks, dir.str());
    // Bought before InitializeStore on purpose: the attempt is refused with its own reason and not
    // kept for later, as the next frame shows.
    run.service.Purchase("noads");
    EXPECT_EQ(run.Frame(), (Events{"purchase_failed:noads:store_not_ready"}));

    run.service.InitializeStore();
    EXPECT_EQ(run.Frame(), (Events{"store_initialized", "products_retrieved"}));
    const auto noads = run.service.GetProduct("noads");
    ASSERT_TRUE(noads.has_value());
    EXPECT_FLOAT_EQ(noads->price, 2.99f);
    EXPECT_EQ(noads->currencyCode, "EUR");
    EXPECT_EQ(run.service.GetAllProducts().size(), 6u);

    // The cases run in order against one store and build on each other. The second noads fails
    // because the first succeeded, whereas gems can be bought twice and is not active after either
    // purchase.
    struct Case {
        const char* id;
        Events events;
        bool activeAfter;
    } cases[] = {
        {"noads", {"purchase_succeeded:noads"}, true},
        {"noads", {"purchase_failed:noads:already_owned"}, true},
        {"gems", {"purchase_succeeded:gems"}, false},
        {"gems", {"purchase_succeeded:gems"}, false},  // consumables can be bought again
        {"cancelled", {"purchase_failed:cancelled:cancelled"}, false},
        {"declined", {"purchase_failed:declined:failed"}, false},
        {"later", {"purchase_deferred:later"}, false},
        {"nothing", {"purchase_failed:nothing:unknown_product"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        run.service.Purchase(c.id);
        EXPECT_TRUE(run.events.Take().empty()) << "nothing before the pump";
        EXPECT_EQ(run.Frame(), c.events);
        // The id nothing has no product, so its activeAfter is not compared.
        if (auto product = run.service.GetProduct(c.id)) {
            EXPECT_EQ(product->purchaseActive, c.activeAfter);
        }
    }
}

// Three launches share one directory, and each finds what the one before left on disk. The inner
// scope ends the first service before the second starts.
TEST(LocalServiceStore, DeferredPurchaseCompletesAtTheNextInitialise) {
    ManualClocks clocks;
    ScratchDir dir;
    {
        Launch first(clocks, dir.str());
        first.service.InitializeStore();
        first.service.Purchase("later");
        EXPECT_EQ(first.Frame(),
                  (Events{"store_initialized", "products_retrieved", "purchase_deferred:later"}));
        EXPECT_FALSE(first.Active("later"));
    }
    Launch second(clocks, dir.str());
    second.service.InitializeStore();
    // No purchase is made in this launch; the success comes from the pending entry saved by the
    // first one.
    EXPECT_EQ(second.Frame(),
              (Events{"store_initialized", "products_retrieved", "purchase_succeeded:later"}));
    EXPECT_TRUE(second.Active("later"));

    Launch third(clocks, dir.str());
    third.service.InitializeStore();
    EXPECT_EQ(third.Frame(), (Events{"store_initialized", "products_retrieved"})) << "granted once only";
}

TEST(LocalServiceStore, RestoreAfterDeletingTheSaveRecoversPurchases) {
    ManualClocks clocks;
    ScratchDir dir;
    const std::string save = dir.File("save.db");
    {
        Launch first(clocks, dir.str());
        first.service.InitializeStore();
        first.service.Purchase("noads");
        first.Frame();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is removed below.
        std::ofstream(save) << "the game's save";
    }
    std::filesystem::remove(save);  // a reinstall as far as the game can tell

    Launch reinstalled(clocks, dir.str());
    reinstalled.service.InitializeStore();
    reinstalled.Frame();
    reinstalled.service.RestorePurchases();
    // Restoring reports once as a whole and does not repeat purchase_succeeded for the products
    // owned.
    EXPECT_EQ(reinstalled.Frame(), (Events{"purchases_restored"}));
    EXPECT_TRUE(reinstalled.Active("noads"));

    // The entitlement file is where ownership lives: without it, nothing comes back.
    std::filesystem::remove(dir.File(EntitlementStore::kFileName));
    Launch wiped(clocks, dir.str());
    wiped.service.InitializeStore();
    wiped.service.RestorePurchases();
    wiped.Frame();
    EXPECT_FALSE(wiped.Active("noads"));
}

TEST(LocalServiceStore, CorruptEntitlementsAreMovedAsideAndTheStoreStartsEmpty) {
    ManualClocks clocks;
    ScratchDir dir;
    const std::string file = dir.File(EntitlementStore::kFileName);
    // The three texts fail at different depths: JSON that is cut off, valid JSON that is not an
    // object, and the right members with a number where a product id belongs.
    for (const char* corrupt :
         {"{\"owned\": [\"noads\"", "[1,2,3]", "{\"owned\": [7], \"subscriptions\": {}, \"pending\": []}"}) {
        SCOPED_TRACE(corrupt);
        // Truncation replaces the file written by the previous round's purchase, and the temporary
        // stream is closed before the launch reads it.
        std::ofstream(file, std::ios::trunc) << corrupt;
        // The entitlements are read while the service is constructed, so the capture has to come
        // before the launch.
        LogCapture log;
        Launch run(clocks, dir.str());
        EXPECT_TRUE(log.Contains("corrupt")) << log.Text();
        EXPECT_TRUE(std::filesystem::exists(file + ".corrupt"));
        run.service.InitializeStore();
        EXPECT_FALSE(run.Active("noads"));
        run.service.Purchase("noads");
        EXPECT_EQ(run.Frame(),
                  (Events{"store_initialized", "products_retrieved", "purchase_succeeded:noads"}));
        // Removed so that the existence check in the next round proves a new move and not this
        // one.
        std::filesystem::remove(file + ".corrupt");
    }
}

TEST(LocalServiceStore, SubscriptionRunsOutOnTheInjectedUtcClock) {
    ManualClocks clocks;
    ScratchDir dir;
    constexpr int64_t kDayMs = 86400000;
    Launch run(clocks, dir.str());
    run.service.InitializeStore();
    run.service.Purchase("vip");
    run.Frame();
    auto vip = run.service.GetProduct("vip").value();
    ASSERT_TRUE(vip.subscription.has_value());
    EXPECT_TRUE(vip.subscription->isSubscribed);
    EXPECT_DOUBLE_EQ(vip.subscription->remainingSeconds.value(), 7 * 86400.0);

    // Only the UTC clock moves and no frame is run, yet GetProduct reports the new remaining time:
    // 7 - 6 = 1 day, or 86400 seconds.
    clocks.utcMs += 6 * kDayMs;
    vip = run.service.GetProduct("vip").value();
    EXPECT_TRUE(vip.purchaseActive);
    EXPECT_DOUBLE_EQ(vip.subscription->remainingSeconds.value(), 86400.0);
    run.service.Purchase("vip");
    EXPECT_EQ(run.Frame(), (Events{"purchase_failed:vip:already_owned"}));

    // 6 + 1 days is the full period to the millisecond, and at that moment the subscription
    // already counts as over. The new launch also shows that the end of the period survives a
    // restart.
    clocks.utcMs += kDayMs;  // the period's last millisecond has passed
    Launch later(clocks, dir.str());
    later.service.InitializeStore();
    vip = later.service.GetProduct("vip").value();
    EXPECT_FALSE(vip.purchaseActive);
    EXPECT_FALSE(vip.subscription->isSubscribed);
    // An ended subscription has no remaining time at all, rather than a remaining time of zero.
    EXPECT_FALSE(vip.subscription->remainingSeconds.has_value());
    later.service.Purchase("vip");
    EXPECT_EQ(later.Frame(), (Events{"store_initialized", "products_retrieved", "purchase_succeeded:vip"}));
    EXPECT_TRUE(later.Active("vip"));
}

// The failure is reported only after the store's delay of 0.5 seconds has passed, so the first
// frame is empty. After it the product list stays empty.
TEST(LocalServiceStore, FailingInitialiseReportsAndStaysNotReady) {
    ManualClocks clocks;
    Launch run(clocks, "", R"({"ready": {"store": 0.5, "store_fails": true}})");
    run.service.InitializeStore();
    EXPECT_TRUE(run.Frame().empty());
    clocks.Advance(0.5);
    EXPECT_EQ(run.Frame(), (Events{"store_initialize_failed"}));
    EXPECT_FALSE(run.service.IsStoreInitialized());
    EXPECT_TRUE(run.service.GetAllProducts().empty());
}

}  // namespace
}  // namespace sh::service
