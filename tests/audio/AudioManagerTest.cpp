/*
 * Runs the AudioManager component in a small World with a real AudioEngine on a silent backend.
 * Make builds the object inactive and fills its fields, and activating it lets it claim the static
 * instance. Frame then moves the clock, runs updates and runs scheduled work; it never calls the
 * engine itself, so the component has to drive it. Results are read from the engine's play
 * records, music clip, volume and position. The manager persists across scene loads, so each test
 * has to remove it explicitly.
 */
#include "game/services/AudioManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/audio/AudioTestClips.h"

namespace sh::game {
namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<NullAudioBackend>();
        backend_ = backend.get();
        engine_ = std::make_unique<AudioEngine>(std::move(backend));
    }
    void TearDown() override {
        // This leaves persistent objects alive, and an active manager is one, so the loop below
        // destroys whatever roots remain.
        world_.DestroySceneObjects();
        for (GameObject* root : world_.RootObjects()) world_.DestroyImmediate(root);
        // The static outlives the fixture. Left set, it would make the next test's manager take
        // itself for a second copy and destroy itself.
        AudioManager::instance = nullptr;
    }
    // Built inactive so every field is wired before Awake, as the scene builder does.
    AudioManager* Make(const char* name = "AudioManager") {
        GameObject* go = world_.Create(name);
        go->SetActive(false);
        auto* am = go->AddComponent<AudioManager>();
        am->audioEngine = engine_.get();
        am->bgMusicGameplay = gameplay_;
        am->bgMusicBoss = boss_;
        // Only two types get a clip, which leaves the others, such as Unlock, for the case where
        // nothing is wired.
        am->audioData = {{AudioType::Coin, coin_}, {AudioType::SizeUp, whoosh_}};
        WeaponAudioData light;
        light.audioClipData = {{pop_, 1.0f}};
        light.playDelay = 0.2f;
        WeaponAudioData heavy;
        // Two layers here against one in the light set, so the recorded names and volumes show
        // which set was played.
        heavy.audioClipData = {{pop_, 0.9f}, {thud_, 0.6f}};
        heavy.playDelay = 0.2f;
        am->weaponAudioData = {light, heavy};
        return am;
    }
    AudioManager* MakeActive() {
        AudioManager* am = Make();
        am->gameObject()->SetActive(true);
        return am;
    }
    // The order matters: the clock moves first and is synced so updates see the new time,
    // scheduled work follows the updates, and destroyed objects are removed last, so they still
    // exist for the rest of their final frame.
    void Frame(double dt = 1.0 / 60.0) {
        world_.clock().Advance(dt);
        world_.SyncFrameTime();
        world_.RunUpdate();
        world_.scheduler().Update();
        world_.FlushDestroyed();
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) Frame();
    }
    std::vector<std::string> PlayedNames() const {
        std::vector<std::string> names;
        // Drops the music start, which the engine keeps in the same list as the effects.
        for (const PlayRecord& r : engine_->Played())
            if (r.kind == PlayKind::Effect) names.push_back(r.clip);
        return names;
    }

    World world_;
    // Declared after world_, so it is destroyed before the world it refers to.
    WorldScope scope_{world_};
    NullAudioBackend* backend_;
    std::unique_ptr<AudioEngine> engine_;
    AudioClipPtr pop_ = test::SineClip("pop", 600, 0.2);
    AudioClipPtr thud_ = test::SineClip("thud", 80, 0.3);
    AudioClipPtr coin_ = test::SineClip("coin", 1200, 0.3);
    AudioClipPtr whoosh_ = test::SineClip("whoosh", 300, 0.5);
    AudioClipPtr gameplay_ = test::SineClip("gameplay", 220, 4.0);
    AudioClipPtr boss_ = test::SineClip("boss", 110, 4.0);
};

TEST_F(AudioManagerTest, SecondCopyDestroysItselfAndTheFirstSurvivesLoads) {
    AudioManager* first = MakeActive();
    AudioManager* second = MakeActive();
    EXPECT_EQ(AudioManager::instance, first);
    // The second copy is marked as destroyed at once but still exists, so its pointer can be read
    // here. It is gone after the flush in Frame.
    EXPECT_TRUE(second->gameObject()->isDestroyed());
    Frame();
    EXPECT_EQ(world_.FindObjectsOfType<AudioManager>().size(), 1u);
    // Stands in for a scene load: the manager survives because it made itself persistent.
    world_.DestroySceneObjects();
    EXPECT_EQ(AudioManager::instance, first);
    EXPECT_TRUE(first->gameObject()->persistent());
}

