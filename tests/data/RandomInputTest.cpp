// Garbage, truncated and bit-flipped files and random keys and values, from a fixed seed:
// no crash, no hang, bad files logged, reads give the stored value or the default.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "engine/data/Preferences.h"
#include "engine/data/SaveFile.h"
#include "engine/data/StoreDump.h"
#include "tests/data/TempDir.h"

namespace sh {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Draws every byte from the full range 0 to 255, so the result can hold NULs and invalid UTF-8.
// The generator is taken by reference: each call moves the sequence on, and the caller's fixed
// seed makes the run repeatable. Size 0 gives an empty string.
std::string RandomBytes(std::mt19937& random, size_t size) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(byte(random));
    return s;
}

// The temporary stream is closed at the end of the statement, so the bytes are handed to the file
// before the caller opens it as a store.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Empties the directory but keeps it, since the tests go on using its path. This also removes
// files that an earlier round moved aside.
void ClearDirectory(const std::string& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
}

// A valid save file with a few hundred keys, as bytes.
std::string MakeGoodFile(const TempDir& dir) {
    const std::string path = dir.File("good.db");
    {
        SaveFile f(path);
        // The texts grow from 0 to 299 bytes, 44850 bytes together, so the file spans many pages
        // and damage can hit very different places.
        for (int i = 0; i < 300; ++i) {
            f.SetInt("int" + std::to_string(i), i);
            f.SetText("text" + std::to_string(i), std::string(static_cast<size_t>(i), 'x'));
        }
    }  // closing checkpoints the log into the main file
    std::string bytes = ReadBytes(path);
    // The tests write their damaged copies under the save file's own name, so this original is not
    // needed once its bytes are in memory.
    fs::remove(path);
    return bytes;
}

// Every read of a known key gives its value or the fallback, never something else.
void ExpectOnlyTrueValuesOrDefaults(const SaveFile& f) {
    // Steps of 7 sample 43 of the 300 keys. Key "int7" holds 7, "int14" holds 14 and so on, so a
    // value taken from the wrong row shows up, and -1 is not stored under any of them.
    for (int i = 0; i < 300; i += 7) {
        const int32_t v = f.GetInt("int" + std::to_string(i), -1);
        EXPECT_TRUE(v == i || v == -1) << "int" << i << " read as " << v;
    }
}

TEST(RandomInputTest, GarbageFilesAreMovedAsideAndLogged) {
    TempDir dir;
    const std::string path = dir.File(SaveFile::kFileName);
    std::mt19937 random(7);
    // Starts at 1 because an empty file is taken as a new store and would not be moved aside.
    std::uniform_int_distribution<size_t> size(1, 9000);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        ClearDirectory(dir.Path());
        std::string bytes = RandomBytes(random, size(random));
        // Odd rounds begin with SQLite's 16-byte file signature, so the file looks right at first
        // and has to be refused for what follows. The length is given explicitly to keep the
        // closing NUL. A file shorter than 16 bytes grows: 5 random bytes become the 16 signature
        // bytes.
        if (i % 2 == 1)
            bytes.replace(0, std::min<size_t>(16, bytes.size()), std::string("SQLite format 3\0", 16));
        WriteBytes(path, bytes);
        // Must exist before the store is opened, because the damage is logged while the
        // constructor runs.
        LogCapture log;
        SaveFile f(path);
        EXPECT_TRUE(f.MovedAsideTo().has_value());
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        // The fresh store knows no "level", so 3 is the fallback; the write after it shows that
        // the replacement store can be used at once.
        EXPECT_EQ(f.GetInt("level", 3), 3);
        EXPECT_TRUE(f.SetInt("level", 4));
    }
}

