// Checks the sounds checked in under content/audio: the synthesiser reproduces them byte
// for byte, the manifest covers every sound the game asks for, and nothing clips.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ClipDecoder.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/WavWriter.h"
#include "tools/synth/Catalog.h"

namespace sh {
namespace {

const std::string kAudioDir = std::string(SINKHOLE_SOURCE_DIR) + "/content/audio";

// A file that cannot be opened gives an empty vector, so a caller that needs the file has to check
// for emptiness.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The mixer decodes into the open device's format: a device on SDL's dummy driver in the
// content's own (22050 Hz mono), so the checks see the samples as written.
std::unique_ptr<SdlAudioBackend> ContentDevice() {
    // The final 0 keeps a driver already set in the environment, so a run can choose another one.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioDeviceSettings settings;
    settings.rate = 22050;
    settings.channels = 1;
    return SdlAudioBackend::Open(settings);
}

// Samples are widened to int, so -32768 counts as a peak of 32768. A clip without samples has peak
// 0.
int Peak(const AudioClip& clip) {
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Compares whole files, header included. Nothing is decoded here, so no device is opened.
TEST(AudioContent, RerenderingReproducesTheCheckedInFiles) {
    for (const char* name : {"swallow_05", "coin", "size_up"}) {
        const synth::SoundDef* sound = synth::FindSound(name);
        ASSERT_TRUE(sound) << name;
        const std::vector<uint8_t> onDisk = ReadBytes(kAudioDir + "/" + sound->File());
        ASSERT_FALSE(onDisk.empty()) << name;
        // Compared inside EXPECT_TRUE, so a mismatch prints the sound's name and not two long byte
        // vectors.
        EXPECT_TRUE(EncodeWav(*synth::Render(*sound)) == onDisk)
            << name << " differs from its checked-in file";
    }
}

TEST(AudioContent, ManifestIsCurrentAndLoadsEveryClip) {
    ClipLibrary library;
    ASSERT_TRUE(library.LoadManifest(kAudioDir + "/manifest.json"));
    // With equal sizes, finding every catalogue name below also rules out extra clips in the
    // manifest, as long as the names are distinct.
    ASSERT_EQ(library.Size(), synth::Catalog().size());
    std::vector<AudioClipPtr> clips;
    for (const synth::SoundDef& sound : synth::Catalog()) {
        AudioClipPtr clip = library.Get(sound.name);
        ASSERT_TRUE(clip) << sound.name;
        EXPECT_EQ(clip->sampleRate, sound.rate) << sound.name;
        // Collected in catalogue order, because the JSON made from this list is compared with the
        // file character by character.
        clips.push_back(clip);
    }
    const std::vector<uint8_t> text = ReadBytes(kAudioDir + "/manifest.json");
    EXPECT_EQ(std::string(text.begin(), text.end()), synth::ManifestJson(clips))
        << "manifest.json is stale: run the synth tool";
}

TEST(AudioContent, EveryNamedSoundExistsAndEachWeaponHasASet) {
    const auto doc = nlohmann::json::parse(ReadBytes(kAudioDir + "/manifest.json"));
    const auto& clips = doc.at("clips");
    const char* types[] = {"ItemCollect",   "BonusItemCollect", "Coin",          "Upgrade_Timer",
                           "Upgrade_Power", "Upgrade_Size",     "Powerup_Timer", "Powerup_Magnet",
                           "Unlock",        "Success",          "SizeUp"};
    // at() throws on a missing key, so a type absent from audioTypes fails the test just as a clip
    // name absent from clips does.
    for (const char* type : types) EXPECT_TRUE(clips.contains(doc.at("audioTypes").at(type))) << type;
    for (const char* track : {"gameplay", "boss"}) EXPECT_TRUE(clips.contains(doc.at("music").at(track)));
    const auto& sets = doc.at("weaponSounds");
    ASSERT_EQ(sets.size(), 13u);
    EXPECT_EQ(sets[0].at("weapon"), "Bullet");
    EXPECT_EQ(sets[12].at("weapon"), "Jet");
    for (const auto& set : sets) {
        EXPECT_GT(set.at("playDelay").get<double>(), 0.0);
        for (const auto& layer : set.at("clips")) EXPECT_TRUE(clips.contains(layer.at("clip")));
    }
}

TEST(AudioContent, NothingClipsAndEffectsStayUnderTheMusic) {
    // Held until the end of the test: without an open device Decoded returns silence, and the
    // peaks would all read 0.
    const auto device = ContentDevice();
    ASSERT_TRUE(device);
    ClipLibrary library;
    ASSERT_TRUE(library.LoadManifest(kAudioDir + "/manifest.json"));
    // Starts at the int16_t maximum and ends as the quieter track's peak, so an effect has to stay
    // below both tracks.
    int musicPeak = 32767;
    for (const char* track : {"music_gameplay", "music_boss"})
        musicPeak = std::min(musicPeak, Peak(*Decoded(library.Get(track))));
    for (const synth::SoundDef& sound : synth::Catalog()) {
        const int peak = Peak(*Decoded(library.Get(sound.name)));
        EXPECT_LT(peak, 32000) << sound.name << " is at full scale";
        // Music is left out because the quieter track can't be below its own peak. The limits of
        // 3000 and 32000 still apply to it.
        if (!sound.music) {
            EXPECT_LT(peak, musicPeak) << sound.name;
        }
        EXPECT_GT(peak, 3000) << sound.name << " is near silent";
    }
}

TEST(AudioContent, SwallowsDropInPitchAsWeaponsGetHeavier) {
    // Rising zero crossings over the first 0.1 s give each pop's pitch.
    const auto device = ContentDevice();
    ASSERT_TRUE(device);
    ClipLibrary library;
    ASSERT_TRUE(library.LoadManifest(kAudioDir + "/manifest.json"));
    // Far above any pitch that can be counted, so the first kind passes and sets the mark for the
    // next.
    double previous = 1e9;
    for (int kind = 0; kind < 13; ++kind) {
        char name[16];
        std::snprintf(name, sizeof name, "swallow_%02d", kind);
        const AudioClip& clip = *Decoded(library.Get(name));
        // A tenth of a second: 2205 frames at 22050 Hz. The device is mono, so a frame index is
        // also a sample index.
        const size_t frames = static_cast<size_t>(clip.sampleRate / 10);
        int cycles = 0;
        for (size_t i = 1; i < frames; ++i) cycles += clip.samples[i - 1] < 0 && clip.samples[i] >= 0;
        // 60 crossings in 0.1 s read as 600 Hz. The result moves in steps of 10 Hz, so
        // neighbouring kinds must differ by at least one whole crossing to pass.
        const double hz = cycles * 10.0;
        EXPECT_LT(hz, previous) << name;
        previous = hz;
    }
}

TEST(AudioContent, MusicLoopsWithoutASeam) {
    const auto device = ContentDevice();
    ASSERT_TRUE(device);
    ClipLibrary library;
    ASSERT_TRUE(library.LoadManifest(kAudioDir + "/manifest.json"));
    for (const char* track : {"music_gameplay", "music_boss"}) {
        const AudioClip& clip = *Decoded(library.Get(track));
        // The jump from the last sample back to the first is no bigger than the steps
        // inside the track.
        int biggestStep = 0;
        // Starts at 1 because each step needs a predecessor; the jump from the end back to the
        // start is left out and judged separately below.
        for (size_t i = 1; i < clip.samples.size(); ++i)
            biggestStep = std::max(biggestStep, std::abs(clip.samples[i] - clip.samples[i - 1]));
        // Stricter than the steps themselves: with a largest step of 4000, the join has to stay
        // below 1000.
        EXPECT_LT(std::abs(clip.samples.front() - clip.samples.back()), biggestStep / 4) << track;
        EXPECT_GE(clip.Duration(), 16.0) << track;
        EXPECT_LE(clip.Duration(), 30.0) << track;
    }
}

}  // namespace
}  // namespace sh
