/*
 * Checks the save file's everyday contract on healthy files: values of every type survive a reopen
 * unchanged, a read with the wrong type gives the fallback and one warning, and keys are compared
 * and sorted as bytes. Most tests share a fixture that gives each a new temporary directory and
 * open the store themselves, so a test can close and reopen it. The last one uses a store without
 * a file.
 */
#include "engine/data/SaveFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "tests/data/TempDir.h"

namespace sh {
namespace {

using testing::TempDir;

// "d3" and the like (snprintf sidesteps a false -Wstringop-overflow in GCC 12's string concatenation).
std::string Named(const char* prefix, size_t i) {
    // Room enough for the one-letter prefixes used here and the 20 digits of the largest 64-bit
    // number; snprintf would cut a longer name short and not write past the end.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%zu", prefix, i);
    return buffer;
}

class SaveFileTest : public ::testing::Test {
protected:
    // Declared before path because path is initialised from it, and members are initialised in
    // order of declaration.
    TempDir dir;
    std::string path = dir.File(SaveFile::kFileName);
};

TEST_F(SaveFileTest, EveryTypeRoundTripsExactlyAcrossReopen) {
    // Values that are easily lost on the way: the sign of -0.0, the smallest subnormal, infinity,
    // and fractions such as 1/3 that need 17 digits to survive as text.
    const double doubles[] = {0.1,
                              -0.0,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::lowest(),
                              std::numeric_limits<double>::infinity(),
                              1.0 / 3.0};
    // 2^53 + 1, or 9007199254740993, is the first whole number a double cannot hold, so it would
    // come back changed if longs passed through one.
    const int64_t longs[] = {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                             (int64_t{1} << 53) + 1};
    // The fourth text needs its length of 3 spelled out, or it would end at the NUL after "a". The
    // fifth, stored under "t4", would drop the table if values were pasted into the SQL.
    const std::string texts[] = {"", "plain", "{\"name\":\"Ñandú 火\",\"v\":[1,2]}", std::string("a\0b", 3),
                                 "'; DROP TABLE entries; --"};
    const std::vector<int32_t> list = {0, -1, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()};
    const std::vector<uint8_t> image = {0x89, 'P', 'N', 'G', 0, 255};
    {
        SaveFile f(path);
        ASSERT_TRUE(f.IsWritable());
        EXPECT_TRUE(f.SetInt("int", std::numeric_limits<int32_t>::min()));
        for (size_t i = 0; i < std::size(doubles); ++i) EXPECT_TRUE(f.SetDouble(Named("d", i), doubles[i]));
        // Kept out of the array because NaN is checked with isnan and not by its bits. SQLite
        // turns a bound NaN into NULL, so this value needs care of its own in the store.
        EXPECT_TRUE(f.SetDouble("nan", std::nan("")));
        for (size_t i = 0; i < std::size(longs); ++i) EXPECT_TRUE(f.SetLong(Named("l", i), longs[i]));
        for (size_t i = 0; i < std::size(texts); ++i) EXPECT_TRUE(f.SetText(Named("t", i), texts[i]));
        EXPECT_TRUE(f.SetBool("yes", true));
        EXPECT_TRUE(f.SetBool("no", false));
        EXPECT_TRUE(f.SetIntList("list", list));
        EXPECT_TRUE(f.SetIntList("empty", {}));
        EXPECT_TRUE(f.SetDateTime("when", 1798794000123));
        EXPECT_TRUE(f.SetImage("img", image));
    }
    SaveFile f(path);
    // Each fallback from here on differs from the stored value, so a lost key cannot pass as a
    // good read.
    EXPECT_EQ(f.GetInt("int", 1), std::numeric_limits<int32_t>::min());
    for (size_t i = 0; i < std::size(doubles); ++i) {
        const double got = f.GetDouble(Named("d", i), 42.0);
        // Compares bits, because == would accept 0.0 for -0.0.
        EXPECT_EQ(std::memcmp(&got, &doubles[i], sizeof got), 0) << "double " << i << " came back as " << got;
    }
    EXPECT_TRUE(std::isnan(f.GetDouble("nan", 0)));
    for (size_t i = 0; i < std::size(longs); ++i) EXPECT_EQ(f.GetLong(Named("l", i), 0), longs[i]);
    for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(f.GetText(Named("t", i), "?"), texts[i]);
    EXPECT_TRUE(f.GetBool("yes", false));
    EXPECT_FALSE(f.GetBool("no", true));
    EXPECT_EQ(f.GetIntList("list", {7}), list);
    // An empty list is a stored value and must not be mistaken for a missing key, which would give
    // {7}.
    EXPECT_EQ(f.GetIntList("empty", {7}), std::vector<int32_t>{});
    EXPECT_EQ(f.GetDateTime("when", 0), 1798794000123);
    EXPECT_EQ(f.GetImage("img", {}), image);
    // The key that looks like SQL is just a key, and the table survived it.
    EXPECT_TRUE(f.Has("t4"));
}

TEST_F(SaveFileTest, SavingReplacesValueAndType) {
    SaveFile f(path);
    ASSERT_TRUE(f.SetInt("k", 1));
    // The second write changes the type along with the value, and the single entry counted below
    // shows that the old row was replaced and not joined by another.
    ASSERT_TRUE(f.SetText("k", "now text"));
    EXPECT_EQ(f.TypeOf("k"), SaveValueType::Text);
    EXPECT_EQ(f.GetText("k", ""), "now text");
    EXPECT_EQ(f.Entries().size(), 1u);
}

TEST_F(SaveFileTest, KeysAreCaseSensitive) {
    SaveFile f(path);
    ASSERT_TRUE(f.SetInt("Level", 1));
    EXPECT_FALSE(f.Has("level"));
    // A lookup that ignored case would find "Level" and return 1.
    EXPECT_EQ(f.GetInt("level", 9), 9);
}

TEST_F(SaveFileTest, AnotherTypeThanAskedGivesTheFallbackAndALogLine) {
    SaveFile f(path);
    // The same number 5 goes in under several types. It would fit most of the types asked for
    // below, so only the recorded type can make those reads fail.
    ASSERT_TRUE(f.SetLong("long", 5));
    ASSERT_TRUE(f.SetInt("int", 5));
    ASSERT_TRUE(f.SetText("text", "5"));
    ASSERT_TRUE(f.SetDateTime("date", 5));
    ASSERT_TRUE(f.SetBool("bool", true));
    ASSERT_TRUE(f.SetIntList("list", {5}));

    // One mismatched read: the stored key, the type asked for, used just in failure messages, and
    // a function that does the read and tells whether the fallback came back.
    struct Case {
        const char* key;
        const char* asked;
        std::function<bool(const SaveFile&)> gaveFallback;
    };
    const Case cases[] = {
        {"long", "int", [](const SaveFile& s) { return s.GetInt("long", -1) == -1; }},
        {"int", "long", [](const SaveFile& s) { return s.GetLong("int", -1) == -1; }},
        {"text", "int", [](const SaveFile& s) { return s.GetInt("text", -1) == -1; }},
        {"date", "long", [](const SaveFile& s) { return s.GetLong("date", -1) == -1; }},
        {"bool", "int", [](const SaveFile& s) { return s.GetInt("bool", -1) == -1; }},
        {"int", "bool", [](const SaveFile& s) { return s.GetBool("int", false) == false; }},
        {"list", "image",
         [](const SaveFile& s) { return s.GetImage("list", {9}) == std::vector<uint8_t>{9}; }},
        {"int", "double", [](const SaveFile& s) { return s.GetDouble("int", -1.5) == -1.5; }},
        {"int", "text", [](const SaveFile& s) { return s.GetText("int", "fb") == "fb"; }},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the count of exactly one warning belongs to a single read.
        LogCapture log;
        EXPECT_TRUE(c.gaveFallback(f)) << c.key << " read as " << c.asked;
        // The warning must quote the key, as in "long" holds a, so the log shows which value was
        // asked for wrongly.
        EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\" holds a"))
            << c.key << " read as " << c.asked;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Text();
    }
    // The mismatched reads changed nothing.
    EXPECT_EQ(f.GetLong("long", 0), 5);
}

