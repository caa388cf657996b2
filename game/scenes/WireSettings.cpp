// The settings gear and its sliding panel. They live on the start panel, so they leave with
// it when play starts; on the upgrade-button layer, a press on them never starts play.

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/config/GameLayers.h"
#include "game/scenes/GameBuild.h"
#include "game/services/SettingsPanelBuilder.h"
#include "game/ui/UiElements.h"

namespace sh::game {

void WireSettings(GameBuild& b) {
    Transform* startScreen = b.startPanel;
    SettingsPanel* settings = BuildSettingsPanel(b.world, startScreen);
    if (!settings) return;
    const int layer = Layers::NameToLayer(layers::kUpgradeButtonName);
    if (Transform* gear = startScreen->Find("SettingsButton")) {
        auto* rt = gear->gameObject()->GetComponent<RectTransform>();
        rt->SetAnchor({0, 0});
        rt->anchoredPosition = {110, 560};  // level with the zoom button, on the other side
        gear->SetLocalScale(Vec3::One() * 0.85f);
        if (layer >= 0) SetLayerInTree(gear->gameObject(), layer);
    }
    if (Transform* panel = startScreen->Find("SettingsPanel"); panel && layer >= 0)
        SetLayerInTree(panel->gameObject(), layer);
}

}  // namespace sh::game
