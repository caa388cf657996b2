// Loading the test settings from served remote variables, and their single whole-run instance.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/config/ABTest.h"
#include "game/config/DVR.h"
#include "game/config/SettingsDump.h"
#include "service/LocalService.h"

namespace sh::game {
namespace {

using service::LocalService;
using service::LocalServiceConfig;
using service::ParseLocalServiceConfig;

// Checks the path of a setting from served JSON to a field: Serving wraps an object of variables
// into a service config, ScopedServiceInstance makes that service the current one, and Load copies
// its values into ABTestValues. The service has to be installed before Load, or before an ABTest
// component is created, because creation loads too. The last tests cover the settings dump, which
// writes these fields out as JSON.
LocalServiceConfig Serving(const std::string& remoteVariables) {
    return ParseLocalServiceConfig(R"({"remote_variables": )" + remoteVariables + "}");
}

// A bad value costs only its own key: I_FIRST_IS in the same set still loads, and the single
// warning shows that it raised none.
TEST(ABTest, WrongTypedServedValueFallsBackToTheDefaultWithAWarning) {
    LogCapture log;
    LocalService service(Serving(R"({"I_FIRST_IS": 7, "B_STAR_SYSTEM": "yes"})"));
    ScopedServiceInstance installed(service);
    ABTestValues settings;
    settings.Load();
    EXPECT_EQ(settings.first_is, 7);
    EXPECT_FALSE(settings.is_star_system_active);
    EXPECT_TRUE(log.Contains("\"B_STAR_SYSTEM\" expects a bool but got a string")) << log.Text();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(ABTest, ShortRemoteMemberServesTheSameKeys) {
    LocalService service(ParseLocalServiceConfig(R"({"remote": {"I_FIRST_IS": 7}})"));
    ScopedServiceInstance installed(service);
    ABTestValues settings;
    settings.Load();
    EXPECT_EQ(settings.first_is, 7);
}

TEST(ABTest, ServedValuesReachTheFieldsOnlyWhenLoaded) {
    LocalService service(Serving(R"({"I_IS_INTERVAL": 25, "B_FOOTER_MENU": true, "F_UPGRADE_RV_DELAY": 0.1,
                                     "S_LEVELWISE_REWARDS_LEVEL_PROGRESSION_SLOW": "{\"rewardsList\": [1]}"})"));
    ABTestValues settings;
    ScopedServiceInstance installed(service);
    EXPECT_EQ(DVR::IS_INTERVAL(), 25);    // the registry answers at once...
    EXPECT_EQ(settings.is_interval, 40);  // ...the copy changes only with a load
    settings.Load();
    EXPECT_EQ(settings.is_interval, 25);
    EXPECT_TRUE(settings.FooterMenu());
    // Exact equality holds because the served double 0.1 narrows to the same float as the literal
    // 0.1f.
    EXPECT_EQ(settings.upgrade_rv_delay, 0.1f);
    EXPECT_EQ(settings.BaseRewardsSlowLevelProgression, R"({"rewardsList": [1]})");
}

TEST(ABTest, SagaMapTextsLoseTheirBackslashesAndTheRewardListIsKeptAsServed) {
    // The raw string holds real backslashes. They survive the trip because dump() escapes them
    // again before the config is parsed, so Load sees the text exactly as written here.
    const std::string escaped = R"({\"starsRequiredToUnlockNextSection\": 4, \"nodesInSection\": 2})";
    nlohmann::json served = nlohmann::json::object();
    for (const char* key : {"S_SAGA_MAP_ISLAND_COLORS", "S_SAGA_MAP_WATER_COLORS", "S_SAGA_MAP_SECTION_DATA",
                            "S_SAGA_MAP_DEFAULT_SECTION_DATA", "S_LEVELWISE_REWARDS_LEVEL_PROGRESSION_SLOW"})
        served[key] = escaped;
    LocalService service(Serving(served.dump()));
    ScopedServiceInstance installed(service);
    ABTestValues settings;
    settings.Load();

    const std::string plain = R"({"starsRequiredToUnlockNextSection": 4, "nodesInSection": 2})";
    for (const std::string* text :
         {&settings.saga_map_island_colors, &settings.saga_map_water_colors, &settings.saga_map_section_data,
          &settings.saga_map_default_section_data}) {
        EXPECT_EQ(*text, plain);
        EXPECT_EQ(nlohmann::json::parse(*text)["nodesInSection"], 2);
    }
    EXPECT_EQ(settings.BaseRewardsSlowLevelProgression, escaped);
}

TEST(ABTest, ADoubleBeyondFloatRangeKeepsTheDefault) {
    LogCapture log;
    // 1e300 is a valid double but far above the largest float, about 3.4e38, so the type check
    // alone would not catch it.
    LocalService service(Serving(R"({"F_IAP_CLOSE_BUTTON_DELAY": 1e300})"));
    ScopedServiceInstance installed(service);
    ABTestValues settings;
    settings.Load();
    EXPECT_EQ(settings.iap_close_button_delay, 2.0f);
    EXPECT_TRUE(log.Contains("F_IAP_CLOSE_BUTTON_DELAY")) << log.Text();
}

TEST(ABTest, LivesForTheWholeRunAndASecondCopyDestroysItself) {
    World world;
    WorldScope scope{world};
    LocalService first(Serving(R"({"I_FIRST_IS": 5})"));
    // Held by pointer so that this install can end before the second service is installed further
    // down.
    auto installed = std::make_unique<ScopedServiceInstance>(first);
    ABTest* a = world.Create("ABTest")->AddComponent<ABTest>();
    EXPECT_EQ(ABTest::instance, a);
    EXPECT_EQ(a->first_is, 5) << "loaded at creation";

    installed.reset();
    LocalService later(Serving(R"({"I_FIRST_IS": 9})"));
    ScopedServiceInstance reinstalled(later);
    world.DestroySceneObjects();  // a scene load
    ABTest* b = world.Create("ABTest")->AddComponent<ABTest>();
    // The copy shows the class default of 3, neither the 9 now served nor the first one's 5. It
    // can still be read because its destruction waits for FlushDestroyed.
    EXPECT_EQ(b->first_is, 3) << "a second copy loads nothing";
    world.FlushDestroyed();
    EXPECT_EQ(world.FindObjectsOfType<ABTest>().size(), 1u);
    EXPECT_EQ(ABTest::instance, a);
    EXPECT_EQ(a->first_is, 5) << "the first keeps its values";

    // An explicit reload is what brings in the newly installed service's 9; the scene load alone
    // left the old value.
    a->LoadABTests();
    EXPECT_EQ(a->first_is, 9);
    // Destroying the owner clears the static instance. The settings dump test further down asserts
    // that it is null, so a leftover here would break it.
    world.DestroyImmediate(a->gameObject());
    EXPECT_EQ(ABTest::instance, nullptr);
}

TEST(SettingsDump, IsSortedAndDeterministic) {
    ABTestValues settings;
    settings.iap_close_button_delay = 0.1f;
    settings.saga_map_water_colors = "quote \" backslash \\ newline \n";
    const std::string text = SettingsToJson(settings);
    EXPECT_EQ(text, SettingsToJson(settings));
    EXPECT_NE(text.find("\"iap_close_button_delay\": 0.1,"), std::string::npos) << text;

    // An ordered_json keeps the order of the text. The plain json type sorts its keys, so the
    // order check below would pass whatever the dump wrote.
    const auto parsed = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(parsed["saga_map_water_colors"], settings.saga_map_water_colors);
    std::string previous;
    for (const auto& [name, value] : parsed.items()) {
        EXPECT_LT(previous, name);
        previous = name;
    }
}

TEST(SettingsDump, WritesTheEffectiveValuesOrReportsTheFailure) {
    LocalService service(Serving(R"({"I_FIRST_IS": 4})"));
    ScopedServiceInstance installed(service);
    const std::string path = ::testing::TempDir() + "sinkhole_settings_dump.json";
    // With no component alive, the 4 read back can only have come from the installed service.
    ASSERT_EQ(ABTest::instance, nullptr);
    ASSERT_TRUE(WriteCurrentSettingsDump(path));
    std::ifstream in(path);
    const auto dumped = nlohmann::json::parse(in);
    EXPECT_EQ(dumped["first_is"], 4);
    std::remove(path.c_str());

    LogCapture log;
    // The directory does not exist, so the file cannot be opened; the caller gets false and the
    // log names the path.
    EXPECT_FALSE(WriteCurrentSettingsDump("/nonexistent-dir/settings.json"));
    EXPECT_TRUE(log.Contains("/nonexistent-dir/settings.json")) << log.Text();
}

}  // namespace
}  // namespace sh::game
