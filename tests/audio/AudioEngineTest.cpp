/*
 * Drives an AudioEngine frame by frame on a silent backend and checks both what the engine reports
 * and what its voices were told: gain, pitch, pause state and number of starts. The engine owns
 * the backend, while the fixture keeps a plain pointer to look inside it. Music sits on the first
 * voices, called decks, and effects use the voices after them. Tests move time forward by calling
 * Update, mostly through Run, so the expected positions and fade levels follow from the sum of the
 * frame steps.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "tests/audio/AudioTestClips.h"

namespace sh {
namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    AudioEngineTest() {
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the move below hands ownership to the engine. The pointer is good only
        // while engine_ lives.
        backend_ = backend.get();
        AudioEngineSettings settings;
        // Small limits, so a third sound already makes the pool grow and a fourth has to cut one
        // off.
        settings.initialEffectVoices = 2;
        settings.maxEffectVoices = 3;
        engine_ = std::make_unique<AudioEngine>(std::move(backend), settings);
    }
    // Steps in 1/60 s frames, as the game loop does.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so 0.35 s is 21 frames even if the product lands
        // just under 21.
        for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) engine_->Update(1.0 / 60.0);
    }
    const NullAudioBackend::VoiceState& Voice(int v) const { return backend_->Voice(v); }
    static constexpr int kDeck0 = 0;
    static constexpr int kDeck1 = 1;

    NullAudioBackend* backend_;
    std::unique_ptr<AudioEngine> engine_;
    AudioClipPtr pop_ = test::SineClip("pop", 600.0, 0.5);
    AudioClipPtr song_ = test::SineClip("song", 220.0, 2.0);
    AudioClipPtr boss_ = test::SineClip("boss", 110.0, 2.0);
};

TEST_F(AudioEngineTest, OneShotIsRecordedSoundsForItsLengthAndFreesItsVoiceAfterTheRelease) {
    Run(1.0);
    const int voice = engine_->PlayOneShot(pop_, 0.8f, 1.0f);
    // Voices below kMusicDecks belong to music, so an effect must get a higher index.
    ASSERT_GE(voice, AudioEngine::kMusicDecks);
    ASSERT_EQ(engine_->Played().size(), 1u);
    const PlayRecord& r = engine_->Played().front();
    EXPECT_EQ(r.clip, "pop");
    EXPECT_EQ(r.kind, PlayKind::Effect);
    EXPECT_FLOAT_EQ(r.volume, 0.8f);
    EXPECT_FLOAT_EQ(r.pitch, 1.0f);
    EXPECT_NEAR(r.time, 1.0, 1e-9);
    EXPECT_TRUE(r.audible);
    EXPECT_TRUE(Voice(voice).active);
    EXPECT_FLOAT_EQ(Voice(voice).gain, 0.8f);

    // The clip lasts 0.5 s: at 0.45 s it still sounds, at 0.55 s it has ended.
    Run(0.45);
    EXPECT_EQ(engine_->ActiveEffects(), 1);
    Run(0.1);
    EXPECT_EQ(engine_->ActiveEffects(), 0);
    EXPECT_FALSE(Voice(voice).active);
    // The voice stays taken for 0.1 s more, so the next effect takes another one...
    EXPECT_NE(engine_->PlayOneShot(pop_), voice);
    // Now 0.75 s after the first start, past the clip and its release. The second sound is only
    // 0.2 s in and keeps its own voice, so the first voice is the one to come back.
    Run(0.2);
    // ...and once released it is reused.
    EXPECT_EQ(engine_->PlayOneShot(pop_), voice);
}

TEST_F(AudioEngineTest, PitchShortensOrLengthensTheSound) {
    engine_->PlayOneShot(pop_, 1.0f, 2.0f);  // 0.25 s
    engine_->PlayOneShot(pop_, 1.0f, 0.5f);  // 1 s
    // Decks are voices 0 and 1, so voice 2 is the first effect voice and holds the fast copy.
    EXPECT_DOUBLE_EQ(Voice(2).pitch, 2.0);
    // At 0.3 s only the fast copy has ended; at 1.05 s the slow one has too.
    Run(0.3);
    EXPECT_EQ(engine_->ActiveEffects(), 1);
    Run(0.75);
    EXPECT_EQ(engine_->ActiveEffects(), 0);
}

TEST_F(AudioEngineTest, PoolGrowsToItsLimitThenCutsTheOldest) {
    const int a = engine_->PlayOneShot(pop_);
    // Makes the first sound older than the other two, so there is no tie over which one is cut.
    Run(0.05);
    const int b = engine_->PlayOneShot(pop_);
    const int c = engine_->PlayOneShot(pop_);  // grows past the two initial voices
    EXPECT_EQ(backend_->VoiceCount(), AudioEngine::kMusicDecks + 3);
    EXPECT_EQ(engine_->PlayOneShot(pop_), a);  // full: the oldest gives way
    EXPECT_NE(b, c);
    // Counts the first start and the one that cut it off. The total stays at three sounding
    // effects.
    EXPECT_EQ(Voice(a).starts, 2);
    EXPECT_EQ(engine_->ActiveEffects(), 3);
}

TEST_F(AudioEngineTest, NothingPlaysWithoutAClipOrWithEffectsOff) {
    EXPECT_EQ(engine_->PlayOneShot(nullptr), -1);
    // A clip without samples is refused like a null one, and neither leaves a play record.
    EXPECT_EQ(engine_->PlayOneShot(MakeClip("empty", 22050, 1, {})), -1);
    engine_->SetEffectsEnabled(false);
    EXPECT_EQ(engine_->PlayOneShot(pop_), -1);
    engine_->PlayMusic(nullptr);
    EXPECT_FALSE(engine_->IsMusicPlaying());
    EXPECT_TRUE(engine_->Played().empty());
    EXPECT_EQ(engine_->ActiveEffects(), 0);
}

TEST_F(AudioEngineTest, BadVolumeAndPitchFallBackSafely) {
    LogCapture log;
    // Volume is limited to 0 to 1, so 7 becomes 1. NaN has no nearest valid pitch, so it is
    // replaced by 1 and logged.
    const int v = engine_->PlayOneShot(pop_, 7.0f, std::nanf(""));
    EXPECT_FLOAT_EQ(Voice(v).gain, 1.0f);
    EXPECT_DOUBLE_EQ(Voice(v).pitch, 1.0);
    EXPECT_TRUE(log.Contains("bad pitch"));
    // Here both values are merely out of range: volume -1 becomes 0 and pitch 100 is held at 8.
    const int w = engine_->PlayOneShot(pop_, -1.0f, 100.0f);
    EXPECT_FLOAT_EQ(Voice(w).gain, 0.0f);
    EXPECT_DOUBLE_EQ(Voice(w).pitch, 8.0);
}

TEST_F(AudioEngineTest, MuteSilencesEverythingAndUnmuteRestoresIt) {
    engine_->PlayMusic(song_);
    const int v = engine_->PlayOneShot(pop_, 0.5f);
    engine_->SetMuted(true);
    EXPECT_FLOAT_EQ(Voice(kDeck0).gain, 0.0f);
    EXPECT_FLOAT_EQ(Voice(v).gain, 0.0f);
    // A sound started while muted is still recorded, but marked as not audible.
    engine_->PlayOneShot(pop_);
    EXPECT_FALSE(engine_->Played().back().audible);
    // Muted, not paused: the music keeps its place in time.
    Run(0.5);
    EXPECT_NEAR(engine_->MusicPosition(), 0.5, 1e-6);
    engine_->SetMuted(false);
    EXPECT_FLOAT_EQ(Voice(kDeck0).gain, 1.0f);
    EXPECT_FLOAT_EQ(Voice(v).gain, 0.5f);
}

TEST_F(AudioEngineTest, MasterVolumeScalesEveryVoice) {
    engine_->PlayMusic(song_);
    engine_->SetMusicVolume(0.5f);
    const int v = engine_->PlayOneShot(pop_, 0.8f);
    engine_->SetMasterVolume(0.5f);
    // Gains multiply: music 0.5 times master 0.5 is 0.25, and the effect's 0.8 times 0.5 is 0.4.
    // The change reaches voices that are already playing.
    EXPECT_FLOAT_EQ(Voice(kDeck0).gain, 0.25f);
    EXPECT_FLOAT_EQ(Voice(v).gain, 0.4f);
    engine_->SetMasterVolume(0.0f);
    engine_->PlayOneShot(pop_);
    EXPECT_FALSE(engine_->Played().back().audible);
}

TEST_F(AudioEngineTest, MusicPausesWhereItIsAndResumesFromThere) {
    engine_->PlayMusic(song_);
    ASSERT_EQ(engine_->Played().back().kind, PlayKind::Music);
    Run(0.5);
    engine_->PauseMusic();
    EXPECT_TRUE(engine_->IsMusicPaused());
    EXPECT_FALSE(engine_->IsMusicPlaying());
    EXPECT_TRUE(Voice(kDeck0).paused);
    // A paused track doesn't move however long the engine runs, so 0.25 s after resuming it stands
    // at 0.75 s.
    Run(1.0);
    EXPECT_NEAR(engine_->MusicPosition(), 0.5, 1e-6);
    engine_->ResumeMusic();
    EXPECT_TRUE(engine_->IsMusicPlaying());
    EXPECT_FALSE(Voice(kDeck0).paused);
    EXPECT_EQ(Voice(kDeck0).starts, 1);  // resumed, not restarted
    Run(0.25);
    EXPECT_NEAR(engine_->MusicPosition(), 0.75, 1e-6);
}

TEST_F(AudioEngineTest, LoopingMusicWrapsAndOneShotMusicEnds) {
    engine_->PlayMusic(song_, true);
    // The song lasts 2 s, so after 2.5 s it has wrapped once and stands at 0.5 s.
    Run(2.5);
    EXPECT_TRUE(engine_->IsMusicPlaying());
    EXPECT_NEAR(engine_->MusicPosition(), 0.5, 1e-6);
    EXPECT_TRUE(Voice(kDeck0).loop);

    engine_->PlayMusic(song_, false);
    // Without looping, 0.1 s past the end is enough for the engine to drop the clip and free the
    // deck.
    Run(2.1);
    EXPECT_FALSE(engine_->IsMusicPlaying());
    EXPECT_EQ(engine_->MusicClip(), nullptr);
    EXPECT_FALSE(Voice(kDeck0).active);
}

TEST_F(AudioEngineTest, VolumeFadeReachesItsTargetAndCallsBackOnce) {
    engine_->PlayMusic(song_);
    int done = 0;
    engine_->FadeMusicVolume(0.001f, 0.3, [&] { ++done; });
    // Half of the 0.3 s fade from 1 to 0.001, which a straight line puts at about 0.5.
    Run(0.15);
    EXPECT_NEAR(engine_->MusicVolume(), 0.5, 0.02);
    EXPECT_NEAR(Voice(kDeck0).gain, engine_->MusicVolume(), 1e-6);
    EXPECT_EQ(done, 0);
    Run(0.2);
    EXPECT_FLOAT_EQ(engine_->MusicVolume(), 0.001f);
    EXPECT_FALSE(engine_->IsMusicVolumeFading());
    // Runs well past the end to show that the callback isn't called again on later frames.
    Run(1.0);
    EXPECT_EQ(done, 1);
}

TEST_F(AudioEngineTest, FadeCallbackMayStartTheNextFade) {
    engine_->PlayMusic(song_);
    bool back = false;
    // The callback calls back into the engine while the first fade is finishing. The fade it
    // starts must not be lost with the old one, which the second Run checks.
    engine_->FadeMusicVolume(0.0f, 0.3, [&] {
        engine_->PauseMusic();
        engine_->PlayMusic(boss_);
        engine_->FadeMusicVolume(1.0f, 0.3, [&] { back = true; });
    });
    // The first fade ends at 0.3 s, so the second has had about 0.05 s and the volume is still
    // low.
    Run(0.35);
    EXPECT_EQ(engine_->MusicClip(), boss_);
    EXPECT_LT(engine_->MusicVolume(), 0.5f);
    Run(0.35);
    EXPECT_TRUE(back);
    EXPECT_FLOAT_EQ(engine_->MusicVolume(), 1.0f);
    EXPECT_TRUE(engine_->IsMusicPlaying());
}

TEST_F(AudioEngineTest, CrossFadeBringsTheNewTrackInAsTheOldOneLeaves) {
    engine_->PlayMusic(song_);
    Run(0.5);
    engine_->CrossFadeMusic(boss_, 1.0);
    EXPECT_EQ(engine_->MusicClip(), boss_);
    EXPECT_EQ(Voice(kDeck1).clip, boss_);
    // Halfway through a 1 s cross fade both decks are near 0.5. Their sum stays at 1, so the
    // overall level doesn't dip between tracks.
    Run(0.5);
    EXPECT_NEAR(engine_->MusicDeckGain(kDeck0), 0.5f, 0.02f);
    EXPECT_NEAR(engine_->MusicDeckGain(kDeck1), 0.5f, 0.02f);
    EXPECT_NEAR(Voice(kDeck0).gain + Voice(kDeck1).gain, 1.0f, 1e-4f);
    Run(0.55);
    EXPECT_FALSE(Voice(kDeck0).active);
    EXPECT_FLOAT_EQ(Voice(kDeck1).gain, 1.0f);
    // The position belongs to the new track and counts from when the cross fade began: 0.5 + 0.55
    // s.
    EXPECT_NEAR(engine_->MusicPosition(), 1.05, 1e-6);
}

TEST_F(AudioEngineTest, StopWithFadeOutEndsTheMusicSilently) {
    engine_->PlayMusic(song_);
    engine_->StopMusic(0.5);
    Run(0.25);
    EXPECT_NEAR(Voice(kDeck0).gain, 0.5f, 0.02f);
    Run(0.3);
    EXPECT_FALSE(engine_->IsMusicPlaying());
    EXPECT_FALSE(Voice(kDeck0).active);
}

TEST_F(AudioEngineTest, MusicSwitchHoldsTheTrackAndLetsItCarryOn) {
    // Switched off before the track starts: the music is recorded as inaudible, sits paused on its
    // deck and stays at position 0 until switched on.
    engine_->SetMusicEnabled(false);
    engine_->PlayMusic(song_);
    EXPECT_FALSE(engine_->Played().back().audible);
    EXPECT_TRUE(Voice(kDeck0).paused);
    Run(1.0);
    EXPECT_DOUBLE_EQ(engine_->MusicPosition(), 0.0);
    EXPECT_FALSE(engine_->IsMusicPlaying());
    engine_->SetMusicEnabled(true);
    EXPECT_TRUE(engine_->IsMusicPlaying());
    EXPECT_FALSE(Voice(kDeck0).paused);
    // A user pause survives the switch going off and on again.
    engine_->PauseMusic();
    engine_->SetMusicEnabled(false);
    engine_->SetMusicEnabled(true);
    // The pause and the switch are separate holds, and music runs only when neither applies.
    EXPECT_TRUE(engine_->IsMusicPaused());
    EXPECT_TRUE(Voice(kDeck0).paused);
}

TEST_F(AudioEngineTest, RecordListenerSeesEveryStartAndTheRecordIsBounded) {
    auto backend = std::make_unique<NullAudioBackend>();
    AudioEngineSettings settings;
    settings.recordCapacity = 3;
    AudioEngine engine(std::move(backend), settings);
    int heard = 0;
    engine.SetPlayListener([&](const PlayRecord& r) { heard += r.clip == "pop" ? 1 : 0; });
    for (int i = 0; i < 5; ++i) {
        engine.PlayOneShot(pop_);
        engine.Update(0.01);
    }
    EXPECT_EQ(heard, 5);
    ASSERT_EQ(engine.Played().size(), 3u);
    // The five plays fall at 0, 0.01, 0.02, 0.03 and 0.04 s. Keeping the last three leaves 0.02 at
    // the front, while the listener has heard all five.
    EXPECT_NEAR(engine.Played().front().time, 0.02, 1e-9);
}

TEST(AudioEngineCreate, FallsBackToSilenceWithoutADevice) {
    std::unique_ptr<AudioEngine> engine = AudioEngine::Create(false);
    EXPECT_FALSE(engine->Backend().HasDevice());
    // Plays are accepted and recorded as usual, so callers need no special case for a machine
    // without sound.
    EXPECT_GE(engine->PlayOneShot(test::SineClip("t", 440, 0.1)), 0);
    EXPECT_EQ(engine->Played().size(), 1u);
}

}  // namespace
}  // namespace sh
