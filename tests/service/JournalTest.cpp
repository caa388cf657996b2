// The event journal: what it records, in what form, and what it never records.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "service/LocalService.h"
#include "tests/service/ServiceTestSupport.h"

namespace sh::service {
namespace {

using testing::ManualClocks;
using testing::ScratchDir;

// The value is distinctive so that finding it in the output can only mean a leak, not a chance
// match.
constexpr const char* kToken = "tok-Zq81-SECRET";

// Binary mode keeps the bytes as written, so two files can be compared exactly. A file that cannot
// be opened gives an empty string rather than an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A short session touching every kind of call; returns the journal text.
std::string RunSession(const ScratchDir& dir, const std::string& name) {
    // Each session gets its own clocks starting from the same moment, without which the time
    // fields of two runs would differ.
    ManualClocks clocks;
    const std::string config = std::string(R"({"token": ")") + kToken + R"(",
        "ready": {"service": 0.5},
        "ads": {"rewarded": {"duration": 1.0}},
        "store": {"products": [{"id": "noads", "type": "non-consumable", "price": 2.99}]}})";
    // The data directory is named after the session. If two sessions shared one, the second would
    // find noads already owned, its purchase would fail and the journals would differ.
    const std::string dataDir = dir.File(name + ".data");
    std::filesystem::create_directories(dataDir);
    LocalService service(ParseLocalServiceConfig(config),
                         LocalServiceOptions{clocks.Clocks(), dataDir, dir.File(name)});
    EXPECT_TRUE(service.journal().IsOpen());
    // The clock moves first and the pump follows, so whatever falls due within the step is
    // delivered in that same frame.
    auto frame = [&](double seconds) {
        clocks.Advance(seconds);
        service.Pump();
    };
    service.InitializeStore();
    service.DesignEvent("FTUE:BeforeLoading", 0.0f);
    frame(0.5);
    service.LevelStarted(3);
    service.ResourceEvent(game::ResourceFlow::Source, "Coins", 125.5f, "Reward", "EndScreen");
    service.RewardedAdSuggested("Revive", game::PlacementType::Default);
    // The ad lasts 1.0 second, so the short frame shows it open and the full second after it
    // brings it to its end before the interstitial is asked for.
    service.ShowRewardedAd("Revive");
    frame(1.0 / 60);
    frame(1.0);
    service.LevelCompleted();
    service.AttributionEvent("Level_achieved_5");
    service.PackageSuggested("QuillonGames.MetaSytems.WordHunt", true);
    service.ShowInterstitial("TimerUp");
    service.LoadBanner();
    service.ShowBanner();
    service.Purchase("noads");
    service.OpenPrivacySettings();
    service.DesignEvent(std::string("Gameplay:") + kToken, 1.25f);  // a token must not leak even by accident
    // This last pump delivers the events queued by the calls above, so that they too reach the
    // journal.
    frame(1.0 / 60);
    // The service is still alive while the file is read, so the test relies on lines reaching the
    // file without waiting for the journal to be closed.
    return ReadFile(dir.File(name));
}

TEST(Journal, IdenticalRunsGiveIdenticalFilesWithOneOrderedObjectPerLine) {
    ScratchDir dir;
    const std::string first = RunSession(dir, "a.jsonl");
    const std::string second = RunSession(dir, "b.jsonl");
    // Two missing or empty files would compare equal, so this check has to come before the
    // comparison.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    std::istringstream lines(first);
    std::string line;
    std::set<std::string> kinds;
    int64_t seq = 0;
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        // The ordered variant keeps members in the order of the text; plain nlohmann::json would
        // sort them by name and hide a wrong order.
        const auto entry = nlohmann::ordered_json::parse(line);
        std::vector<std::string> names;
        for (const auto& [name, value] : entry.items()) names.push_back(name);
        // Guards the begin() + 7 below, which needs at least seven names.
        ASSERT_GE(names.size(), 7u);
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7),
                  (std::vector<std::string>{"seq", "game_time", "real_time", "utc", "dir", "kind", "op"}));
        // The count is raised before comparing, so the first line must be 1 and no number may be
        // skipped or repeated.
        EXPECT_EQ(entry["seq"].get<int64_t>(), ++seq);
        kinds.insert(entry["kind"].get<std::string>());
    }
    // RunSession has to make at least one call for each kind listed here; a new kind needs a call
    // there as well.
    for (const char* kind : {"design", "resource", "progression", "rv_suggested", "attribution", "rewarded",
                             "interstitial", "banner", "store", "package_usage", "privacy", "service"})
        EXPECT_TRUE(kinds.count(kind)) << kind;

    // Fixed formats: times with three decimals, floats in their shortest exact form.
    EXPECT_NE(
        first.find(
            R"("game_time":0.500,"real_time":0.500,"utc":"2027-01-01T09:00:00.500Z","dir":"call","kind":"progression","op":"level_started","level":3})"),
        std::string::npos);
    EXPECT_NE(
        first.find(
            R"("op":"resource_event","flow":"Source","currency":"Coins","amount":125.5,"item_type":"Reward","item_id":"EndScreen"})"),
        std::string::npos);
    EXPECT_NE(
        first.find(
            R"("dir":"event","kind":"rewarded","op":"rewarded","placement":"Revive","high_value":false})"),
        std::string::npos);
}