TEST_F(SaveFileTest, DeleteRemovesOnlyThatKey) {
    SaveFile f(path);
    ASSERT_TRUE(f.SetInt("a", 1));
    ASSERT_TRUE(f.SetInt("b", 2));
    EXPECT_TRUE(f.Delete("a"));
    // Deleting a key that is not there counts as success, since the key is absent afterwards
    // either way.
    EXPECT_TRUE(f.Delete("never there"));
    EXPECT_FALSE(f.Has("a"));
    EXPECT_EQ(f.GetInt("b", 0), 2);
}

TEST_F(SaveFileTest, EntriesAreSortedByKeyBytes) {
    SaveFile f(path);
    // In bytes, B is 0x42, a is 0x61, b is 0x62 and é starts with 0xC3, and "a" comes before "aa"
    // as its prefix. Comparing as signed chars would wrongly put é first.
    for (const char* key : {"b", "a", "B", "\xc3\xa9", "aa"}) ASSERT_TRUE(f.SetInt(key, 1));
    std::vector<std::string> keys;
    for (const SaveEntry& e : f.Entries()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "aa", "b", "\xc3\xa9"}));
}

TEST(SaveFileClosed, ReadsGiveFallbacksAndWritesReportFailure) {
    // Built without a path, so no database is behind it. Each call must still return normally,
    // with the fallback for a read and false for a write.
    SaveFile f;
    LogCapture log;
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.GetInt("k", 3), 3);
    EXPECT_FALSE(f.SetInt("k", 1));
    EXPECT_FALSE(f.Delete("k"));
    EXPECT_TRUE(log.Contains("not open"));
}

}  // namespace
}  // namespace sh