TEST(RandomInputTest, TruncatedFilesNeverReadWrongValues) {
    TempDir dir;
    const std::string good = MakeGoodFile(dir);
    const std::string path = dir.File(SaveFile::kFileName);
    std::mt19937 random(11);
    // Cuts lie between 1 and one byte short of the whole, so neither an empty file, which is a new
    // store, nor an undamaged one comes up.
    std::uniform_int_distribution<size_t> cut(1, good.size() - 1);
    for (int i = 0; i < 40; ++i) {
        const size_t length = cut(random);
        SCOPED_TRACE("length " + std::to_string(length));
        ClearDirectory(dir.Path());
        WriteBytes(path, good.substr(0, length));
        LogCapture log;
        SaveFile f(path);
        EXPECT_TRUE(f.IsWritable());
        // Losing the end of the file always loses pages the tree points at.
        EXPECT_TRUE(f.MovedAsideTo().has_value());
        EXPECT_TRUE(log.Contains("is damaged")) << log.Text();
        ExpectOnlyTrueValuesOrDefaults(f);
    }
}

TEST(RandomInputTest, FlippedBytesNeverCrashAndTheStoreStaysUsable) {
    TempDir dir;
    const std::string good = MakeGoodFile(dir);
    const std::string path = dir.File(SaveFile::kFileName);
    std::mt19937 random(13);
    std::uniform_int_distribution<size_t> at(0, good.size() - 1);
    std::uniform_int_distribution<int> flips(1, 16);
    // Counts the rounds in which the damage was noticed on opening. A single round may go
    // unnoticed, so the demand for at least one is made after the loop.
    int detected = 0;
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        ClearDirectory(dir.Path());
        std::string bytes = good;
        // The XOR mask is 1 to 255 and never 0, so each flip changes the byte it lands on. One
        // round makes 1 to 16 flips.
        for (int n = flips(random); n > 0; --n) bytes[at(random)] ^= static_cast<char>(1 + random() % 255);
        WriteBytes(path, bytes);
        LogCapture log;
        SaveFile f(path);
        if (f.MovedAsideTo()) {
            ++detected;
            EXPECT_TRUE(log.Contains("is damaged"));
        }
        // The results are dropped on purpose: a flip inside a stored value can yield a different
        // but well-formed one. What counts here is that the reads return.
        for (int k = 0; k < 300; k += 13) {
            (void)f.GetInt("int" + std::to_string(k), -1);
            (void)f.GetText("text" + std::to_string(k), "");
        }
        (void)f.Entries();
        // Damage quick_check cannot see may still fail a write; then it must say so.
        log.Clear();
        // Both outcomes are allowed, but a failed write must leave an error in the log that was
        // just cleared, and a successful one must read back.
        if (!f.SetInt("fresh", 1)) {
            EXPECT_GE(log.Count(LogLevel::Error), 1);
        } else {
            EXPECT_EQ(f.GetInt("fresh", 0), 1);
        }
    }
    // Most flips land in payload bytes no check can see, but damage to the structure is caught.
    EXPECT_GT(detected, 0);
    // Puts the count into the test report, where a change in how much damage is noticed can be
    // seen.
    RecordProperty("detected", detected);
}

using Model = std::map<std::string, std::pair<SaveValueType, SaveValue>>;

