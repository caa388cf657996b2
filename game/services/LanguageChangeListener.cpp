/*
 * Ties a callback to the manager's language event from Start to OnDestroy; a change that comes
 * while the component is inactive or disabled is skipped, not kept for later.
 */
#include "game/services/LanguageChangeListener.h"

#include "game/services/LocalizationManager.h"

namespace sh::game {

void LanguageChangeListener::Start() {
    if (!LocalizationManager::Instance) return;
    subscription_ = LocalizationManager::Instance->OnLanguageChanged.AddListener([this] {
        if (onChanged && isActiveAndEnabled()) onChanged();
    });
}

void LanguageChangeListener::OnDestroy() {
    // subscription_ is still 0 if Start found no manager.
    if (subscription_ && LocalizationManager::Instance)
        LocalizationManager::Instance->OnLanguageChanged.RemoveListener(subscription_);
    subscription_ = 0;
}

}  // namespace sh::game
