#include "game/hole/PowerText.h"

#include "engine/core/GameObject.h"
#include "engine/visual/TextMesh.h"
#include "game/ui/UiArt.h"

namespace sh::game {

void PowerTextReferences::Apply() {
    if (auto* label = gameObject()->GetComponentInChildren<TextMesh>(true)) {
        label->SetText(text);
        // "<sprite=0>" is the power bolt, or the coin for a bonus item.
        std::shared_ptr<const TextIcon> icon = UiArt::IconPixels(coinLook ? "coin" : "power");
        label->icons.assign(1, icon);
        label->color.a = canvasGroupAlpha;
    }
}

}  // namespace sh::game
