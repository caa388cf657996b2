// Ad pacing over 50 levels of autoplay with the default pacing: every interstitial decision is
// checked against the rules replayed from what the run did (finished attempts, when the last
// interstitial showed); with ad removal owned none shows. The table the first run prints is
// the one in the monetization notes.

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>

#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/monetization/Advert.h"
#include "game/services/SaveManager.h"
#include "service/EntitlementStore.h"
#include "service/LocalServiceConfig.h"
#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::ScratchDir;

struct PacingRun {
    std::vector<struct Decision> decisions;
    std::vector<double> rewardedAt;  // game time of every rewarded ad's payout
};

struct Decision {
    double time;
    int attempts;    // finished attempts when play ended
    int visualLevel;
    std::string line;
    bool shown() const { return line.find(": shown") != std::string::npos; }
};

// Runs autoplay until `count` play ends were decided on, and on until `minShown` of them showed
// an interstitial.
PacingRun PlayLevels(GameHarness& h, size_t count, int minShown = 0) {
    PacingRun run;
    std::vector<Decision>& out = run.decisions;
    int opened = 0;
    h.service().OnInterstitialOpened.Subscribe([&opened](const AdEvent&) { ++opened; });
    h.service().OnRewardedAdRewarded.Subscribe([&run, &h](const AdEvent&) { run.rewardedAt.push_back(h.GameTime()); });
    const double limit = 3600;
    auto shownSoFar = [&out] {
        return static_cast<int>(std::count_if(out.begin(), out.end(), [](const Decision& d) { return d.shown(); }));
    };
    while ((out.size() < count || shownSoFar() < minShown) && h.GameTime() < limit) {
        h.Frame();
        if (!advert::instance) continue;
        const auto& all = advert::instance->Decisions();
        while (out.size() < all.size()) {
            GameManager* gm = GameManager::gm;
            out.push_back({h.GameTime(), SaveManager::LoadInt(advert::KEY_ATTEMPTS, 0),
                           gm ? gm->visualLevelNumber() : 0, all[out.size()]});
        }
    }
    h.RunSeconds(1);
    int shown = 0;
    for (const Decision& d : out) shown += d.shown();
    EXPECT_EQ(opened, shown) << "every interstitial decided on showed, and nothing else did";
    return run;
}

TEST(AdPacingScene, FiftyLevelsOfAutoplayWithTheDefaultPacing) {
    HarnessOptions o;
    o.autoplay = true;
    o.service.remoteVariables["B_HOURGLASS"] = true;  // hourglasses show only with it on
    o.boot = true;                                    // which the boot scene's test settings read
    GameHarness h(o);
    // Fifty levels at least, and on until the tenth interstitial (the attribution milestone):
    // how many come in fifty depends on how many hourglasses the bot happens to swallow, each
    // a rewarded ad that holds the next interstitial back.
    const PacingRun run = PlayLevels(h, 50, 11);
    const std::vector<Decision>& decisions = run.decisions;
    ASSERT_GE(decisions.size(), 50u);
    EXPECT_FALSE(run.rewardedAt.empty()) << "the bot takes hourglasses, which play rewarded ads";

    // The rules by hand: no interstitial before 3 finished attempts; then one when 40 s of game
    // time passed since the last interstitial or rewarded ad, and 80 s since the last rewarded.
    double lastShown = 0;
    int shown = 0;
    size_t rv = 0;
    double lastRewarded = -1e9;
    std::printf("| attempt | level | interstitial at the end of play |\n|---|---|---|\n");
    for (size_t i = 0; i < decisions.size(); ++i) {
        const Decision& d = decisions[i];
        while (rv < run.rewardedAt.size() && run.rewardedAt[rv] <= d.time) lastRewarded = run.rewardedAt[rv++];
        const double sinceAd = d.time - std::max(lastShown, lastRewarded);
        const bool expected = d.attempts >= 3 && sinceAd >= 40 - 1e-6 && d.time - lastRewarded >= 80 - 1e-6;
        EXPECT_EQ(d.shown(), expected) << d.line << " at " << d.time << " s, attempt " << d.attempts;
        if (d.shown()) {
            lastShown = d.time;
            ++shown;
        }
        std::printf("| %zu | %d | %s |\n", i + 1, d.visualLevel, d.line.substr(d.line.find(": ") + 2).c_str());
    }
    EXPECT_GT(shown, 10);
    EXPECT_EQ(SaveManager::LoadInt(advert::KEY_IS_WATCHED, 0), shown);
    EXPECT_TRUE(h.JournalHas("\"name\":\"IS_watched_1\""));
    EXPECT_TRUE(h.JournalHas("\"name\":\"IS_watched_10\""));
}

TEST(AdPacingScene, NoInterstitialWithAdRemovalOwned) {
    ScratchDir dir;
    {
        service::EntitlementStore owned((std::filesystem::path(dir.Path()) / service::EntitlementStore::kFileName).string());
        owned.AddOwned("sinkhole.noads");
    }
    HarnessOptions o;
    o.autoplay = true;
    o.dataDir = dir.Path();
    o.service = service::ParseLocalServiceConfig(
        R"({"store": {"products": [{"id": "sinkhole.noads", "type": "non-consumable", "price": 2.99}]}})");
    GameHarness h(o);
    const std::vector<Decision> decisions = PlayLevels(h, 50).decisions;
    ASSERT_GE(decisions.size(), 50u);
    for (const Decision& d : decisions) EXPECT_NE(d.line.find("ad removal owned"), std::string::npos) << d.line;
    EXPECT_FALSE(h.JournalHas("\"kind\":\"interstitial\",\"op\":\"show\""));
    EXPECT_TRUE(h.JournalHas("\"kind\":\"banner\",\"op\":\"hide\""));
}

}  // namespace
}  // namespace sh::game
