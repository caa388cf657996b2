/*
 * Checks that a preferences store keeps typed values across a close and reopen, hands back the
 * caller's fallback when a key is missing or holds another type, and shares nothing with the save
 * file. Each test opens its stores in a temporary directory of its own, so nothing carries over
 * between tests.
 */
#include "engine/data/Preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/data/SaveFile.h"
#include "tests/data/TempDir.h"

namespace sh {
namespace {

using testing::TempDir;

TEST(PreferencesTest, ValuesPersistAndKeysCanBeDeleted) {
    TempDir dir;
    const std::string path = dir.File(Preferences::kFileName);
    const float denormal = std::numeric_limits<float>::denorm_min();
    {
        // The block ends this store's life before the second one opens, so the reads further down
        // come from the file and not from this object.
        Preferences p(path);
        ASSERT_TRUE(p.IsWritable());
        EXPECT_TRUE(p.SetInt("CurrentDay", -7));
        EXPECT_TRUE(p.SetFloat("WORD_HUNT_TimeSpentOnWordHunt", 12.25f));
        EXPECT_TRUE(p.SetFloat("tiny", denormal));
        EXPECT_TRUE(p.SetFloat("nan", std::nanf("")));
        EXPECT_TRUE(p.SetString("LastDayPlayed", "638712345600000000"));
        EXPECT_TRUE(p.SetString("empty", ""));
    }
    Preferences p(path);
    EXPECT_EQ(p.GetInt("CurrentDay"), -7);
    EXPECT_EQ(p.GetFloat("WORD_HUNT_TimeSpentOnWordHunt"), 12.25f);
    const float tiny = p.GetFloat("tiny");
    // Compared as bytes, because a float mode that treats subnormals as zero could let a value
    // flushed to 0 pass an ordinary comparison.
    EXPECT_EQ(std::memcmp(&tiny, &denormal, sizeof tiny), 0);
    EXPECT_TRUE(std::isnan(p.GetFloat("nan")));
    EXPECT_EQ(p.GetString("LastDayPlayed"), "638712345600000000");
    EXPECT_TRUE(p.HasKey("empty"));
    // A stored empty string counts as a value, so the fallback must not replace it.
    EXPECT_EQ(p.GetString("empty", "fallback"), "");

    EXPECT_TRUE(p.DeleteKey("CurrentDay"));
    EXPECT_FALSE(p.HasKey("CurrentDay"));
    EXPECT_EQ(p.GetInt("CurrentDay", 4), 4);
    EXPECT_TRUE(p.HasKey("LastDayPlayed"));
    EXPECT_TRUE(p.DeleteAll());
    EXPECT_TRUE(p.Entries().empty());
}

TEST(PreferencesTest, AnotherTypeThanAskedGivesTheFallbackAndALogLine) {
    TempDir dir;
    Preferences p(dir.File(Preferences::kFileName));
    ASSERT_TRUE(p.SetString("s", "12"));
    ASSERT_TRUE(p.SetFloat("f", 1.5f));
    // Capture starts after the setup writes, so the count below covers the four mismatched reads,
    // one warning each.
    LogCapture log;
    EXPECT_EQ(p.GetInt("s", -1), -1);
    EXPECT_EQ(p.GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(p.GetInt("f", -1), -1);
    EXPECT_EQ(p.GetString("f", "fb"), "fb");
    EXPECT_EQ(log.Count(LogLevel::Warning), 4) << log.Text();
}

TEST(PreferencesTest, IsASeparateFileFromTheSaveFile) {
    TempDir dir;
    Preferences prefs(dir.File(Preferences::kFileName));
    SaveFile save(dir.File(SaveFile::kFileName));
    ASSERT_TRUE(prefs.SetInt("shared", 1));
    ASSERT_TRUE(save.SetInt("shared", 2));
    ASSERT_TRUE(prefs.SetInt("prefsOnly", 3));
    EXPECT_FALSE(save.Has("prefsOnly"));
    EXPECT_EQ(prefs.GetInt("shared"), 1);
    EXPECT_EQ(save.GetInt("shared", 0), 2);
    // Clearing the preferences must leave the save file's value for the same key at 2.
    EXPECT_TRUE(prefs.DeleteAll());
    EXPECT_EQ(save.GetInt("shared", 0), 2);
    EXPECT_NE(prefs.Path(), save.Path());
}

}  // namespace
}  // namespace sh
