// The end of a level attempt: the title and the continue button.

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameManager.h"
#include "game/scenes/GameBuild.h"
#include "game/services/LocalizedText_TMP.h"
#include "game/ui/UiElements.h"

namespace sh::game {

void WireEndScreen(GameBuild& b) {
    GameManager& gm = *b.gm;
    Image* panel = UiRoundedImage(b.world, b.canvas, "EndPanel", Color{0.05f, 0.05f, 0.1f, 0.75f}, {0.5f, 0.5f},
                                  {900, 600});
    gm.endTitle = UiText(b.world, panel->transform(), "Title", "", 84, {0.5f, 0.72f}, {860, 140});
    Button* next = UiTextButton(b.world, panel->transform(), "ContinueButton", "CONTINUE", Color::Hex(0x3DBE5A),
                                {0.5f, 0.25f}, {520, 150}, {});
    if (Transform* label = next->transform()->Find("Label"))
        label->gameObject()->AddComponent<LocalizedText_TMP>("Continue");
    next->onClick.AddListener([] {
        if (GameManager::gm) GameManager::gm->ContinueAfterEnd();
    });
    panel->gameObject()->SetActive(false);
    gm.endPanel = panel->gameObject();
}

}  // namespace sh::game
