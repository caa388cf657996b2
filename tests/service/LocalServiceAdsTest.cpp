// Ads and event delivery of the local service.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "service/LocalService.h"
#include "tests/service/ServiceTestSupport.h"

namespace sh::service {
namespace {

using game::AdKind;
using testing::EventRecorder;
using testing::ManualClocks;
using Events = std::vector<std::string>;

// A mistyped member in a test's JSON does not stop the test: it is logged and the default stays.
// Unexpected default behaviour in a test below is a reason to check its JSON first.
LocalServiceConfig Config(const std::string& json) {
    return ParseLocalServiceConfig(json);
}

// Drives a service by hand: a test calls Start once with its config, makes calls on service_, and
// uses Frame to move the clocks and collect what was delivered as strings. Start has to come
// first, as both pointers are null until then.
class LocalServiceAds : public ::testing::Test {
protected:
    void Start(const std::string& json) {
        service_ =
            std::make_unique<LocalService>(Config(json), LocalServiceOptions{clocks_.Clocks(), "", ""});
        // The recorder is attached before the first pump, so the startup events are recorded as
        // well.
        recorder_ = std::make_unique<EventRecorder>(*service_);
    }
    // One frame of `seconds`, then the events it delivered.
    Events Frame(double seconds = 0.0) {
        // Time moves before the pump, so an event due exactly at the end of the step belongs to
        // this frame. A step of 0.0 delivers only what is due already.
        clocks_.Advance(seconds);
        service_->Pump();
        return recorder_->Take();
    }