TEST(Journal, TheServiceTokenNeverReachesTheJournalOrTheLog) {
    ScratchDir dir;
    // Created before the session so that messages logged from its very start are searched too.
    LogCapture log;
    const std::string journal = RunSession(dir, "events.jsonl");
    EXPECT_EQ(journal.find(kToken), std::string::npos);
    // Shows that the event was recorded with the token masked, not simply dropped.
    EXPECT_NE(journal.find(R"("name":"Gameplay:[redacted]")"), std::string::npos);
    EXPECT_FALSE(log.Contains(kToken));
}

// A token short enough to occur in the journal's own members and numbers ("1", "true",
// "seq") is redacted in text values only: every line stays JSON with its numbers intact.
TEST(Journal, ShortTokensAreRedactedFieldByField) {
    // These tokens collide with digits, literals, member names and the characters JSON escapes.
    // Replacing 1 across a finished line, for example, would destroy the number in "seq":1.
    for (const char* token : {"1", "0", "e", "true", "seq", "\"", "\\"}) {
        SCOPED_TRACE(token);
        // A new journal per token restarts the numbering, so the entry has seq 1. Format is used
        // without any file having been opened.
        Journal journal;
        journal.SetSecret(token);
        const std::string line =
            journal.Format(JournalRecord("call", "design", "design_event")
                               .Text("name", std::string("Level_1:") + token + ":true")
                               .Int("count", 1)
                               .Float("value", 10.5f)
                               .Bool("flag", true));
        nlohmann::ordered_json entry;
        ASSERT_NO_THROW(entry = nlohmann::ordered_json::parse(line)) << line;
        EXPECT_EQ(entry["seq"].get<int64_t>(), 1);
        EXPECT_EQ(entry["count"].get<int64_t>(), 1);
        EXPECT_EQ(entry["value"].get<double>(), 10.5);
        EXPECT_EQ(entry["flag"].get<bool>(), true);
        std::string name = entry["name"].get<std::string>();
        EXPECT_NE(name.find("[redacted]"), std::string::npos) << line;
        // The marker itself contains the letter e, so it must be cut out before looking for that
        // token. With token 1 the name reads Level_[redacted]:[redacted]:true, and two passes of
        // 10 characters each leave Level_::true.
        for (size_t at; (at = name.find("[redacted]")) != std::string::npos;) name.erase(at, 10);
        EXPECT_EQ(name.find(token), std::string::npos) << line;
    }
}

TEST(Journal, AnUnwritablePathIsReportedAndTheServiceCarriesOn) {
    LogCapture log;
    LocalService service;
    // The directory does not exist, so the file cannot be created. The calls after this have no
    // expectation of their own; they must simply run without a journal.
    EXPECT_FALSE(service.OpenJournal("/nonexistent-dir/for/sure/events.jsonl"));
    EXPECT_TRUE(log.Contains("cannot open")) << log.Text();
    service.DesignEvent("Gameplay:Still", 0.0f);
    service.Pump();
}

}  // namespace
}  // namespace sh::service
