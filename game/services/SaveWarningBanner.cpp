/*
 * Builds a hidden warning strip on its own canvas and shows it for six seconds when SaveManager
 * first reports a loss. Create registers Show as the loss listener, Show sets the time to hide,
 * and Update hides the strip once that time has come.
 */
#include "game/services/SaveWarningBanner.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/services/SaveManager.h"

namespace sh::game {

SaveWarningBanner* SaveWarningBanner::Create(World& world) {
    GameObject* root = world.Create("SaveWarningCanvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = 900;
    world.DontDestroyOnLoad(root);
    auto* banner = root->AddComponent<SaveWarningBanner>();

    GameObject* strip = world.Create("SaveWarning", root->transform());
    auto* rt = strip->AddComponent<RectTransform>();
    rt->SetAnchor({0.5f, 1.0f});
    rt->anchoredPosition = {0, -440};  // below the counters and the progress bar
    rt->sizeDelta = {700, 100};  // between the side buttons
    auto* back = strip->AddComponent<Image>();
    back->color = Color(0.55f, 0.08f, 0.08f, 0.92f);
    back->cornerRadius = 30;
    GameObject* label = world.Create("Text", strip->transform());
    label->AddComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>();
    text->fontSize = 38;
    text->SetText(kMessage);
    strip->SetActive(false);
    banner->strip_ = strip;

    // The listener holds a plain pointer, so OnDestroy must remove it before the banner is gone.
    // SaveManager has one listener slot: a second Create takes it over from the first banner.
    SaveManager::SetProgressLossListener([banner] { banner->Show(); });
    return banner;
}

void SaveWarningBanner::OnDestroy() {
    SaveManager::SetProgressLossListener(nullptr);
}

void SaveWarningBanner::Show() {
    // Once per run: a store that recovers and fails again is only logged.
    if (timesShown_ > 0) return;
    ++timesShown_;
    strip_->SetActive(true);
    // Shown at 10.0, the strip goes away at the first Update at or after 16.0.
    hideAt_ = world().clock().RealTime() + kShownSeconds;
}

void SaveWarningBanner::Update() {
    // A negative hideAt_ means no hiding is due.
    if (hideAt_ >= 0 && world().clock().RealTime() >= hideAt_) {
        hideAt_ = -1;
        strip_->SetActive(false);
    }
}

}  // namespace sh::game
