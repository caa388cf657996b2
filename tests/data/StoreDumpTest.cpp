/*
 * Checks the JSON dump of a save file and a preferences store, both as a string and as a written
 * file. The first test compares the complete text, so layout, key order and number formatting are
 * all part of what is fixed. The other two cover stored bytes that JSON cannot carry and a path
 * that cannot be written.
 */
#include "engine/data/StoreDump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/data/Preferences.h"
#include "engine/data/SaveFile.h"
#include "tests/data/TempDir.h"

namespace sh {
namespace {

using testing::TempDir;

TEST(StoreDumpTest, ListsEveryKeyWithTypeAndValueSortedByKey) {
    TempDir dir;
    SaveFile save(dir.File(SaveFile::kFileName));
    Preferences prefs(dir.File(Preferences::kFileName));
    // Written out of order: the dump must not depend on it.
    ASSERT_TRUE(save.SetText("StarData", "{\"stars\":[3,1]}"));
    ASSERT_TRUE(save.SetInt("level", 4));
    // 2 to the power of 53, plus 1: a double cannot hold it, so a dump that went through one would
    // print 9007199254740992.
    ASSERT_TRUE(save.SetLong("coins", 9007199254740993));
    ASSERT_TRUE(save.SetDouble("ratio", 0.1));
    // JSON has no number for infinity, so the dump writes it as the string "-inf".
    ASSERT_TRUE(save.SetDouble("inf", -INFINITY));
    ASSERT_TRUE(save.SetBool("FORTUNE_WHEEL_HAS_SPIN", true));
    ASSERT_TRUE(save.SetIntList("owned", {1, -2}));
    ASSERT_TRUE(save.SetDateTime("GameLaunchTime", 1798794000250));
    // Four bytes, so the Base64 text needs padding: "YWJjZA==".
    ASSERT_TRUE(save.SetImage("icon", {'a', 'b', 'c', 'd'}));
    ASSERT_TRUE(prefs.SetString("LastDayPlayed", "123"));
    ASSERT_TRUE(prefs.SetFloat("WORD_HUNT_TimeSpentOnWordHunt", 2.5f));
    ASSERT_TRUE(prefs.SetInt("CurrentDay", 3));

    // Keys sort by byte value, which puts capitals before small letters: "StarData" precedes
    // "coins". The text ends with a line break, and the dump must too.
    const std::string expected = R"({
  "preferences": {
    "CurrentDay": {
      "type": "int",
      "value": 3
    },
    "LastDayPlayed": {
      "type": "text",
      "value": "123"
    },
    "WORD_HUNT_TimeSpentOnWordHunt": {
      "type": "float",
      "value": 2.5
    }
  },
  "save": {
    "FORTUNE_WHEEL_HAS_SPIN": {
      "type": "bool",
      "value": true
    },
    "GameLaunchTime": {
      "type": "datetime",
      "value": "2027-01-01T09:00:00.250Z"
    },
    "StarData": {
      "type": "text",
      "value": "{\"stars\":[3,1]}"
    },
    "coins": {
      "type": "long",
      "value": 9007199254740993
    },
    "icon": {
      "type": "image",
      "value": "YWJjZA=="
    },
    "inf": {
      "type": "double",
      "value": "-inf"
    },
    "level": {
      "type": "int",
      "value": 4
    },
    "owned": {
      "type": "intlist",
      "value": [
        1,
        -2
      ]
    },
    "ratio": {
      "type": "double",
      "value": 0.1
    }
  }
}
)";
    EXPECT_EQ(DumpStoresToJson(save, prefs), expected);

    const std::string out = dir.File("dump.json");
    ASSERT_TRUE(WriteStoreDump(save, prefs, out));
    std::ifstream in(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
}

TEST(StoreDumpTest, BytesThatAreNotUtf8DoNotBreakTheDump) {
    TempDir dir;
    SaveFile save(dir.File(SaveFile::kFileName));
    Preferences prefs(dir.File(Preferences::kFileName));
    // The byte ff cannot occur in UTF-8, and e2 82 is a three-byte character cut short. One sits
    // in the key and the other in the value, so both places are covered.
    ASSERT_TRUE(save.SetText("bad\xff", "half \xe2\x82 euro"));
    std::string text;
    // nlohmann's dump throws on invalid UTF-8 by default, so the bytes have to be dealt with
    // before or during the output.
    ASSERT_NO_THROW(text = DumpStoresToJson(save, prefs));
    const auto parsed = nlohmann::json::parse(text);
    EXPECT_EQ(parsed["save"].size(), 1u);
}

TEST(StoreDumpTest, AnUnwritablePathIsReported) {
    SaveFile save;
    Preferences prefs;
    // The parent directory does not exist, so the file cannot be created and the result must be
    // false.
    EXPECT_FALSE(WriteStoreDump(save, prefs, "/nonexistent-dir/dump.json"));
}

}  // namespace
}  // namespace sh
