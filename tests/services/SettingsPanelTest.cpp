/*
 * Runs the settings panel as a player would: taps go through the pointer input, frames advance the
 * tweens, and the tests then compare the panel, the save store, the audio engine, haptics and
 * localization. The fixture starts a small app on a temporary data directory, and Relaunch tears
 * that app down and starts it again on the same directory to show what was saved. Saved state is
 * read while the app starts, so the store has to be open before StartApp.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "game/services/AutoscrollDropdown.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/services/SettingsPanel.h"
#include "game/services/SettingsPanelBuilder.h"
#include "service/LocalService.h"
#include "tests/services/ServicesTestSupport.h"

namespace sh::game {
namespace {

// Fills a clip with a constant sample at 8000 samples a second, so 0.2 seconds gives 1600 samples.
AudioClipPtr Tone(const char* name, double seconds) {
    return MakeClip(name, 8000, 1, std::vector<int16_t>(static_cast<size_t>(seconds * 8000), 1000));
}

class SettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SaveManager::Open(dir.Path()));
        StartApp();
    }

    // What a launch does: the whole-run objects, then the game scene with the panel.
    void StartApp() {
        // On a relaunch this assignment destroys the previous engine, so the old audio manager
        // must already be gone; Relaunch destroys the world's objects first.
        engine = std::make_unique<AudioEngine>(std::make_unique<NullAudioBackend>());
        GameObject* go = w.world.Create("AudioManager");
        // The object stays inactive until its engine and clips are set, so nothing that runs on
        // activation finds them missing.
        go->SetActive(false);
        audio = go->AddComponent<AudioManager>();
        audio->audioEngine = engine.get();
        audio->bgMusicGameplay = Tone("gameplay", 5);
        audio->audioData = {{AudioType::Coin, Tone("coin", 0.2)}};
        go->SetActive(true);
        localization = LocalizationManager::Create(w.world);
        BuildScene();
    }
    void BuildScene() {
        panel = BuildSettingsPanel(w.world, w.canvas->transform(), style);
        w.Frame();
    }
    // A new process on the same data directory.
    void Relaunch() {
        // Objects go first, then the static pointers to them and the tweens and UI state that may
        // still refer to them. Closing and reopening the store makes the next launch depend on
        // what was saved. Haptics and Platform are not reset here, so their records carry over.
        for (GameObject* root : w.world.RootObjects()) w.world.DestroyImmediate(root);
        LocalizationManager::Instance = nullptr;
        AudioManager::instance = nullptr;
        Tweens::ResetMain();
        UiSystem::Reset();
        SaveManager::Close();
        ASSERT_TRUE(SaveManager::Open(dir.Path()));
        w.NewCanvas();
        StartApp();
    }
    void OpenPanel() {
        ASSERT_TRUE(w.Tap("Canvas/SettingsButton"));
        // Waits a little longer than the slide, so that later taps aim at elements at rest and the
        // gear accepts input again.
        w.Run(style.panelTweenSeconds + 0.1f);
        ASSERT_TRUE(panel->_isPanelOpen);
    }
    // Like ServicesWorld::Tap, but takes the object itself, for list entries that the test gets
    // from the dropdown. Press and release need a frame each, because the pointer is processed
    // once per frame. Returns false when the object is null or has no centre to press.
    bool TapObject(GameObject* go) {
        Vec2 n;
        if (!go || !UiSystem::NormalisedCenterOf(go, n)) return false;
        Input::FeedPointerDown(n);
        w.Frame();
        Input::FeedPointerUp();
        w.Frame();
        return true;
    }
    // The knob rests at +knobTravel when its switch is on and at -knobTravel when it is off. The
    // named switch must exist, as the lookup is used unchecked.
    float KnobX(const char* switchName) {
        return w.world.Find(std::string("Canvas/SettingsPanel/") + switchName + "/Knob")
            ->GetComponent<RectTransform>()
            ->anchoredPosition.x;
    }
    Color SwitchColor(const char* switchName) {
        return w.world.Find(std::string("Canvas/SettingsPanel/") + switchName)->GetComponent<Image>()->color;
    }
    // Counts on the current engine only, so the number starts again from 0 after Relaunch.
    size_t EffectsPlayed() const {
        size_t n = 0;
        for (const PlayRecord& r : engine->Played()) n += r.kind == PlayKind::Effect;
        return n;
    }
    Dropdown* Languages() {
        return w.world.Find("Canvas/SettingsPanel/LanguageDropdown")->GetComponent<Dropdown>();
    }
    std::string Shown(const char* element) {
        return w.world.Find(std::string("Canvas/SettingsPanel/") + element)->GetComponent<Text>()->text();
    }

    // Declared first and so destroyed last: the world's destructor closes the save store before
    // the directory is removed.
    testing::TempDir dir;
    std::unique_ptr<AudioEngine> engine;  // outlives the audio manager
    testing::ServicesWorld w;
    SettingsPanelStyle style;
    AudioManager* audio = nullptr;
    LocalizationManager* localization = nullptr;
    SettingsPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, FreshInstallHasEverySwitchOnAndTheLanguageListInCodeOrder) {
    w.Run(0.3f);
    // The default of -1 tells a key that was never written from a stored 0 or 1, so this proves
    // that the first launch saves its defaults.
    for (const char* key : {"SoundStatus", "MusicStatus", "HapticStatus"})
        EXPECT_EQ(SaveManager::LoadInt(key, -1), 1) << key;
    EXPECT_EQ(SaveManager::LoadInt("SelectedLanguage", -1), 0);
    for (const char* sw : {"SoundToggle", "MusicToggle", "VibrationToggle"}) {
        EXPECT_FLOAT_EQ(KnobX(sw), style.knobTravel) << sw;
        EXPECT_EQ(SwitchColor(sw), style.switchOn) << sw;
    }
    EXPECT_TRUE(Haptics::IsEnabled());
    EXPECT_TRUE(engine->IsMusicPlaying());

    Dropdown* list = Languages();
    // The index in this list is the language code, and also the number saved as SelectedLanguage.
    ASSERT_EQ(list->options.size(), 17u);
    EXPECT_EQ(list->options[0], "English");
    EXPECT_EQ(list->options[13], "Portugese");
    EXPECT_EQ(list->options[16], "Chinese");
    EXPECT_EQ(list->captionText->text(), "English");
    EXPECT_EQ(Shown("Title"), "SETTINGS");
    EXPECT_FALSE(w.world.Find("Canvas/SettingsPanel/PrivacyButton")) << "hidden outside privacy regions";
}

TEST_F(SettingsPanelTest, EachSwitchSavesItsStateAndMovesItsKnobAfterTheTween) {
    OpenPanel();
    struct Case {
        const char* element;
        const char* key;
    } cases[] = {
        {"SoundToggle", "SoundStatus"}, {"MusicToggle", "MusicStatus"}, {"VibrationToggle", "HapticStatus"}};
    for (const Case& c : cases) {
        // A tap lasts two frames, about 0.03 seconds. The saved value and the colour have changed
        // by then, while the knob is still on its way and needs the tween time that follows.
        ASSERT_TRUE(w.Tap(std::string("Canvas/SettingsPanel/") + c.element)) << c.element;
        EXPECT_EQ(SaveManager::LoadInt(c.key, -1), 0) << c.key;
        EXPECT_EQ(SwitchColor(c.element), style.switchOff);
        EXPECT_GT(KnobX(c.element), -style.knobTravel) << "still moving";
        w.Run(style.knobTweenSeconds + 0.05f);
        EXPECT_FLOAT_EQ(KnobX(c.element), -style.knobTravel) << c.element;
    }
    EXPECT_FALSE(Haptics::IsEnabled());
    Haptics::Play(HapticKind::Success);
    // An empty record also shows that the three switch taps played no haptic themselves.
    EXPECT_TRUE(Haptics::Played().empty());

    // Two quick taps: the knob turns round and ends where the state says.
    w.Tap("Canvas/SettingsPanel/VibrationToggle");
    // The switch starts off here, so the three taps give on, off, on, and the saved value ends at
    // 1.
    w.Tap("Canvas/SettingsPanel/VibrationToggle");
    w.Tap("Canvas/SettingsPanel/VibrationToggle");
    w.Run(style.knobTweenSeconds + 0.05f);
    EXPECT_EQ(SaveManager::LoadInt("HapticStatus", -1), 1);
    EXPECT_FLOAT_EQ(KnobX("VibrationToggle"), style.knobTravel);
    EXPECT_TRUE(Haptics::IsEnabled());
}

TEST_F(SettingsPanelTest, SoundAndMusicOffSilenceTheGameAndSurviveARestart) {
    OpenPanel();
    audio->PlayAudio(AudioType::Coin);
    ASSERT_EQ(EffectsPlayed(), 1u);
    ASSERT_TRUE(w.Tap("Canvas/SettingsPanel/SoundToggle"));
    ASSERT_TRUE(w.Tap("Canvas/SettingsPanel/MusicToggle"));
    audio->PlayAudio(AudioType::Coin);
    EXPECT_EQ(EffectsPlayed(), 1u) << "no effect while sound is off";
    EXPECT_FALSE(engine->IsMusicPlaying());
    // Paused rather than stopped, so the track can go on from the same place.
    EXPECT_TRUE(engine->IsMusicPaused()) << "music holds where it was";

    Relaunch();
    EXPECT_FALSE(panel->_isSoundActive);
    EXPECT_FALSE(panel->_isMusicActive);
    EXPECT_TRUE(panel->_isHapticActive);
    audio->PlayAudio(AudioType::Coin);
    // The new engine has played nothing yet, so the expected count is 0 here and not 1.
    EXPECT_EQ(EffectsPlayed(), 0u);
    EXPECT_FALSE(engine->IsMusicPlaying());
    w.Run(0.3f);
    EXPECT_FLOAT_EQ(KnobX("SoundToggle"), -style.knobTravel);
    EXPECT_EQ(SwitchColor("MusicToggle"), style.switchOff);

    OpenPanel();
    w.Tap("Canvas/SettingsPanel/MusicToggle");
    // This engine has not played music since the relaunch, so the switch must be able to start it
    // and not just lift a pause.
    EXPECT_TRUE(engine->IsMusicPlaying());
    EXPECT_EQ(SaveManager::LoadInt("MusicStatus", -1), 1);
}

TEST_F(SettingsPanelTest, GearPressedTwiceQuicklyOpensOnceThenClosesAfterTheSlide) {
    RectTransform* rect = w.world.Find("Canvas/SettingsPanel")->GetComponent<RectTransform>();
    Transform* gear = w.world.Find("Canvas/SettingsButton")->transform();
    ASSERT_TRUE(w.Tap("Canvas/SettingsButton"));
    EXPECT_FALSE(panel->_canInteract);
    ASSERT_TRUE(w.Tap("Canvas/SettingsButton"));  // mid-slide: ignored
    EXPECT_TRUE(panel->_isPanelOpen);
    // The earlier taps already used some frames of the slide, so a full tween time from here
    // surely passes its end.
    w.Run(style.panelTweenSeconds);
    EXPECT_TRUE(panel->_canInteract);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, style.panelOpenX);
    // Half a turn may read as 180 or -180 degrees, hence the absolute value.
    EXPECT_NEAR(std::fabs(gear->localEulerAngles().z), 180.0f, 0.01f);

    ASSERT_TRUE(w.Tap("Canvas/SettingsButton"));
    EXPECT_FALSE(panel->_isPanelOpen);
    w.Run(style.panelTweenSeconds);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, style.panelClosedX);
    EXPECT_NEAR(gear->localEulerAngles().z, 0.0f, 0.01f);
    EXPECT_TRUE(panel->_canInteract);
}

TEST_F(SettingsPanelTest, LanguagePickedFromTheListUpdatesEveryTextAndIsSaved) {
    OpenPanel();
    Dropdown* list = Languages();
    list->Show();
    ASSERT_EQ(list->items().size(), 17u);
    ASSERT_TRUE(TapObject(list->items()[4]));
    EXPECT_FALSE(list->IsExpanded());
    EXPECT_EQ(SaveManager::LoadInt("SelectedLanguage", -1), 4);
    EXPECT_EQ(localization->_currentLanguageCode, LanguageCode::Japanese);
    EXPECT_EQ(list->captionText->text(), "Japanese");

    // The expected words come from the language file itself, so editing a translation does not
    // break the test. The parsed copy belongs to the test and stays usable after Relaunch.
    const auto ja = localization->FetchAvailableLanguages()[4].textAsset;
    const LanguageData japanese = LanguageData::Parse(ja->text, ja->path);
    // A key absent from the file makes at() throw, which fails the test instead of comparing with
    // an empty word.
    auto word = [&](const char* key) { return japanese.textDictionary.at(key); };
    EXPECT_EQ(Shown("Title"), word("Settings"));
    EXPECT_EQ(Shown("SoundLabel"), word("Sound"));
    EXPECT_EQ(Shown("VibrationLabel"), word("Vibration"));
    EXPECT_EQ(Shown("LanguageLabel"), word("Language"));
    EXPECT_EQ(Shown("DocumentLink"), "<link=\"privacy\">" + word("PrivacyPolicy") + "</link>");
    for (LocalizedText_TMP* c : w.canvas->GetComponentsInChildren<LocalizedText_TMP>(true))
        EXPECT_EQ(c->GetValue(), word(c->_key.c_str())) << c->_key;

    // The choice is restored at the next launch.
    Relaunch();
    EXPECT_EQ(localization->_currentLanguageCode, LanguageCode::Japanese);
    EXPECT_EQ(Languages()->value(), 4);
    EXPECT_EQ(Shown("Title"), word("Settings"));
}

TEST_F(SettingsPanelTest, OutOfRangeSavedLanguageSelectsTheFirstAndSavesZero) {
    // Valid values are 0 to 16. The panel must fall back to 0 and also write it, so the bad number
    // does not come back at the next launch.
    SaveManager::SaveInt("SelectedLanguage", 99);
    Relaunch();
    EXPECT_EQ(SaveManager::LoadInt("SelectedLanguage", -1), 0);
    EXPECT_EQ(Languages()->value(), 0);
    EXPECT_EQ(Languages()->captionText->text(), "English");
    EXPECT_EQ(localization->_currentLanguageCode, LanguageCode::English);
    EXPECT_EQ(Shown("Title"), "SETTINGS");
}

TEST_F(SettingsPanelTest, OpenedListScrollsToTheCurrentChoice) {
    OpenPanel();
    Dropdown* list = Languages();
    // A position of 1 is the top of the list and 0 the bottom. The values follow 1 - selected / 16
    // for 17 entries: entry 8 gives 0.5. Entry 16 would give 0, and the tolerance around 0.001
    // accepts that.
    struct Case {
        int selected;
        float position;
    } cases[] = {{0, 1.0f}, {8, 0.5f}, {16, 0.001f}};
    for (const Case& c : cases) {
        list->SetValueWithoutNotify(c.selected);
        list->Show();
        // Fetched again after each Show, as the previous list was hidden in between.
        ScrollRect* scroll = list->listScroll();
        ASSERT_NE(scroll, nullptr);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.position, 1e-3f) << c.selected;
        // The chosen entry lies inside the list's window.
        const Vec2 item =
            list->items()[static_cast<size_t>(c.selected)]->GetComponent<RectTransform>()->CanvasCenter();
        RectTransform* view = scroll->gameObject()->GetComponent<RectTransform>();
        EXPECT_TRUE(view->ContainsCanvasPoint(item)) << c.selected;
        list->Hide();
        // The frame ends by flushing destroyed objects, so leftovers of the hidden list cannot mix
        // with the next one.
        w.Frame();
    }
    // A one-entry list has nothing to scroll.
    list->options = {"English"};
    list->SetValueWithoutNotify(0);
    list->Show();
    // With one entry the last index is 0, which leaves no range to place the choice in; the call
    // reports this by returning false.
    EXPECT_FALSE(list->gameObject()->GetComponent<AutoscrollDropdown>()->ScrollToSelection());
}

TEST_F(SettingsPanelTest, DocumentLinkOpensTheRegionDocument) {
    OpenPanel();
    ASSERT_TRUE(w.Tap("Canvas/SettingsPanel/DocumentLink"));
    ASSERT_EQ(Platform::OpenedUrls().size(), 1u);
    // OpenURL records only addresses it accepts, so the style's address has to be a valid http or
    // https one.
    EXPECT_EQ(Platform::OpenedUrls()[0], style.regionDocumentUrl);
}

// Does not use the fixture, whose SetUp has already built a panel: here the service must be
// installed before the panel is built, because that decides whether the privacy button shows.
TEST(SettingsPanelPrivacy, PrivacyButtonShowsAndOpensTheServiceSettingsInProtectedRegions) {
    testing::TempDir dir;
    service::LocalServiceConfig config;
    config.privacyProtectedRegion = true;
    service::LocalServiceOptions options;
    options.journalPath = dir.Path() + "/journal.jsonl";
    service::LocalService local(config, options);
    // Declared before the world, so the service stays installed until the world and its panel are
    // destroyed.
    ScopedServiceInstance installed(local);

    testing::ServicesWorld w;
    ASSERT_TRUE(SaveManager::Open(dir.Path()));
    LocalizationManager::Create(w.world);
    SettingsPanel* panel = BuildSettingsPanel(w.world, w.canvas->transform());
    w.Frame();
    ASSERT_NE(w.world.Find("Canvas/SettingsPanel/PrivacyButton"), nullptr);
    panel->ToggleSettingsPanel();
    w.Run(0.5f);
    ASSERT_TRUE(w.Tap("Canvas/SettingsPanel/PrivacyButton"));
    // Closed before reading, so that the entry is in the file and not still in a buffer.
    local.journal().Close();
    std::ifstream in(options.journalPath);
    std::stringstream journal;
    journal << in.rdbuf();
    EXPECT_NE(journal.str().find("open_privacy_settings"), std::string::npos) << journal.str();
}

}  // namespace
}  // namespace sh::game
