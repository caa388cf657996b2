/*
 * Checks how RegionSetter reads a token for each region from JSON text, picks one by the build's
 * region flag, and finds the region's name in a list of defines. Bad input gives empty tokens and
 * a log line that says what is wrong without showing a token.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/services/RegionSetter.h"

namespace sh::game {
namespace {

TEST(RegionSetter, TokenComesFromTheServiceConfigForTheBuildsRegion) {
    const char* config =
        R"({"token": "x", "region_tokens": {"chinese": "cn-secret-1", "global": "gl-secret-2"}})";
    LogCapture log;
    const RegionTokens tokens = RegionSetter::ReadTokens(config, "service.json");
    EXPECT_EQ(RegionSetter(true, tokens).FetchToken(), "cn-secret-1");
    EXPECT_EQ(RegionSetter(false, tokens).FetchToken(), "gl-secret-2");
    EXPECT_TRUE(RegionSetter(true, tokens).IsChinese());
    // The capture starts before ReadTokens, and the whole log must be empty, so a good config logs
    // nothing at all.
    EXPECT_EQ(log.Text(), "") << "tokens are never logged";
}

TEST(RegionSetter, MissingOrMalformedTokensAreLoggedWithoutTheirValues) {
    struct Case {
        const char* json;
        const char* logged;
    } cases[] = {
        {"not json", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"token": "t"})", "no \"region_tokens\""},
        {R"({"region_tokens": "cn-secret-1"})", "must be an object"},
        {R"({"region_tokens": {"chinese": 7, "global": "gl-secret-2"}})", "region_tokens.chinese"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const RegionTokens tokens = RegionSetter::ReadTokens(c.json, "service.json");
        EXPECT_TRUE(tokens.chinese.empty()) << c.json;
        EXPECT_TRUE(log.Contains(c.logged)) << c.json << "\n" << log.Text();
        // Bites in the last two cases, whose values contain "secret"; a message may name the key
        // but not quote the value.
        EXPECT_FALSE(log.Contains("secret")) << log.Text();
    }
    LogCapture log;
    EXPECT_TRUE(RegionSetter::ReadTokensFromFile("/nonexistent/service.json").global.empty());
    EXPECT_TRUE(log.Contains("cannot read"));
}

TEST(RegionSetter, DirectiveListNamesTheRegion) {
    // Names are split at semicolons, commas and spaces, empty pieces are skipped, and the match is
    // whole and case-sensitive: "A, CHINESE,B" counts, "CHINESE_X" does not.
    struct Case {
        const char* defines;
        bool chinese;
    } cases[] = {
        {"CHINESE", true},     {"A;CHINESE", true},   {"A, CHINESE,B", true},
        {"A B CHINESE", true}, {"", false},           {"CHINESE_X", false},
        {"chinese", false},    {"XCHINESE;B", false}, {";;,, CHINESE", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegionSetter::NamesChineseRegion(c.defines), c.chinese) << c.defines;
}

}  // namespace
}  // namespace sh::game
