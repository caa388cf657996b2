/*
 * Drives the static Haptics and Platform services, then reads back what they recorded: plays,
 * opened addresses, review requests and log lines. The fixture resets both services before and
 * after each test, since their state outlives a test and the exact counts need an empty start.
 * Where log lines matter, a LogCapture is created before the calls it watches.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"

namespace sh {
namespace {

// Writes each rumble's length into a list owned by the test, so one vector shows both how many
// calls came and in what order.
class FakeRumble : public RumbleDevice {
public:
    explicit FakeRumble(std::vector<uint32_t>* log) : log_(log) {}
    void Rumble(float low, float high, uint32_t ms) override {
        EXPECT_GE(low, 0.0f);
        EXPECT_LE(high, 1.0f);
        log_->push_back(ms);
    }
    // A stop is logged as 0, which sets it apart from a rumble of some length in the same list.
    void Stop() override { log_->push_back(0); }

private:
    std::vector<uint32_t>* log_;
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Haptics::Reset();
        Platform::Reset();
    }
    void TearDown() override {
        Haptics::Reset();
        Platform::Reset();
    }
};

TEST_F(PlatformTest, HapticsRecordsPresetsWithGameTimeOnlyWhileEnabled) {
    World world;
    WorldScope scope(world);
    std::vector<HapticRecord> heard;
    Haptics::SetListener([&](const HapticRecord& r) { heard.push_back(r); });
    std::vector<uint32_t> rumbles;
    Haptics::SetDevice(std::make_unique<FakeRumble>(&rumbles));

    // Two steps of 0.25 put the plays at 0.25 and 0.5 on the world's clock, so the recorded times
    // do not depend on how fast the test runs.
    world.clock().Advance(0.25);
    Haptics::Play(HapticKind::LightImpact);
    world.clock().Advance(0.25);
    Haptics::Play(HapticKind::Failure);
    Haptics::SetEnabled(false);
    // Played while disabled, so it must reach neither the record, the listener nor the device.
    Haptics::Play(HapticKind::HeavyImpact);
    Haptics::SetEnabled(true);
    Haptics::Play(HapticKind::Success);

    ASSERT_EQ(Haptics::Played().size(), 3u);
    EXPECT_EQ(Haptics::Played()[0].kind, HapticKind::LightImpact);
    EXPECT_DOUBLE_EQ(Haptics::Played()[0].time, 0.25);
    EXPECT_EQ(Haptics::Played()[1].kind, HapticKind::Failure);
    EXPECT_DOUBLE_EQ(Haptics::Played()[1].time, 0.5);
    EXPECT_EQ(Haptics::Played()[2].kind, HapticKind::Success);
    EXPECT_EQ(heard.size(), 3u);
    // Three rumbles, and the switch turning off stopped the motors.
    ASSERT_EQ(rumbles.size(), 4u);
    // The list reads light, failure, 0, success: SetEnabled(false) came after two plays, so its
    // stop sits at index 2.
    EXPECT_EQ(rumbles[2], 0u);
    EXPECT_LT(rumbles[0], rumbles[1]) << "a light tap is shorter than a failure buzz";
    EXPECT_EQ(HapticKindName(HapticKind::MediumImpact), "MediumImpact");
}

TEST_F(PlatformTest, HapticsWithoutAnyDeviceOnlyRecords) {
    // No SDL in this process: no device is found and nothing fails.
    EXPECT_EQ(CreateControllerRumbleDevice(), nullptr);
    Haptics::Play(HapticKind::MediumImpact);
    EXPECT_EQ(Haptics::Played().size(), 1u);
    // With the play above this makes kRecordCapacity + 11 plays, and the record must stay at
    // kRecordCapacity.
    for (int i = 0; i < static_cast<int>(Haptics::kRecordCapacity) + 10; ++i)
        Haptics::Play(HapticKind::LightImpact);
    EXPECT_EQ(Haptics::Played().size(), Haptics::kRecordCapacity);
}

TEST_F(PlatformTest, OnlyHttpAndHttpsAddressesOpen) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://sinkhole.example/legal", true},
        {"http://sinkhole.example", true},
        {"HTTPS://SINKHOLE.EXAMPLE/a?b=c&d=e", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://sinkhole.example", false},
        {"sinkhole.example", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a b", false},
        {"https://a.example/\n--new-window", false},
        {"", false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(Platform::OpenURL(c.url), c.opens) << c.url;
        if (!c.opens) {
            EXPECT_TRUE(log.Contains("refused")) << c.url;
        }
        // The only newline allowed is the last character. With none, find gives npos, which is
        // below no size, so the check passes too. The address with a line break in it must
        // therefore not be logged raw.
        EXPECT_FALSE(log.Text().find('\n') < log.Text().size() - 1) << "one line per call: " << log.Text();
    }
    // Only the three addresses that open are recorded; refused ones leave no entry.
    EXPECT_EQ(Platform::OpenedUrls().size(), 3u);
}

TEST_F(PlatformTest, ReachabilityNeedsAnInterfaceUpBesidesLoopbackAndObeysOffline) {
    using I = NetworkInterfaceInfo;
    EXPECT_FALSE(Platform::AnyInterfaceReachable({}));
    EXPECT_FALSE(Platform::AnyInterfaceReachable({I{"lo", true, true}}));
    EXPECT_FALSE(Platform::AnyInterfaceReachable({I{"lo", true, true}, I{"eth0", false, false}}));
    // The flags are up, then loopback: eth0 counts once it is up, while lo never counts.
    EXPECT_TRUE(Platform::AnyInterfaceReachable({I{"lo", true, true}, I{"eth0", true, false}}));

    // The host's own list always names loopback on Linux.
    const auto host = Platform::NetworkInterfaces();
    EXPECT_TRUE(std::any_of(host.begin(), host.end(), [](const I& i) { return i.loopback; }));
    // Compared with the host's own list rather than a fixed answer, as the test machine may have
    // no network.
    EXPECT_EQ(Platform::IsNetworkReachable(), Platform::AnyInterfaceReachable(host));

    Platform::SetForcedOffline(true);
    LogCapture log;
    EXPECT_FALSE(Platform::IsNetworkReachable());
    EXPECT_FALSE(Platform::IsNetworkReachable());
    // Two calls may log one line at most. None is accepted as well, since the answer may not have
    // changed.
    EXPECT_LE(log.Count(LogLevel::Info), 1) << "logged on a change only";
}

TEST_F(PlatformTest, ReviewRequestsAreCountedAndLogged) {
    LogCapture log;
    Platform::RequestReview();
    EXPECT_EQ(Platform::ReviewRequests(), 1);
    EXPECT_TRUE(log.Contains("review requested"));
}

}  // namespace
}  // namespace sh
