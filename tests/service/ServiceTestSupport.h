/*
 * Gives service tests time that moves only on request, a readable log of what the service signals,
 * and a directory that is deleted afterwards. A test hands the callbacks of ManualClocks to the
 * code under test, moves time with Advance, and then compares the strings returned by
 * EventRecorder::Take with the sequence it expects. The clock callbacks and the event handlers
 * hold pointers to their helper objects, so these must stay alive, and in the same place, for as
 * long as the callbacks can run.
 */
#pragma once
// Shared pieces of the service tests: hand-driven clocks, a recorder of delivered events and a
// scratch directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "service/LocalService.h"

namespace sh::service::testing {

// Real and game time advanced by hand; UTC starts at 2027-01-01T09:00:00Z.
struct ManualClocks {
    // Real and game time are in seconds and UTC is in milliseconds. They are separate members so
    // that a test can move one without the others, for example real time while the game stands
    // still.
    double real = 0.0;
    double game = 0.0;
    int64_t utcMs = 1798794000000;

    ServiceClocks Clocks() {
        // The callbacks read the members at the moment of each call, so a later Advance is seen
        // without fetching the clocks again.
        return ServiceClocks{[this] { return game; }, [this] { return real; }, [this] { return utcMs; }};
    }
    void Advance(double seconds) {
        real += seconds;
        game += seconds;
        // The cast drops fractions of a millisecond: Advance(1.5) adds 1500, Advance(0.0004) adds
        // nothing to UTC although the other two clocks move.
        utcMs += static_cast<int64_t>(seconds * 1000.0);
    }
};

// Every event the service delivers, as "signal:argument" text, in delivery order.
class EventRecorder {
public:
    // Records only what is signalled after construction, so it has to be created before the step
    // whose events matter.
    explicit EventRecorder(game::AdsAnalyticsService& s) {
        s.OnInitialized.Subscribe([this] { Add("initialized"); });
        s.OnRemoteConfigReady.Subscribe([this] { Add("remote_config_ready"); });
        s.OnRewardedAdStarted.Subscribe([this](const game::AdEvent& e) { Add("rv_started:" + e.placement); });
        s.OnRewardedAdRewarded.Subscribe(
            [this](const game::AdEvent& e) { Add("rv_rewarded:" + e.placement); });
        s.OnRewardedAdClosed.Subscribe([this](const game::AdEvent& e) { Add("rv_closed:" + e.placement); });
        s.OnRewardedAdFailed.Subscribe([this](const game::AdEvent& e) { Add("rv_failed:" + e.placement); });
        s.OnRewardedAdAvailabilityChanged.Subscribe(
            [this](bool available) { Add(std::string("rv_available:") + (available ? "true" : "false")); });
        s.OnHighValueRewardedAdAvailabilityChanged.Subscribe(
            [this](bool available) { Add(std::string("hv_available:") + (available ? "true" : "false")); });
        s.OnInterstitialOpened.Subscribe([this](const game::AdEvent& e) { Add("is_opened:" + e.placement); });
        s.OnInterstitialClosed.Subscribe([this](const game::AdEvent& e) { Add("is_closed:" + e.placement); });
        s.OnInterstitialFailed.Subscribe([this](const game::AdEvent& e) { Add("is_failed:" + e.placement); });
        s.OnBannerLoaded.Subscribe([this] { Add("banner_loaded"); });
        s.OnStoreInitialized.Subscribe([this] { Add("store_initialized"); });
        s.OnStoreInitializeFailed.Subscribe([this] { Add("store_initialize_failed"); });
        s.OnProductsRetrieved.Subscribe([this] { Add("products_retrieved"); });
        s.OnPurchaseSucceeded.Subscribe(
            [this](const game::StoreProduct& p) { Add("purchase_succeeded:" + p.id); });
        s.OnPurchaseFailed.Subscribe([this](const std::string& id, game::PurchaseFailure reason) {
            Add("purchase_failed:" + id + ":" + std::string(game::ToString(reason)));
        });
        s.OnPurchaseDeferred.Subscribe([this](const std::string& id) { Add("purchase_deferred:" + id); });
        s.OnPurchasesRestored.Subscribe([this] { Add("purchases_restored"); });
    }

    // The events recorded since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        // Swapping with an empty vector returns the events and clears the record in one step, so
        // each call covers only what happened since the previous one.
        taken.swap(events_);
        return taken;
    }

private:
    void Add(std::string e) { events_.push_back(std::move(e)); }
    std::vector<std::string> events_;
};

// A fresh directory under the system's temporary folder, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        // Test info exists only while a test is running, so a ScratchDir belongs in a test body or
        // fixture and not in a global.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs running at the same time apart; suite and test name
        // separate the tests within one process.
        std::string name = "sinkhole_service_" + std::to_string(::getpid()) + "_" + std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests have names with a slash, such as "Case/0", which would otherwise
        // become nested directories.
        for (char& c : name) c = c == '/' ? '_' : c;
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    std::string str() const { return path_.string(); }
    // Only builds the path; the file itself is not created.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace sh::service::testing
