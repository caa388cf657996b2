/*
 * Checks how a manifest of named sound clips is loaded, looked up and decoded, using small WAV
 * files written to a scratch directory for each fixture test. WriteManifest puts a JSON text
 * beside those files, and the tests load it and compare names, durations, samples and log lines. A
 * looked-up clip has no samples until it goes through Decoded, so the decoding test opens an audio
 * device first. The path rule needs no files and is tested without the fixture.
 */
#include "engine/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/audio/ClipDecoder.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"
#include "tests/audio/AudioTestClips.h"

namespace sh {
namespace {

class ClipLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory carries the running test's name, so tests don't see each other's
        // manifests. Clearing it first drops what a run that stopped before TearDown left behind.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("cliplib_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "sub");
        ASSERT_TRUE(SaveWavFile((dir_ / "pop.wav").string(), *test::SineClip("pop", 500, 0.1)));
        ASSERT_TRUE(SaveWavFile((dir_ / "sub" / "coin.wav").string(), *test::SineClip("coin", 900, 0.2)));
        // This file really exists one level above the manifest, so the "../outside.wav" entry can
        // only be refused for its path, not because the file is missing.
        ASSERT_TRUE(
            SaveWavFile((dir_.parent_path() / "outside.wav").string(), *test::SineClip("x", 900, 0.2)));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string WriteManifest(const std::string& text) {
        const std::string path = (dir_ / "manifest.json").string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the caller gets the path.
        std::ofstream(path) << text;
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(ClipLibraryTest, LoadsTheListedClipsAndSkipsBadEntries) {
    LogCapture log;
    ClipLibrary library;
    // Three of the five entries are bad, yet the load still returns true: a bad entry costs only
    // its own clip and a log line.
    ASSERT_TRUE(library.LoadManifest(WriteManifest(R"({
        "clips": {
            "pop": {"file": "pop.wav"},
            "coin": {"file": "sub/coin.wav", "seconds": 0.2},
            "gone": {"file": "missing.wav"},
            "escape": {"file": "../outside.wav"},
            "nofile": {"seconds": 1}
        },
        "weaponSounds": []
    })")));
    // Names are expected in alphabetical order, though pop stands first in the manifest.
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"coin", "pop"}));
    ASSERT_TRUE(library.Get("coin"));
    EXPECT_NEAR(library.Get("coin")->Duration(), 0.2, 1e-3);
    EXPECT_EQ(library.Get("coin")->name, "coin");
    EXPECT_TRUE(log.Contains("cannot open clip 'gone'"));
    EXPECT_TRUE(log.Contains("unsafe path '../outside.wav'"));
    EXPECT_TRUE(log.Contains("'nofile' has no \"file\""));
}

TEST_F(ClipLibraryTest, ClipsKeepOnlyTheirHeaderUntilDecoded) {
    ClipLibrary library;
    ASSERT_TRUE(library.LoadManifest(WriteManifest(R"({"clips": {"pop": {"file": "pop.wav"},
                                                               "coin": {"file": "sub/coin.wav"}}})")));
    const AudioClipPtr coin = library.Get("coin");
    ASSERT_TRUE(coin);
    EXPECT_TRUE(coin->samples.empty()) << "nothing decoded at load";
    EXPECT_NEAR(coin->Duration(), 0.2, 1e-3);
    // The mixer decodes into the device's format: a device in the clips' own one.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioDeviceSettings mono;
    mono.rate = 22050;
    mono.channels = 1;
    const auto device = SdlAudioBackend::Open(mono);
    ASSERT_TRUE(device);
    const AudioClipPtr full = Decoded(coin);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->Frames(), coin->Frames());
    // The samples can be compared exactly because the device has the clip's rate and channel
    // count, so decoding converts nothing.
    EXPECT_EQ(full->samples, test::SineClip("coin", 900, 0.2)->samples);
    // This compares pointers, so a second decode with equal samples would still fail.
    EXPECT_EQ(Decoded(coin), full) << "decoded once";

    // A file gone since its header was read plays as silence of the same length.
    std::filesystem::remove(dir_ / "pop.wav");
    // The capture starts after the load, so the message below can only come from decoding.
    LogCapture log;
    const AudioClipPtr pop = Decoded(library.Get("pop"));
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->Frames(), library.Get("pop")->Frames());
    EXPECT_TRUE(std::all_of(pop->samples.begin(), pop->samples.end(), [](int16_t v) { return v == 0; }));
    EXPECT_TRUE(log.Contains("cannot open clip 'pop'"));
}

TEST_F(ClipLibraryTest, UnreadableManifestIsAnErrorNotACrash) {
    // The first text is cut off and doesn't parse. The other three are valid JSON of the wrong
    // shape.
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "{\"clips\": {"},
        {"no clips", "{\"music\": {}}"},
        {"clips not an object", "{\"clips\": [1, 2]}"},
        {"top level array", "[]"},
    };
    for (const auto& [label, text] : cases) {
        // A fresh log and library for each text keep the count of one error and the empty library
        // from depending on earlier cases.
        LogCapture log;
        ClipLibrary library;
        EXPECT_FALSE(library.LoadManifest(WriteManifest(text))) << label;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << label;
        EXPECT_EQ(library.Size(), 0u) << label;
    }
    LogCapture log;
    ClipLibrary library;
    EXPECT_FALSE(library.LoadManifest((dir_ / "nope.json").string()));
    EXPECT_TRUE(log.Contains("cannot open manifest"));
}

TEST_F(ClipLibraryTest, UnknownNameWarnsOnceAndGivesNothing) {
    LogCapture log;
    ClipLibrary library;
    EXPECT_EQ(library.Get("ghost"), nullptr);
    EXPECT_EQ(library.Get("ghost"), nullptr);
    // Both lookups give null, but the second adds no warning, so a name asked for again and again
    // doesn't flood the log.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(ClipLibraryPaths, OnlyPlainRelativePathsAreSafe) {
    // Refused are the empty path, absolute paths, a ".." step, empty or "." steps, backslashes and
    // a trailing slash. "a/../../pop.wav" starts inside the directory but ends one level above it.
    const std::pair<const char*, bool> cases[] = {
        {"pop.wav", true},      {"music/boss.wav", true},   {"", false},         {"/etc/passwd", false},
        {"../pop.wav", false},  {"a/../../pop.wav", false}, {"a//b.wav", false}, {"./pop.wav", false},
        {"C:\\pop.wav", false}, {"a\\..\\b.wav", false},    {"dir/", false},     {"..", false},
    };
    for (const auto& [path, safe] : cases) EXPECT_EQ(ClipLibrary::IsSafeRelativePath(path), safe) << path;
}

}  // namespace
}  // namespace sh
