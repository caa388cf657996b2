/*
 * Fetches the translation for a key, lets Compose shape it and writes it to the Text, once at
 * Start and again on each language event.
 */
#include "game/services/LocalizedText_TMP.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/services/LocalizationManager.h"

namespace sh::game {

void LocalizedText_TMP::Start() {
    if (sh::Text* text = gameObject()->GetComponent<sh::Text>()) _text = text->handle<sh::Text>();
    // If there is no manager at this point, the component never registers and its Text keeps the
    // built-in wording.
    if (LocalizationManager* manager = LocalizationManager::Instance) {
        manager_ = manager->handle<LocalizationManager>();
        sh::Handle<LocalizedText_TMP> self = handle<LocalizedText_TMP>();
        listener_ = manager->OnLanguageChanged.AddListener([self] {
            if (LocalizedText_TMP* me = self.Get()) me->UpdateText();
        });
    }
    UpdateText();
}

void LocalizedText_TMP::OnDestroy() {
    // The handle gives null once the manager is destroyed, so nothing is removed from a dead
    // event.
    if (LocalizationManager* manager = manager_.Get()) manager->OnLanguageChanged.RemoveListener(listener_);
    manager_ = {};
}

void LocalizedText_TMP::UpdateText() {
    LocalizationManager* manager = manager_.Get();
    sh::Text* text = _text.Get();
    if (!manager || !text) return;
    // Stored before the empty check, so after a missing key GetValue returns an empty string while
    // the Text still shows its earlier contents.
    _localizedText = manager->GetTextInCurrentLanguage(_key);
    if (_localizedText.empty()) return;
    text->SetText(Compose(_localizedText));
    // Shape with the language's own forms (Japanese and Chinese share code points).
    text->language = std::string(LanguageTag(manager->loadedLanguage()));
    // Off and on again, so anything caching the element's look redraws it.
    text->SetEnabled(false);
    text->SetEnabled(true);
}

}  // namespace sh::game
