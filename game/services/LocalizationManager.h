#pragma once
// The current language's texts. Holds the list of language files, loads the chosen one into a
// key -> text table and tells every translated text when the language changed. Lives for the
// whole run (static Instance); a second copy destroys itself.
//
// Scene set-up: create the object inactive, fill _languageFiles (empty means the standard set
// from content/lang) and _currentLanguageCode, then activate it; Awake loads the language.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "game/services/LocalizationManagerLanguage.h"

namespace sh {
class World;
}

namespace sh::game {

class SettingsPanel;

class LocalizationManager : public sh::Behaviour {
public:
    static LocalizationManager* Instance;
    static constexpr const char* KEY_LANGUAGE = "SelectedLanguage";
    static constexpr int KEY_CHINESE_INDEX = 12;  // not read
    static const KeyComparer comparer;

    LanguageCode _currentLanguageCode = LanguageCode::English;
    std::vector<LanguageFiles> _languageFiles;
    LanguageData _currentLanguage;
    // Raised after the language was (re)loaded.
    sh::UiEvent<> OnLanguageChanged;

    LocalizationManager() = default;
    LocalizationManager(const LocalizationManager&) = delete;

    // content/lang/<tag>.xml for every language, in LanguageCode order; unreadable files are
    // logged and left out.
    static std::vector<LanguageFiles> LoadStandardLanguageFiles();
    // A persistent manager on a new root object, loaded and registered; the existing one when
    // there is one already.
    static LocalizationManager* Create(sh::World& world, std::vector<LanguageFiles> files = {},
                                       LanguageCode language = LanguageCode::English);

    // The text for the key, or the empty text when the current table has none.
    std::string GetTextInCurrentLanguage(std::string_view key) const;
    void UpdateLanguage(int languageIndex);
    const std::vector<LanguageFiles>& FetchAvailableLanguages() const { return _languageFiles; }
    void UpdateCurrentLanguage(LanguageCode newLanguage);
    void LoadLanguageCode();

    // The language of the file the current table came from (the first file's when the
    // current code has none).
    LanguageCode loadedLanguage() const { return loadedLanguage_; }

    // The panel that is told to pick position 0 when a stored position is out of range.
    void SetSettingsPanel(SettingsPanel* panel);
    SettingsPanel* settingsPanel() const { return settingsPanel_.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void InitLanguage();

    sh::Handle<SettingsPanel> settingsPanel_;
    LanguageCode loadedLanguage_ = LanguageCode::English;
};

}  // namespace sh::game
