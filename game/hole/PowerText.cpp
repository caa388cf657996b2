#include "game/hole/PowerText.h"

#include "engine/core/GameObject.h"
#include "engine/visual/TextMesh.h"

namespace sh::game {

void PowerTextReferences::Apply() {
    if (auto* label = gameObject()->GetComponentInChildren<TextMesh>(true)) {
        label->SetText(text);
        label->color.a = canvasGroupAlpha;
    }
}

}  // namespace sh::game