    // Members are destroyed in reverse order, so the recorder goes before the service it was built
    // on, and the service before the clocks.
    ManualClocks clocks_;
    std::unique_ptr<LocalService> service_;
    std::unique_ptr<EventRecorder> recorder_;
};

// The reload of 5 seconds matters: it keeps the second show, made from within the listener,
// without a loaded ad.
TEST_F(LocalServiceAds, EventsWaitForThePumpAndNeverArriveInsideACall) {
    Start(R"({"ads": {"rewarded": {"reload": 5}}})");
    EXPECT_EQ(Frame(), (Events{"initialized", "remote_config_ready", "rv_available:true"}));

    bool insideCall = false;
    int deliveredInsideCall = 0;
    int reshown = 0;
    service_->OnRewardedAdRewarded.Subscribe([&](const game::AdEvent&) {
        // The flag is true just while ShowRewardedAd runs, so the counter would rise if the reward
        // were delivered straight from the call.
        if (insideCall) ++deliveredInsideCall;
        // A listener that calls back into the service: its events wait for the next pump.
        if (reshown++ == 0) service_->ShowRewardedAd("Again");
    });

    insideCall = true;
    service_->ShowRewardedAd("Revive");
    insideCall = false;
    EXPECT_TRUE(recorder_->Take().empty());
    EXPECT_GT(service_->PendingEventCount(), 0u);

    // The failure of Again is missing from this list although it was requested during this pump.
    // An event queued by a listener is left for the next pump, which keeps listeners from
    // extending the pump they run in.
    EXPECT_EQ(Frame(),
              (Events{"rv_started:Revive", "rv_rewarded:Revive", "rv_closed:Revive", "rv_available:false"}));
    EXPECT_EQ(deliveredInsideCall, 0);
    EXPECT_EQ(Frame(), (Events{"rv_failed:Again"})) << "no ad is loaded while the first reloads";
}

struct OutcomeCase {
    const char* outcome;
    Events events;
    // GoogleTest finds this function by argument lookup and prints the outcome name for a case
    // instead of its raw bytes.
    friend void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.outcome; }
};

// Joins the fixture with a test parameter, so that Start and Frame are available to each outcome.
class RewardedOutcome : public LocalServiceAds, public ::testing::WithParamInterface<OutcomeCase> {};

// The loaded ad is used up whatever the outcome, so rv_available:false is expected even after a
// failed show.
TEST_P(RewardedOutcome, ShowDeliversTheConfiguredSequence) {
    Start(std::string(R"({"ads": {"rewarded": {"outcome": ")") + GetParam().outcome + R"("}}})");
    Frame();
    service_->ShowRewardedAd("FortuneWheel");
    Events expected = GetParam().events;
    expected.push_back("rv_available:false");
    EXPECT_EQ(Frame(), expected);
    EXPECT_EQ(Frame(1.0), (Events{"rv_available:true"})) << "reloaded after the default second";
}

// The outcome string serves twice, as the value put into the JSON and as the test's name suffix.
// It must therefore be unique and made of characters GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Outcomes, RewardedOutcome,
                         ::testing::Values(OutcomeCase{"rewarded",
                                                       {"rv_started:FortuneWheel", "rv_rewarded:FortuneWheel",
                                                        "rv_closed:FortuneWheel"}},
                                           OutcomeCase{"skipped",
                                                       {"rv_started:FortuneWheel", "rv_closed:FortuneWheel"}},
                                           OutcomeCase{"failed", {"rv_failed:FortuneWheel"}}),
                         [](const auto& info) { return std::string(info.param.outcome); });

// Only the reward is doubled; the start and the close still arrive once.
TEST_F(LocalServiceAds, DuplicateRewardedFaultDeliversTheRewardTwice) {
    Start(R"({"faults": {"duplicate_rewarded_event": true}})");
    Frame();
    service_->ShowRewardedAd("Revive");
    EXPECT_EQ(Frame(), (Events{"rv_started:Revive", "rv_rewarded:Revive", "rv_rewarded:Revive",
                               "rv_closed:Revive", "rv_available:false"}));
}

// The reward arrives when the 3 seconds are over, but no close follows. CloseAd has no effect, and
// after 100 more seconds the remaining time stands at 0.0 rather than going negative. No new ad
// becomes available while this one is open.
TEST_F(LocalServiceAds, NeverClosingAdStaysOpenAndBlocksFurtherAds) {
    Start(R"({"faults": {"ad_never_closes": true}, "ads": {"rewarded": {"duration": 3}}})");
    Frame();
    service_->ShowRewardedAd("Revive");
    EXPECT_EQ(Frame(), (Events{"rv_started:Revive", "rv_available:false"}));
    EXPECT_EQ(Frame(3.0), (Events{"rv_rewarded:Revive"}));
    service_->CloseAd();
    EXPECT_TRUE(Frame(100.0).empty());
    ASSERT_TRUE(service_->OpenAd().has_value());
    EXPECT_EQ(service_->OpenAd()->remainingSeconds, 0.0);
    EXPECT_FALSE(service_->IsRewardedAdAvailable());
}

TEST_F(LocalServiceAds, AnOpenAdCountsDownInRealTimeAndItsButtonsEndIt) {
    Start(R"({"ads": {"rewarded": {"duration": 5, "reload": 0}, "interstitial": {"duration": 2}}})");
    Frame();

    service_->ShowRewardedAd("Hourglass");
    // The countdown runs from the show call, so a frame of 1.5 out of 5 seconds leaves 3.5.
    EXPECT_EQ(Frame(1.5), (Events{"rv_started:Hourglass", "rv_available:false"}));
    auto open = service_->OpenAd();
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->kind, AdKind::Rewarded);
    EXPECT_EQ(open->placement, "Hourglass");
    EXPECT_DOUBLE_EQ(open->remainingSeconds, 3.5);
    service_->CloseAd();  // closed early: no reward
    // With a reload of 0 the next ad is available in the same frame as the close.
    EXPECT_EQ(Frame(), (Events{"rv_closed:Hourglass", "rv_available:true"}));

    service_->ShowRewardedAd("Hourglass");
    Frame(1.0);
    // Four seconds are left at this point, yet finishing gives the reward and the close at once,
    // unlike CloseAd above.
    service_->FinishAd();  // watched to the end
    EXPECT_EQ(Frame(), (Events{"rv_rewarded:Hourglass", "rv_closed:Hourglass", "rv_available:true"}));

    service_->ShowInterstitial("TimerUp");
    EXPECT_EQ(Frame(1.0), (Events{"is_opened:TimerUp"}));
    // Two frames of 1.0 reach the duration of 2 exactly, and reaching it is enough to close the
    // ad.
    EXPECT_EQ(Frame(1.0), (Events{"is_closed:TimerUp"}));
    EXPECT_FALSE(service_->OpenAd().has_value());
}

