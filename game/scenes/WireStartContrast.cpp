// The start screen's contrast cover: a shade over the level, darker towards the top and the
// bottom where the start screen's counters and buttons stand, drawn under every interface
// element. Up exactly when `GameStartBackgroundContrastEnabled` is on; it fades out as play
// starts.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ABTest.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartBackgroundContrast.h"
#include "game/scenes/GameBuild.h"
#include "game/ui/UiStyle.h"

namespace sh::game {

namespace {

constexpr Color kShade{0.03f, 0.02f, 0.09f, 1.0f};

Image* Shade(World& w, Transform* parent, const std::string& name, float alpha, Vec2 pos, Vec2 size, Vec2 anchor) {
    Color c = kShade;
    c.a = alpha;
    Image* image = UiPlainImage(w, parent, name, c, pos, size, 0, anchor);
    image->raycastTarget = false;
    return image;
}

GameStartBackgroundContrast* BuildContrastCover(World& w, Transform* canvas) {
    GameObject* root = UiRect(w, canvas, "GameStartBackgroundContrast", {0, 0}, {0, 0});
    if (auto* rt = root->GetComponent<RectTransform>()) rt->Stretch();
    auto* group = root->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    Shade(w, root->transform(), "Shade", 0.16f, {0, 0}, {8000, 8000}, {0.5f, 0.5f});
    // Nested bands from each edge: the shade deepens smoothly towards it.
    constexpr int kBands = 10;
    for (int i = 1; i <= kBands; ++i) {
        const float reach = 70.0f * static_cast<float>(i);
        Shade(w, root->transform(), "Top_" + std::to_string(i), 0.045f, {0, -reach / 2}, {8000, reach}, {0.5f, 1});
        Shade(w, root->transform(), "Bottom_" + std::to_string(i), 0.05f, {0, reach / 2}, {8000, reach}, {0.5f, 0});
    }
    auto* cover = root->AddComponent<GameStartBackgroundContrast>();
    cover->canvasGroup = group;
    return cover;
}

}  // namespace

void WireStartContrast(GameBuild& b) {
    GameStartBackgroundContrast* cover = BuildContrastCover(b.world, b.canvas);
    cover->ShowFor(ABTest::Current().GameStartBackgroundContrastEnabled);
    auto h = cover->handle<GameStartBackgroundContrast>();
    // Start-up reads the test settings again before it lays the start screen out.
    b.gm->onStartScreenLayout.Subscribe([h] {
        if (GameStartBackgroundContrast* c = h.Get()) c->ShowFor(ABTest::Current().GameStartBackgroundContrastEnabled);
    });
    b.gm->onPlayStarted.Subscribe([h] {
        if (GameStartBackgroundContrast* c = h.Get(); c && ABTest::Current().GameStartBackgroundContrastEnabled)
            c->Hide();
    });
}

}  // namespace sh::game
