/*
 * Drives the localization manager and the components that show its texts, using small in-memory
 * language files in place of the shipped ones. Most tests build a manager through the fixture,
 * attach localized components to labels, run a frame so that the components start, then switch
 * language and read the labels back. The counter of change notifications is shared by the
 * fixture's managers, and saved settings go to a temporary directory in the tests that open the
 * save store. Further cases cover broken XML, missing languages, duplicate managers, mirrored
 * layout and destroyed objects.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/services/LocalizationManager.h"
#include "game/services/LocalizedText_TMP.h"
#include "tests/services/ServicesTestSupport.h"

namespace sh::game {
namespace {

using testing::LanguageFile;

// Each entry serves a case: "free" repeats "Free" in another case, "Gem" has escaped markup,
// "Empty" has no text, and "Gems" has a {0} to be filled in.
const char* kEnglish = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <!-- comments and the element names do not matter -->
  <string name="Free">FREE</string>
  <text name="free">second, ignored</text>
  <string name="Settings">SETTINGS</string>
  <string name="PrivacyPolicy">Privacy Policy</string>
  <string name="Gem">+1 &lt;sprite=0&gt; GEM</string>
  <string name="Empty"></string>
  <string name="Gems">+{0} &lt;sprite=1&gt; right away</string>
</resources>)";

// Has no XML declaration and lacks "Gem" and "Empty"; its "Gems" uses {0} twice, which shows
// whether each occurrence is replaced.
const char* kFrench = R"(<resources>
  <string name="Free">GRATUIT</string>
  <string name="Settings">RÉGLAGES</string>
  <string name="PrivacyPolicy">Politique de confidentialité</string>
  <string name="Gems">{0} &lt;sprite=1&gt; tout de suite, {0} !</string>
</resources>)";

class LocalizationTest : public ::testing::Test {
protected:
    LocalizationManager* MakeManager(std::vector<LanguageFiles> files,
                                     LanguageCode code = LanguageCode::English) {
        GameObject* go = w.world.Create("LocalizationManager");
        // The object stays inactive while the fields are set, so Awake runs only at
        // SetActive(true) and finds the test's files and language. With an active object, Awake
        // would meet an empty list and load the shipped files.
        go->SetActive(false);
        auto* m = go->AddComponent<LocalizationManager>();
        m->_languageFiles = std::move(files);
        m->_currentLanguageCode = code;
        // Added before activation so that the notification from the first load is counted too.
        m->OnLanguageChanged.AddListener([this] { ++raised; });
        go->SetActive(true);
        return m;
    }
    std::vector<LanguageFiles> EnglishFrench() {
        return {LanguageFile(LanguageCode::English, kEnglish), LanguageFile(LanguageCode::French, kFrench)};
    }
    template <typename T, typename... Args>
    Text* TextWith(const char* initial, Args&&... args) {
        GameObject* go = w.world.Create("Label", w.canvas->transform());
        go->AddComponent<RectTransform>();
        auto* text = go->AddComponent<Text>();
        text->SetText(initial);
        // The localized component comes last, when the Text with its initial wording is already on
        // the object. The label shows that wording until a frame has run Start.
        go->AddComponent<T>(std::forward<Args>(args)...);
        return text;
    }

    testing::ServicesWorld w;
    testing::TempDir dir;
    // Number of language notifications so far, including the one during MakeManager.
    int raised = 0;
};

TEST_F(LocalizationTest, TableKeysIgnoreCaseAndTheFirstDuplicateWins) {
    LocalizationManager* m = MakeManager(EnglishFrench());
    EXPECT_EQ(m->GetTextInCurrentLanguage("Free"), "FREE");
    EXPECT_EQ(m->GetTextInCurrentLanguage("free"), "FREE");
    EXPECT_EQ(m->GetTextInCurrentLanguage("FREE"), "FREE");
    EXPECT_EQ(m->GetTextInCurrentLanguage("Gem"), "+1 <sprite=0> GEM") << "entities are decoded";
    // An unknown key gives an empty string, which the components take as a reason to keep their
    // own text.
    EXPECT_EQ(m->GetTextInCurrentLanguage("NoSuchKey"), "");
    // Seven elements give six entries, because "free" falls together with "Free"; the entry
    // without text still counts.
    EXPECT_EQ(m->_currentLanguage.textDictionary.size(), 6u);
}

TEST_F(LocalizationTest, BrokenFilesAreLoggedAndGiveNoTexts) {
    // One case each for a tag that is not closed, a wrong root element and an empty input.
    struct Case {
        const char* xml;
        const char* logged;
    } cases[] = {
        {"<resources><string name=\"A\">x</resources>", "is not valid XML"},
        {"<strings><string name=\"A\">x</string></strings>", "not <resources>"},
        {"", "is not valid XML"},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so that a message logged for an earlier case cannot satisfy a
        // later one.
        LogCapture log;
        LanguageData data = LanguageData::Parse(c.xml, "bad.xml");
        EXPECT_TRUE(data.textDictionary.empty()) << c.xml;
        EXPECT_TRUE(log.Contains(c.logged)) << c.xml << "\n" << log.Text();
    }
    LogCapture log;
    // A bad entry is different from a bad file: the nameless string is skipped with a message and
    // "B" is still loaded.
    LanguageData data = LanguageData::Parse(
        "<resources><string>nameless</string><string name=\"B\">b</string></resources>", "partial.xml");
    EXPECT_EQ(data.textDictionary.size(), 1u) << "the good entries are kept";
    EXPECT_TRUE(log.Contains("without a name"));
}

TEST_F(LocalizationTest, CodeWithoutFileFallsBackToTheFirstFile) {
    LocalizationManager* m = MakeManager(EnglishFrench(), LanguageCode::Korean);
    EXPECT_EQ(m->GetTextInCurrentLanguage("Settings"), "SETTINGS");
    // The loaded language reports what is really in use, English, although Korean was requested.
    EXPECT_EQ(m->loadedLanguage(), LanguageCode::English);
    m->UpdateCurrentLanguage(LanguageCode::French);
    EXPECT_EQ(m->GetTextInCurrentLanguage("Settings"), "RÉGLAGES");
}

TEST_F(LocalizationTest, NotificationsOnLoadAndTwiceOnUpdate) {
    LocalizationManager* m = MakeManager(EnglishFrench());
    // The creation listener was added before Awake loaded the language.
    EXPECT_EQ(raised, 1);
    // The argument is a position in the list of files, so 1 is French here. Each update raises the
    // event twice: the count goes from 1 to 3, and with the next update to 5.
    m->UpdateLanguage(1);
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(m->_currentLanguageCode, LanguageCode::French);
    m->UpdateCurrentLanguage(LanguageCode::English);
    EXPECT_EQ(raised, 5);
}

TEST_F(LocalizationTest, OutOfRangePositionWithoutPanelSavesAndSelectsTheFirst) {
    ASSERT_TRUE(SaveManager::Open(dir.Path()));
    LocalizationManager* m = MakeManager(EnglishFrench(), LanguageCode::French);
    // With two files, 2 is the first position past the end; 99 and -1 cover far too large and
    // negative.
    for (int bad : {2, 99, -1}) {
        // Goes to French first, so that English afterwards can only come from the call with the
        // bad position.
        m->UpdateLanguage(1);
        // The stored 7 and the fallback -5 both differ from 0, so reading 0 proves that the bad
        // call wrote the corrected position itself.
        SaveManager::SaveInt("SelectedLanguage", 7);
        m->UpdateLanguage(bad);
        EXPECT_EQ(m->_currentLanguageCode, LanguageCode::English) << bad;
        EXPECT_EQ(SaveManager::LoadInt("SelectedLanguage", -5), 0) << bad;
    }
}

TEST_F(LocalizationTest, NoLanguageFilesIsLoggedInsteadOfLoopingForever) {
    GameObject* go = w.world.Create("LocalizationManager");
    go->SetActive(false);
    auto* m = go->AddComponent<LocalizationManager>();
    // Awake would fill an empty list with the shipped files; empty it afterwards.
    go->SetActive(true);
    m->_languageFiles.clear();
    LogCapture log;
    // With an empty list even position 0 is out of range, and there is no first file to fall back
    // to, so the call has to return without changing anything.
    m->UpdateLanguage(0);
    m->UpdateLanguage(3);
    EXPECT_TRUE(log.Contains("no language files"));
    EXPECT_EQ(m->GetTextInCurrentLanguage("Settings"), "SETTINGS") << "the last table stays";
}

TEST_F(LocalizationTest, SecondManagerDestroysItselfAndTheFirstStays) {
    LocalizationManager* first = MakeManager(EnglishFrench());
    GameObject* second = w.world.Create("LocalizationManager 2");
    second->AddComponent<LocalizationManager>();
    // The surplus manager is gone only after a frame, since destruction takes effect at its end.
    w.Frame();
    EXPECT_EQ(LocalizationManager::Instance, first);
    EXPECT_EQ(w.world.Find("LocalizationManager 2"), nullptr);
    // Create hands back the existing manager and does not build a second one.
    EXPECT_EQ(LocalizationManager::Create(w.world), first);
    w.UnloadScene();
    EXPECT_EQ(LocalizationManager::Instance, first) << "survives scene loads";
}

TEST_F(LocalizationTest, ComponentsFollowTheLanguageAndKeepTheirTextForMissingKeys) {
    LocalizationManager* m = MakeManager(EnglishFrench());
    Text* plain = TextWith<LocalizedText_TMP>("built-in", "Settings");
    Text* prefixed = TextWith<LocalizedText_TMP_Prefix>("built-in", "Free", "x2 ");
    Text* suffixed = TextWith<LocalizedText_TMP_Suffix>("built-in", "Free", "!");
    Text* link = TextWith<LocalizedHyperlink_TMP>("built-in", "PrivacyPolicy", "privacy");
    Text* valued = TextWith<LocalizedText_TMP_Value>("built-in", "Gems", "10");
    // "Settings" contains no {0}, so the value 10 has no place to go and the text appears
    // unchanged.
    Text* unvalued = TextWith<LocalizedText_TMP_Value>("built-in", "Settings", "10");
    Text* missing = TextWith<LocalizedText_TMP>("scene wording", "NotTranslated");
    Text* empty = TextWith<LocalizedText_TMP>("scene wording", "Empty");
    w.Frame();  // Start

    EXPECT_EQ(plain->text(), "SETTINGS");
    EXPECT_EQ(prefixed->text(), "x2 FREE");
    EXPECT_EQ(suffixed->text(), "FREE!");
    // The link id comes from the component's argument and only the visible part is translated, so
    // the id stays "privacy" in French as well.
    EXPECT_EQ(link->text(), "<link=\"privacy\">Privacy Policy</link>");
    EXPECT_EQ(valued->text(), "+10 <sprite=1> right away");
    EXPECT_EQ(unvalued->text(), "SETTINGS");
    EXPECT_EQ(missing->text(), "scene wording");
    EXPECT_EQ(empty->text(), "scene wording");
    // GetValue returns the bare translation, without the link markup that is added for the label.
    EXPECT_EQ(link->gameObject()->GetComponent<LocalizedHyperlink_TMP>()->GetValue(), "Privacy Policy");

    // No frame is run after this: the labels change during the call, through the manager's event.
    m->UpdateLanguage(1);
    EXPECT_EQ(plain->text(), "RÉGLAGES");
    // The component also puts the language's short code on the Text, not only the new wording.
    EXPECT_EQ(plain->language, "fr");
    EXPECT_EQ(prefixed->text(), "x2 GRATUIT");
    EXPECT_EQ(suffixed->text(), "GRATUIT!");
    EXPECT_EQ(link->text(), "<link=\"privacy\">Politique de confidentialité</link>");
    EXPECT_EQ(valued->text(), "10 <sprite=1> tout de suite, 10 !") << "every {0} is filled";
    EXPECT_EQ(missing->text(), "scene wording");
    EXPECT_EQ(missing->gameObject()->GetComponent<LocalizedText_TMP>()->GetValue(), "");
}

// Hebrew is written right to left: choosing it mirrors the interface at once (an element in the
// top-left corner moves to the top-right), choosing English puts it back, and the mirroring
// goes with the manager.
TEST_F(LocalizationTest, HebrewMirrorsTheLayoutLiveAndEnglishRestoresIt) {
    const char* hebrew = "<resources><string name=\"Settings\">\u05D4\u05D2\u05D3\u05E8\u05D5\u05EA</string></resources>";
    LocalizationManager* m =
        MakeManager({LanguageFile(LanguageCode::English, kEnglish), LanguageFile(LanguageCode::Hebrew, hebrew)});
    Text* label = TextWith<LocalizedText_TMP>("built-in", "Settings");
    auto* rt = label->gameObject()->GetComponent<RectTransform>();
    // Anchored to the top-left corner, so 150 is the distance of the element's centre from the
    // left edge. Mirrored, it is the same distance from the right: on a canvas 1000 wide, 150
    // becomes 850.
    rt->SetAnchor({0, 1});
    rt->anchoredPosition = {150, -100};
    rt->sizeDelta = {200, 80};
    w.Frame();
    const float width = w.canvas->GetComponent<RectTransform>()->size().x;
    // English, Hebrew and English again; the last step proves that the position returns to 150 and
    // is not mirrored a second time.
    const struct {
        int position;
        bool mirrored;
        float x;
    } steps[] = {{0, false, 150}, {1, true, width - 150}, {0, false, 150}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.position);
        m->UpdateLanguage(step.position);
        EXPECT_EQ(Canvas::Mirrored(), step.mirrored);
        EXPECT_NEAR(rt->CanvasCenter().x, step.x, 1e-3);
    }
    // Destroys the manager while the layout is mirrored; after English the flag would be false
    // anyway and the last check would prove nothing.
    m->UpdateLanguage(1);
    w.world.Destroy(m->gameObject());
    w.Frame();  // destroyed at the end of the frame
    EXPECT_FALSE(Canvas::Mirrored());
}

TEST_F(LocalizationTest, DestroyedComponentsAndTextsIgnoreLaterChanges) {
    LocalizationManager* m = MakeManager(EnglishFrench());
    Text* kept = TextWith<LocalizedText_TMP>("", "Settings");
    Text* goner = TextWith<LocalizedText_TMP>("", "Settings");
    Text* textless = TextWith<LocalizedText_TMP>("", "Settings");
    // Fetched now because the Text pointer must not be used once the component is destroyed.
    GameObject* textlessObject = textless->gameObject();
    w.Frame();
    // Counted after Start, when the components have registered, and compared as a difference
    // because the fixture's own listener is included.
    const size_t listeners = m->OnLanguageChanged.Count();
    w.world.Destroy(goner->gameObject());
    // Destroys only the Text and leaves its object and the localized component alive, unlike the
    // line before, which removes the whole object.
    w.world.Destroy(textless);
    w.Frame();
    EXPECT_EQ(m->OnLanguageChanged.Count(), listeners - 1) << "a destroyed component unregisters";
    m->UpdateLanguage(1);  // must not touch the destroyed text
    EXPECT_EQ(kept->text(), "RÉGLAGES");
    EXPECT_EQ(textlessObject->GetComponent<Text>(), nullptr);
    // Still the English value although the language is now French: without a Text to write to, the
    // component keeps what it last looked up.
    EXPECT_EQ(textlessObject->GetComponent<LocalizedText_TMP>()->GetValue(), "SETTINGS")
        << "not looked up again";
}

TEST_F(LocalizationTest, ComponentWithoutManagerLeavesItsText) {
    // No manager is made in this test, so Start has nothing to ask and must leave the wording as
    // it is.
    Text* text = TextWith<LocalizedText_TMP>("scene wording", "Settings");
    w.Frame();
    EXPECT_EQ(text->text(), "scene wording");
}

TEST_F(LocalizationTest, LanguageCodeNamesAsTheListShowsThem) {
    EXPECT_EQ(LanguageCodeName(LanguageCode::English), "English");
    // The name follows the spelling of the enumerator exactly, so changing one means changing the
    // other.
    EXPECT_EQ(LanguageCodeName(LanguageCode::Portugese), "Portugese");
    EXPECT_EQ(LanguageCodeName(LanguageCode::Chinese), "Chinese");
    LanguageCode code;
    // Parsing goes the opposite way, from name to code; an unknown name is reported through the
    // return value.
    ASSERT_TRUE(ParseLanguageCode("Hebrew", code));
    EXPECT_EQ(code, LanguageCode::Hebrew);
    EXPECT_FALSE(ParseLanguageCode("Klingon", code));
}

TEST_F(LocalizationTest, SavedLanguageNameSetsTheCode) {
    ASSERT_TRUE(SaveManager::Open(dir.Path()));
    LocalizationManager* m = MakeManager(EnglishFrench());
    // Nothing has been saved in the new store yet, so the default name applies and the code
    // remains English.
    m->LoadLanguageCode();
    EXPECT_EQ(m->_currentLanguageCode, LanguageCode::English) << "the default name";
    SaveManager::SaveString("SelectedLanguage", "French");
    m->LoadLanguageCode();
    EXPECT_EQ(m->_currentLanguageCode, LanguageCode::French);
    // An unknown name must not reset the choice: the code stays French from the step before and
    // exactly one warning is logged.
    SaveManager::SaveString("SelectedLanguage", "Elvish");
    LogCapture log;
    m->LoadLanguageCode();
    EXPECT_EQ(m->_currentLanguageCode, LanguageCode::French);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace sh::game