// The changes are listed out of order, 20 before 10, and must still apply by time. The frames add
// up to 2, then 10, where fill goes off, then 20, where it returns. The high-value ad has fill
// from the start but loads 2 seconds after the preload call, not before.
TEST_F(LocalServiceAds, FillChangesAtTheirTimesAndHighValueAdsNeedAPreload) {
    Start(R"({"ads": {"rewarded": {"fill_changes": [{"at": 20, "fill": true}, {"at": 10, "fill": false}]},
                      "high_value_rewarded": {"fill": true, "reload": 2}}})");
    EXPECT_EQ(Frame(), (Events{"initialized", "remote_config_ready", "rv_available:true"}));
    EXPECT_FALSE(service_->IsHighValueRewardedAdAvailable());
    service_->PreloadHighValueRewardedAd();
    EXPECT_TRUE(Frame(1.0).empty());
    EXPECT_EQ(Frame(1.0), (Events{"hv_available:true"}));
    EXPECT_EQ(Frame(8.0), (Events{"rv_available:false"}));
    EXPECT_EQ(Frame(10.0), (Events{"rv_available:true"}));

    service_->ShowHighValueRewardedAd("Revive");
    // High-value shows report through the same rv_ events; only the availability event is
    // separate.
    EXPECT_EQ(Frame(),
              (Events{"rv_started:Revive", "rv_rewarded:Revive", "rv_closed:Revive", "hv_available:false"}));
}

TEST_F(LocalServiceAds, ReadinessFollowsItsDelaysAndNeverMeansNever) {
    Start(R"({"ready": {"service": 1.0, "remote_config": 2.5, "store": "never"},
              "remote_variables": {"I_FIRST_IS": 7}})");
    // Asking for the store here makes the final check meaningful: the store stays down because of
    // its never delay, not because it was not requested.
    service_->InitializeStore();
    EXPECT_FALSE(service_->IsInitialized());
    EXPECT_FALSE(service_->IsRewardedAdAvailable()) << "no ads before the service is up";
    EXPECT_EQ(service_->GetRemoteInt("I_FIRST_IS", 3), 3) << "defaults until the remote config is ready";
    EXPECT_EQ(Frame(1.0), (Events{"initialized", "rv_available:true"}));
    // The frames add up to 2.5 seconds, the delay set for the remote config, and from here on the
    // served 7 replaces the caller's 3.
    EXPECT_EQ(Frame(1.5), (Events{"remote_config_ready"}));
    EXPECT_EQ(service_->GetRemoteInt("I_FIRST_IS", 3), 7);
    Frame(3600.0);
    EXPECT_FALSE(service_->IsStoreInitialized());
}

// No frame is run on purpose: with zero delays the state is already ready, even though the
// matching events still wait for a pump.
TEST_F(LocalServiceAds, ZeroDelaysAreReadyBeforeTheFirstFrame) {
    Start("{}");
    service_->InitializeStore();
    EXPECT_TRUE(service_->IsInitialized());
    EXPECT_TRUE(service_->IsRemoteConfigReady());
    EXPECT_TRUE(service_->IsStoreInitialized());
}

// Both calls come before the service is up and must be remembered. At 1 second the service is up
// but has no fill; at 2 seconds fill arrives and the banner shows without another call. The remote
// config event comes first because it was due at 0.
TEST_F(LocalServiceAds, BannerLoadsOnceItHasFillAndTheServiceIsUp) {
    Start(
        R"({"ready": {"service": 1}, "ads": {"banner": {"fill": false, "fill_changes": [{"at": 2, "fill": true}]}}})");
    service_->LoadBanner();
    service_->ShowBanner();
    EXPECT_EQ(Frame(1.0), (Events{"remote_config_ready", "initialized", "rv_available:true"}));
    EXPECT_FALSE(service_->IsBannerShowing());
    EXPECT_EQ(Frame(1.0), (Events{"banner_loaded"}));
    EXPECT_TRUE(service_->IsBannerShowing());
    service_->HideBanner();
    EXPECT_FALSE(service_->IsBannerShowing());
}

// A 7 converted to bool would also read as true, so it is the log line that shows the value was
// refused and the caller's default returned.
TEST_F(LocalServiceAds, ServedValueReadWithTheWrongTypeGivesTheDefault) {
    Start(R"({"remote_variables": {"I_FIRST_IS": 7}})");
    LogCapture log;
    EXPECT_TRUE(service_->GetRemoteBool("I_FIRST_IS", true));
    EXPECT_TRUE(log.Contains("I_FIRST_IS")) << log.Text();
}

}  // namespace
}  // namespace sh::service