// Runs 400 random operations against the store and a std::map side by side, then reopens the file
// and compares the two entry by entry. The map is the reference, so each branch of the switch must
// change both in the same way.
TEST(RandomInputTest, RandomKeysAndValuesRoundTripAndDump) {
    TempDir dir;
    const std::string path = dir.File(SaveFile::kFileName);
    std::mt19937 random(17);
    std::uniform_int_distribution<size_t> keySize(0, 24);
    // Sizes 0 to 24 allow the empty key as well.
    std::uniform_int_distribution<int> kind(0, 8);
    Model model;
    {
        SaveFile f(path);
        std::vector<std::string> keys;
        for (int i = 0; i < 400; ++i) {
            // Reuse keys now and then so values and types get replaced.
            std::string key = (!keys.empty() && i % 5 == 0) ? keys[random() % keys.size()]
                                                            : RandomBytes(random, keySize(random));
            // Deleted keys stay in this list, so a later round may set one again or delete it a
            // second time.
            keys.push_back(key);
            const int k = kind(random);
            // The generator yields 32 bits a draw, so two draws are joined to fill 64.
            const uint64_t bits = (uint64_t{random()} << 32) | random();
            switch (k) {
                case 0:
                    ASSERT_TRUE(f.SetInt(key, static_cast<int32_t>(bits)));
                    // The int is widened to int64_t because the value is a variant, and two
                    // variants are equal only if they hold the same alternative.
                    model[key] = {SaveValueType::Int, static_cast<int64_t>(static_cast<int32_t>(bits))};
                    break;
                case 1:
                    ASSERT_TRUE(f.SetLong(key, static_cast<int64_t>(bits)));
                    model[key] = {SaveValueType::Long, static_cast<int64_t>(bits)};
                    break;
                case 2: {
                    // Any bit pattern may come up, including infinities and NaNs, which is why
                    // doubles are compared by bits at the end.
                    const double d = std::bit_cast<double>(bits);
                    ASSERT_TRUE(f.SetDouble(key, d));
                    model[key] = {SaveValueType::Double, d};
                    break;
                }
                case 3:
                    ASSERT_TRUE(f.SetBool(key, bits & 1));
                    model[key] = {SaveValueType::Bool, (bits & 1) != 0};
                    break;
                case 4: {
                    std::string text = RandomBytes(random, bits % 3000);
                    ASSERT_TRUE(f.SetText(key, text));
                    model[key] = {SaveValueType::Text, text};
                    break;
                }
                case 5: {
                    std::vector<int32_t> list(bits % 40);
                    for (int32_t& v : list) v = static_cast<int32_t>(random());
                    ASSERT_TRUE(f.SetIntList(key, list));
                    model[key] = {SaveValueType::IntList, list};
                    break;
                }
                case 6:
                    ASSERT_TRUE(f.SetDateTime(key, static_cast<int64_t>(bits % 8000000000000)));
                    model[key] = {SaveValueType::DateTime, static_cast<int64_t>(bits % 8000000000000)};
                    break;
                case 7: {
                    const std::string bytes = RandomBytes(random, bits % 500);
                    std::vector<uint8_t> image(bytes.begin(), bytes.end());
                    ASSERT_TRUE(f.SetImage(key, image));
                    model[key] = {SaveValueType::Image, image};
                    break;
                }
                default:
                    // The key is often one that was not stored, and Delete must report success for
                    // it too, just as erase on the map does nothing.
                    ASSERT_TRUE(f.Delete(key));
                    model.erase(key);
            }
        }
    }
    SaveFile f(path);
    const std::vector<SaveEntry> entries = f.Entries();
    // Stops the test on a size mismatch; without it the loop could push the map iterator past its
    // end.
    ASSERT_EQ(entries.size(), model.size());
    // Walking both in step works because std::string orders its characters as unsigned bytes, the
    // same order in which Entries returns the keys.
    auto expected = model.begin();
    for (const SaveEntry& e : entries) {
        ASSERT_EQ(e.key, expected->first);
        ASSERT_EQ(e.type, expected->second.first);
        // NaN is unequal to itself and -0.0 equals 0.0, so plain equality would reject good values
        // and accept wrong ones.
        if (e.type == SaveValueType::Double) {
            const double a = std::get<double>(e.value), b = std::get<double>(expected->second.second);
            EXPECT_EQ(std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(b));
        } else {
            EXPECT_TRUE(e.value == expected->second.second) << "key of " << e.key.size() << " bytes";
        }
        ++expected;
    }
    Preferences prefs;
    std::string dump;
    ASSERT_NO_THROW(dump = DumpStoresToJson(f, prefs));
    // Parsing shows that the dump is well-formed JSON even though keys and texts hold arbitrary
    // bytes. The number of entries is only bounded from above.
    EXPECT_EQ(nlohmann::json::parse(dump)["save"].size() <= model.size(), true);
    // A second dump of the unchanged stores must match the first exactly.
    EXPECT_EQ(DumpStoresToJson(f, prefs), dump);
}

}  // namespace
}  // namespace sh
