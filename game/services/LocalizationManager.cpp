/*
 * Keeps one language's texts in memory and announces each load. UpdateLanguage and
 * UpdateCurrentLanguage set the wanted code and call InitLanguage, which picks a file, parses it,
 * sets the layout direction and raises OnLanguageChanged, so listeners already read the new table.
 * LoadLanguageCode changes only the wanted code; the texts follow at the next InitLanguage.
 */
#include "game/services/LocalizationManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/services/SaveManager.h"
#include "game/services/SettingsPanel.h"

namespace sh::game {

LocalizationManager* LocalizationManager::Instance = nullptr;
const KeyComparer LocalizationManager::comparer{};

std::vector<LanguageFiles> LocalizationManager::LoadStandardLanguageFiles() {
    std::vector<LanguageFiles> files;
    for (int i = 0; i < kLanguageCodeCount; ++i) {
        const auto code = static_cast<LanguageCode>(i);
        const std::string path = "lang/" + std::string(LanguageTag(code)) + ".xml";
        auto asset = sh::Resources::Load(path);
        if (!asset) {
            sh::Log::Warning("Localization: ", path, " is missing; ", LanguageCodeName(code),
                             " is not offered");
            // A skipped file moves the later ones up, so a position in this list need not equal
            // the LanguageCode value.
            continue;
        }
        files.push_back({code, std::move(asset)});
    }
    return files;
}

LocalizationManager* LocalizationManager::Create(sh::World& world, std::vector<LanguageFiles> files,
                                                 LanguageCode language) {
    sh::GameObject* go = world.Create("LocalizationManager");
    // Inactive while it is being set up: Awake loads the language and must find the files and the
    // code in place.
    go->SetActive(false);
    auto* manager = go->AddComponent<LocalizationManager>();
    manager->_languageFiles = std::move(files);
    manager->_currentLanguageCode = language;
    go->SetActive(true);
    // A manager already in charge keeps the job; the new one destroyed itself.
    return Instance ? Instance : manager;
}

void LocalizationManager::Awake() {
    if (!sh::ClaimPersistentInstance(Instance, this)) return;
    // Files supplied before activation are used as they are; only an empty list is replaced by the
    // standard set.
    if (_languageFiles.empty()) _languageFiles = LoadStandardLanguageFiles();
    InitLanguage();
}

void LocalizationManager::OnDestroy() {
    // Only the manager in charge resets the mirroring, so a duplicate that destroys itself leaves
    // the layout alone. The test comes before the release because it needs Instance still set.
    if (Instance == this) sh::Canvas::SetMirrored(false);
    sh::ReleaseInstance(Instance, this);
}

// Without files the table is emptied and no event is raised, so listeners leave their texts
// unchanged.
void LocalizationManager::InitLanguage() {
    if (_languageFiles.empty()) {
        sh::Log::Error("Localization: no language files; every text keeps its built-in wording");
        _currentLanguage = {};
        return;
    }
    // Starts from the first file in case none matches. _currentLanguageCode then keeps the wanted
    // language, while loadedLanguage_ names the one really loaded: Turkish wanted without a
    // Turkish file may load English.
    const LanguageFiles* file = &_languageFiles.front();
    for (const LanguageFiles& f : _languageFiles) {
        if (f.languageCode == _currentLanguageCode) {
            file = &f;
            break;
        }
    }
    loadedLanguage_ = file->languageCode;
    if (file->textAsset)
        _currentLanguage = LanguageData::Parse(file->textAsset->text, file->textAsset->path);
    else
        _currentLanguage = {};
    // The layout follows the language's direction; elements place themselves on their next
    // layout, so this applies live, before the texts are rewritten.
    sh::Canvas::SetMirrored(IsRightToLeft(loadedLanguage_));
    OnLanguageChanged.Invoke();
}

// A missing key and a key with an empty text look the same to the caller.
std::string LocalizationManager::GetTextInCurrentLanguage(std::string_view key) const {
    const auto it = _currentLanguage.textDictionary.find(key);
    return it == _currentLanguage.textDictionary.end() ? std::string() : it->second;
}

// The index is a position in _languageFiles, not a LanguageCode: if only the French file is
// missing from the standard set, position 1 is Spanish.
void LocalizationManager::UpdateLanguage(int languageIndex) {
    if (languageIndex >= 0 && languageIndex < static_cast<int>(_languageFiles.size())) {
        _currentLanguageCode = _languageFiles[static_cast<size_t>(languageIndex)].languageCode;
        InitLanguage();
        OnLanguageChanged.Invoke();
        return;
    }
    // With no files position 0 is out of range too; going back to it would never end.
    if (_languageFiles.empty()) {
        sh::Log::Error("Localization: language position ", languageIndex,
                       " chosen but there are no language files");
        return;
    }
    sh::Log::Warning("Localization: language position ", languageIndex,
                     " is out of range; choosing position 0");
    if (SettingsPanel* panel = settingsPanel_.Get())
        panel->SelectLanguage(0);
    else {
        SaveManager::SaveInt(KEY_LANGUAGE, 0);
        // Goes only one level deep, since the list is not empty here and position 0 is therefore
        // in range.
        UpdateLanguage(0);
    }
}

void LocalizationManager::UpdateCurrentLanguage(LanguageCode newLanguage) {
    _currentLanguageCode = newLanguage;
    InitLanguage();
    OnLanguageChanged.Invoke();
}

// Expects a name such as "German", not a tag such as "de". An unknown name leaves the current code
// unchanged, and the log shows at most its first 40 characters.
void LocalizationManager::LoadLanguageCode() {
    const std::string name = SaveManager::LoadString(KEY_LANGUAGE, "English");
    LanguageCode code;
    if (ParseLanguageCode(name, code))
        _currentLanguageCode = code;
    else
        sh::Log::Warning("Localization: saved language \"", name.substr(0, 40),
                         "\" is not a language name; kept ", LanguageCodeName(_currentLanguageCode));
}

// Held as a handle, so UpdateLanguage can tell that the panel is gone and take its own fallback.
void LocalizationManager::SetSettingsPanel(SettingsPanel* panel) {
    settingsPanel_ = panel ? panel->handle<SettingsPanel>() : sh::Handle<SettingsPanel>();
}

}  // namespace sh::game