TEST_F(AudioManagerTest, StartPlaysTheGameplayTrackUnlessMusicIsOff) {
    MakeActive();
    Frame();
    EXPECT_EQ(engine_->MusicClip(), gameplay_);
    EXPECT_TRUE(engine_->IsMusicPlaying());

    engine_->StopMusic();
    // Emptied so that the next manager can claim the instance.
    AudioManager::instance = nullptr;
    world_.DestroyImmediate(world_.Find("AudioManager"));
    AudioManager* quiet = Make();
    // Set before activation, because the decision to start the track is made in the first frame.
    quiet->_isMusicEnabled = false;
    quiet->gameObject()->SetActive(true);
    Frame();
    EXPECT_FALSE(engine_->IsMusicPlaying());
    EXPECT_EQ(engine_->MusicClip(), nullptr);
}

TEST_F(AudioManagerTest, TypeClipsPlayOnceAtFullVolumeAndThePresentPitch) {
    AudioManager* am = MakeActive();
    am->pitch = 1.25f;
    am->PlayAudio(AudioType::SizeUp);
    am->PlayAudio(AudioType::Unlock);  // no clip for it: nothing
    ASSERT_EQ(PlayedNames(), (std::vector<std::string>{"whoosh"}));
    EXPECT_FLOAT_EQ(engine_->Played().back().volume, 1.0f);
    EXPECT_FLOAT_EQ(engine_->Played().back().pitch, 1.25f);

    // Switching effects off stops both single clips and weapon sets, so the count stays at the one
    // sound played before.
    am->ToggleStatus(false);
    am->PlayAudio(AudioType::SizeUp);
    am->PlayAudio(AudioType::ItemCollect, 0);
    EXPECT_EQ(PlayedNames().size(), 1u);
}

TEST_F(AudioManagerTest, WeaponSetsPlayEveryLayerAndClampTheIndex) {
    AudioManager* am = MakeActive();
    // There are two sets, so 99 becomes index 1, the heavy one, and both of its layers play in
    // order.
    am->PlayAudio(AudioType::ItemCollect, 99);  // past the end: the last set
    ASSERT_EQ(PlayedNames(), (std::vector<std::string>{"pop", "thud"}));
    // No frame has run yet, so the music hasn't started and index 0 is the first layer, not a
    // music record.
    EXPECT_FLOAT_EQ(engine_->Played()[0].volume, 0.9f);
    EXPECT_FLOAT_EQ(engine_->Played()[1].volume, 0.6f);
    am->PlayAudio(AudioType::BonusItemCollect, -3);  // below 0 (but not -1): the first set
    EXPECT_EQ(PlayedNames().size(), 3u);
    EXPECT_EQ(PlayedNames().back(), "pop");
    // Both sets have just played, so each is blocked until its own delay has passed.
    EXPECT_FALSE(am->weaponAudioData[0].canPlay);
    EXPECT_FALSE(am->weaponAudioData[1].canPlay);
}

TEST_F(AudioManagerTest, SetRequestedEveryFrameReplaysOnlyAfterItsDelay) {
    AudioManager* am = MakeActive();
    Frame();
    std::vector<double> times;
    for (int frame = 0; frame < 60; ++frame) {
        // A refused request leaves no record, so a longer list means that this frame's request was
        // played.
        const size_t before = engine_->Played().size();
        am->PlayAudio(AudioType::ItemCollect, 0);
        if (engine_->Played().size() > before) times.push_back(engine_->Played().back().time);
        Frame();
    }
    // Sixty frames last 1 s. A 0.2 s delay is 12 frames, and with up to two frames of lag a replay
    // comes every 12 to 14, which gives five plays counting the first; four are tolerated.
    ASSERT_GE(times.size(), 4u);
    ASSERT_LE(times.size(), 5u);
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 0.2 - 1e-6);
        EXPECT_LE(times[i] - times[i - 1], 0.2 + 2.0 / 60.0);
    }
}

TEST_F(AudioManagerTest, CoinPitchResetsOneSecondAfterTheLastCoin) {
    AudioManager* am = MakeActive();
    am->pitch = 1.5f;
    am->PlayAudio(AudioType::Coin);
    EXPECT_FLOAT_EQ(engine_->Played().back().pitch, 1.5f);
    Run(0.6);
    am->PlayAudio(AudioType::Coin);  // pushes the reset back
    // Now 1.3 s after the first coin but 0.7 s after the second. A reset still tied to the first
    // coin would already have happened.
    Run(0.7);
    EXPECT_FLOAT_EQ(am->pitch, 1.5f);
    // Reaches 1.1 s after the second coin, so the pitch is back at 1.
    Run(0.4);
    EXPECT_FLOAT_EQ(am->pitch, 1.0f);
    // Other sounds never schedule a reset.
    am->pitch = 2.0f;
    am->PlayAudio(AudioType::SizeUp);
    Run(1.5);
    EXPECT_FLOAT_EQ(am->pitch, 2.0f);
}

