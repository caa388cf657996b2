// The shipped language files against the keys the game asks for.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "game/services/LocalizationManager.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/services/SettingsPanelBuilder.h"
#include "tests/services/ServicesTestSupport.h"

namespace sh::game {
namespace {

LanguageData Parsed(const LanguageFiles& file) {
    return LanguageData::Parse(file.textAsset->text, file.textAsset->path);
}

// Keys given to GetTextInCurrentLanguage as literals anywhere in the game's code.
std::set<std::string> KeysLookedUpInCode() {
    std::set<std::string> keys;
    // Group 1 captures the key. The \s* parts also match line breaks, so a call whose argument was
    // wrapped onto the next line is found; a key passed as a variable is not.
    const std::regex call(R"re(GetTextInCurrentLanguage\(\s*"([^"]+)"\s*\))re");
    const std::filesystem::path root = std::filesystem::path(SINKHOLE_SOURCE_DIR) / "game";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        // The file is read as one string and not line by line, because a match may span several
        // lines.
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
            keys.insert((*it)[1].str());
    }
    return keys;
}

TEST(LanguageFiles, EveryShippedFileLoadsWithoutWarningsInCodeOrder) {
    testing::ServicesWorld w;
    LogCapture log;
    const std::vector<LanguageFiles> files = LocalizationManager::LoadStandardLanguageFiles();
    // Stops the test on a wrong count and prints the captured log, which may say why a file failed
    // to load.
    ASSERT_EQ(files.size(), static_cast<size_t>(kLanguageCodeCount)) << log.Text();
    for (size_t i = 0; i < files.size(); ++i) {
        // The position in the list has to equal the numeric value of the language code, so a
        // reordered enum or file list fails here.
        EXPECT_EQ(files[i].languageCode, static_cast<LanguageCode>(i));
        EXPECT_GT(Parsed(files[i]).textDictionary.size(), 100u) << files[i].textAsset->path;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
}

TEST(LanguageFiles, EveryFileHasEveryEnglishKeyWithText) {
    testing::ServicesWorld w;
    const std::vector<LanguageFiles> files = LocalizationManager::LoadStandardLanguageFiles();
    ASSERT_FALSE(files.empty());
    // Relies on English being first, which the order check in the test above establishes.
    const LanguageData english = Parsed(files.front());
    for (const LanguageFiles& file : files) {
        const LanguageData data = Parsed(file);
        for (const auto& [key, text] : english.textDictionary) {
            // Looks only from English towards the others: a key that exists in a translation but
            // not in English goes unreported.
            const auto it = data.textDictionary.find(key);
            // Must be an ASSERT, since the next line dereferences the iterator.
            ASSERT_NE(it, data.textDictionary.end()) << file.textAsset->path << " lacks " << key;
            EXPECT_FALSE(it->second.empty()) << file.textAsset->path << ": " << key;
        }
    }
}

TEST(LanguageFiles, EveryKeyTheCodeAsksForIsInEnglish) {
    testing::ServicesWorld w;
    std::set<std::string> keys = KeysLookedUpInCode();
    // The keys the settings panel puts on its texts.
    BuildSettingsPanel(w.world, w.canvas->transform());
    for (LocalizedText_TMP* c : w.canvas->GetComponentsInChildren<LocalizedText_TMP>(true))
        keys.insert(c->_key);
    // A lower bound against an empty check: if the scan or the panel yielded nothing, the loop
    // below would pass without testing a single key.
    ASSERT_GE(keys.size(), 7u);

    const LanguageData english = Parsed(LocalizationManager::LoadStandardLanguageFiles().front());
    for (const std::string& key : keys)
        EXPECT_TRUE(english.textDictionary.count(key)) << "en.xml has no \"" << key << "\"";
}

}  // namespace
}  // namespace sh::game
