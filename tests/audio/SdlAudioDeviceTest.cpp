// Mixing through a real SDL device. Unless told otherwise these use SDL's dummy driver,
// whose mixer thread consumes audio in real time, so each check waits (with a time-out)
// for the mixed output to show what it expects.

#include "engine/audio/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "tests/audio/AudioTestClips.h"

namespace sh {
namespace {

// Keeps the mixed output; the device thread appends, the test reads.
class OutputRecorder {
public:
    // The count is in samples, not frames: a stereo frame adds two.
    void Append(const int16_t* samples, size_t count) {
        std::lock_guard<std::mutex> lock(mutex_);
        samples_.insert(samples_.end(), samples, samples + count);
    }
    std::vector<int16_t> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        // The exchange empties the buffer under the lock, so each sample is handed out once and
        // the device thread waits only for a swap.
        return std::exchange(samples_, {});
    }

private:
    std::mutex mutex_;
    std::vector<int16_t> samples_;
};

int PeakOf(const std::vector<int16_t>& s) {
    int peak = 0;
    // The work is done in int because the magnitude of -32768 doesn't fit in int16_t.
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment, so the same tests can be run
        // on another one.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto backend = SdlAudioBackend::Open(AudioDeviceSettings{});
        // The skip leaves SetUp here with backend_ still null, which is why TearDown checks it.
        if (!backend) GTEST_SKIP() << "no SDL audio device on driver " << std::getenv("SDL_AUDIODRIVER");
        // The raw pointer must be taken before the move below. The engine owns the backend from
        // then on, so backend_ is valid only as long as engine_ lives.
        backend_ = backend.get();
        backend_->SetOutputTap([this](const int16_t* s, size_t n) { recorder_.Append(s, n); });
        engine_ = std::make_unique<AudioEngine>(std::move(backend));
    }
    void TearDown() override {
        // Members are destroyed in reverse order, recorder_ before engine_. A tap left in place
        // could append to a dead recorder while the device still runs.
        if (backend_) backend_->SetOutputTap(nullptr);
    }
    // Collects output until `enough` says so or two seconds pass.
    std::vector<int16_t> Collect(const std::function<bool(const std::vector<int16_t>&)>& enough) {
        std::vector<int16_t> all;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < deadline) {
            std::vector<int16_t> more = recorder_.Take();
            all.insert(all.end(), more.begin(), more.end());
            if (enough(all)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return all;
    }
    // Lets at least `frames` of output go by, then returns what follows.
    std::vector<int16_t> Skip(size_t frames) {
        // Output mixed before a change such as muting may still be waiting in the recorder. This
        // first wait takes it out and drops it, and the factor 2 turns stereo frames into samples.
        Collect([&](const std::vector<int16_t>& s) { return s.size() >= frames * 2; });
        return Collect([](const std::vector<int16_t>& s) { return s.size() >= 4096 * 2; });
    }

    SdlAudioBackend* backend_ = nullptr;
    std::unique_ptr<AudioEngine> engine_;
    OutputRecorder recorder_;
};

TEST_F(SdlAudioDeviceTest, PlayedClipReachesTheMixAndMuteSilencesIt) {
    // Three seconds keep the tone running through the muted stretch, so there is still something
    // to hear after unmuting.
    AudioClipPtr tone = test::SineClip("tone", 440.0, 3.0, 22050, 0.5f);
    const int voice = engine_->PlayOneShot(tone, 1.0f);
    ASSERT_GE(voice, 0);
    EXPECT_EQ(engine_->Played().back().clip, "tone");
    const auto loud = Collect([](const std::vector<int16_t>& s) { return PeakOf(s) > 10000; });
    EXPECT_GT(PeakOf(loud), 10000);
    EXPECT_TRUE(backend_->IsVoiceSounding(voice));

    engine_->SetMuted(true);
    EXPECT_EQ(PeakOf(Skip(4096)), 0);
    engine_->SetMuted(false);
    const auto back = Collect([](const std::vector<int16_t>& s) { return PeakOf(s) > 10000; });
    EXPECT_GT(PeakOf(back), 10000);
}

TEST_F(SdlAudioDeviceTest, PausedMusicFallsSilentAndResumes) {
    engine_->PlayMusic(test::SineClip("song", 220.0, 1.0, 22050, 0.5f), true);
    // Waiting until the song is heard makes the later silence the work of the pause, not of a late
    // start.
    Collect([](const std::vector<int16_t>& s) { return PeakOf(s) > 10000; });
    engine_->PauseMusic();
    EXPECT_FALSE(backend_->IsVoiceSounding(0));
    EXPECT_EQ(PeakOf(Skip(4096)), 0);
    engine_->ResumeMusic();
    EXPECT_TRUE(backend_->IsVoiceSounding(0));
    EXPECT_GT(PeakOf(Collect([](const std::vector<int16_t>& s) { return PeakOf(s) > 10000; })), 10000);
}

TEST_F(SdlAudioDeviceTest, PitchedEffectSoundsAtTheScaledFrequency) {
    const double pitch = 2.0;
    engine_->PlayOneShot(test::SineClip("tone", 441.0, 2.0, 22050, 0.5f), 1.0f, static_cast<float>(pitch));
    // At an output rate of 44100 Hz, for example, this window lasts about 0.19 seconds and holds
    // some 164 cycles of 882 Hz. One cycle miscounted is then about 0.6 percent, well inside the 2
    // percent allowed below.
    const size_t window = 8192;  // frames
    auto out = Collect([&](const std::vector<int16_t>& s) {
        // The device puts out silence before the voice starts, and counting it would lower the
        // measured frequency. The window therefore begins at the first sample that isn't zero.
        size_t first = 0;
        while (first < s.size() && s[first] == 0) ++first;
        return s.size() >= first + window * 2 + 2;
    });
    size_t first = 0;
    while (first < out.size() && out[first] == 0) ++first;
    // The first sound may turn up in the second channel, at an odd index. Rounding down to an even
    // index puts the window back on a frame boundary.
    first -= first % 2;
    ASSERT_GE(out.size(), first + window * 2);
    const int cycles = test::RisingZeroCrossings(out.data() + first, window, 2);
    const double hz = cycles * static_cast<double>(backend_->OutputRate()) / window;
    EXPECT_NEAR(hz, 441.0 * pitch, 441.0 * pitch * 0.02);
    EXPECT_GT(backend_->CachedBytes(), 0u);
}

}  // namespace
}  // namespace sh