TEST_F(AudioManagerTest, MusicSwitchPausesWhereItIsAndResumesFromThere) {
    AudioManager* am = MakeActive();
    Run(1.0);
    am->ToggleMusicStatus(false);
    EXPECT_TRUE(engine_->IsMusicPaused());
    const double at = engine_->MusicPosition();
    Run(1.0);
    EXPECT_DOUBLE_EQ(engine_->MusicPosition(), at);
    am->ToggleMusicStatus(true);
    EXPECT_TRUE(engine_->IsMusicPlaying());
    // Still one start: the track was resumed on its deck and not played again from the beginning.
    EXPECT_EQ(backend_->Voice(0).starts, 1);
    Run(0.5);
    EXPECT_NEAR(engine_->MusicPosition(), at + 0.5, 1e-4);
}

TEST_F(AudioManagerTest, ChangeBgMusicDipsSwapsAndComesBackToTheFormerVolume) {
    AudioManager* am = MakeActive();
    Frame();
    // A level other than 1 tells a true return to the former volume from a plain reset to full.
    engine_->SetMusicVolume(0.8f);
    am->ChangeBgMusic(true, 0.5f);
    // Still inside the 0.5 s delay, so neither the track nor the volume has changed.
    Run(0.45);
    EXPECT_EQ(engine_->MusicClip(), gameplay_);
    EXPECT_FLOAT_EQ(engine_->MusicVolume(), 0.8f);
    Run(0.25);  // 0.2 s into the dip
    EXPECT_EQ(engine_->MusicClip(), gameplay_);
    EXPECT_LT(engine_->MusicVolume(), 0.4f);
    Run(0.2);  // swapped, coming back
    EXPECT_EQ(engine_->MusicClip(), boss_);
    EXPECT_TRUE(engine_->IsMusicPlaying());
    EXPECT_LT(engine_->MusicVolume(), 0.8f);
    // 1.2 s after the call, the delay, the dip and the rise are all over.
    Run(0.3);
    EXPECT_FLOAT_EQ(engine_->MusicVolume(), 0.8f);

    am->ChangeBgMusic(false, 0.0f);
    Run(1.0);
    EXPECT_EQ(engine_->MusicClip(), gameplay_);
}

TEST_F(AudioManagerTest, OverlappingChangesStillReturnToTheOriginalVolume) {
    AudioManager* am = MakeActive();
    Frame();
    am->ChangeBgMusic(true, 0.0f);
    Run(0.2);  // mid-dip
    // The volume is partway down at this point. Taking it as the level to return to would leave
    // the music quiet for good.
    am->ChangeBgMusic(false, 0.0f);
    Run(1.5);
    EXPECT_EQ(engine_->MusicClip(), gameplay_);
    EXPECT_FLOAT_EQ(engine_->MusicVolume(), 1.0f);
}

TEST_F(AudioManagerTest, TrackChangedWhileMusicIsOffStartsWhenSwitchedOn) {
    AudioManager* am = MakeActive();
    Frame();
    am->ToggleMusicStatus(false);
    am->ChangeBgMusic(true, 0.0f);
    Run(1.0);
    EXPECT_FALSE(engine_->IsMusicPlaying());
    // The manager remembers the new track although nothing plays, and the switch then starts that
    // one instead of resuming the old one.
    EXPECT_EQ(am->currentMusicClip(), boss_);
    am->ToggleMusicStatus(true);
    EXPECT_EQ(engine_->MusicClip(), boss_);
    EXPECT_TRUE(engine_->IsMusicPlaying());
}

TEST_F(AudioManagerTest, LoadsTheShippedContent) {
    AudioManager* am = Make();
    ASSERT_TRUE(am->LoadContent(std::string(SINKHOLE_SOURCE_DIR) + "/content/audio"));
    am->gameObject()->SetActive(true);
    // The same 11 types and 13 weapon sets that AudioContentTest looks for in the manifest.
    EXPECT_EQ(am->audioDict.size(), 11u);
    ASSERT_EQ(am->weaponAudioData.size(), 13u);
    EXPECT_EQ(am->weaponAudioData[0].audioClipData.size(), 1u);
    EXPECT_EQ(am->weaponAudioData[12].audioClipData.size(), 2u);
    ASSERT_TRUE(am->bgMusicBoss);
    EXPECT_EQ(am->bgMusicBoss->name, "music_boss");
    am->PlayAudio(AudioType::Coin);
    EXPECT_EQ(PlayedNames(), (std::vector<std::string>{"coin"}));
}

TEST_F(AudioManagerTest, MissingContentIsReportedAndKeepsWhatWasWired) {
    LogCapture log;
    AudioManager* am = MakeActive();
    // A failed load returns false and leaves the wired clips in place, so the coin can still be
    // played.
    EXPECT_FALSE(am->LoadContent("/nonexistent/audio"));
    EXPECT_TRUE(log.Contains("cannot open manifest"));
    am->PlayAudio(AudioType::Coin);
    EXPECT_EQ(PlayedNames(), (std::vector<std::string>{"coin"}));
}

}  // namespace
}  // namespace sh::game
