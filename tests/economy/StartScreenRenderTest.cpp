// Draws the start screen offscreen (counters, timeline, upgrade panel, HUD) over a pastel
// ground and writes it to start_screen.png in the build folder, to look at. The checks catch
// texts that lost glyphs and buttons that did not draw their skins.

#include <gtest/gtest.h>

#include <filesystem>

#include "MetaTestSupport.h"
#include "engine/core/Resources.h"
#include "engine/render/PngWriter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/core/LevelProgressBar.h"
#include "game/core/LevelProgressTimeline.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/IncrementalUpgrade.h"
#include "game/scenes/MetaBuilders.h"
#include "game/ui/UiArt.h"
#include "tests/ui/OffscreenUi.h"

namespace sh::game {
namespace {

constexpr int kWidth = 540, kHeight = 960;

// Interface art is loaded onto this renderer, so it goes before the renderer does.
class Offscreen : public test::OffscreenUi {
public:
    Offscreen() : OffscreenUi(kWidth, kHeight) {}
    ~Offscreen() { UiArt::Unload(); }
};

// The share of pixels in a canvas rectangle (1080 x 1920 units, origin bottom-left) that
// pass `test`.
template <typename Test>
float Share(const std::vector<uint8_t>& rgba, Vec2 center, Vec2 half, Test test) {
    const float sx = kWidth / 1080.0f, sy = kHeight / 1920.0f;
    int x0 = static_cast<int>((center.x - half.x) * sx), x1 = static_cast<int>((center.x + half.x) * sx);
    int y0 = kHeight - static_cast<int>((center.y + half.y) * sy),
        y1 = kHeight - static_cast<int>((center.y - half.y) * sy);
    int hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) hits += test(&rgba[(static_cast<size_t>(y) * kWidth + x) * 4]);
    return all ? static_cast<float>(hits) / all : 0.0f;
}

class StartScreenRender : public testing::MetaTest {};

TEST_F(StartScreenRender, StartScreenDrawsWithItsArt) {
    Offscreen out;
    if (!out.Init()) GTEST_SKIP() << "no offscreen GL context here";
    Canvas::SetScreenSize({kWidth, kHeight});
    Resources::SetRoot((std::filesystem::path(SINKHOLE_SOURCE_DIR) / "content").string());
    ASSERT_TRUE(UiArt::Load(out.renderer()));
    SaveManager::SaveString("CoinsOwned", "4100");
    SaveManager::SaveInt("PowerUpgradeLevel", 30);

    GameObject* ground = world.Create("Ground", canvas());
    ground->AddComponent<RectTransform>()->Stretch();
    ground->AddComponent<Image>()->color = Color(0.70f, 0.93f, 0.84f, 1);
    CurrencyCounters money = BuildCurrencyCounters(world, canvas());
    UpgradePanelParts up = BuildUpgradePanel(world, canvas(), money.coins);
    LevelTimelineParts tl = BuildLevelTimeline(world, canvas());
    HudParts hud = BuildHud(world, canvas(), {});
    hud.restartButton.root->SetActive(true);
    Frames(1);
    tl.timeline->SetLevel(5);
    tl.progressBar->SetAttackPowerSliderValues(0, 120, 0);
    tl.progressBar->SetAttackPowerSliderValue(70);
    tl.progressBar->SetAttackPowerLabelValue(70);
    tl.progressBar->EnableBestAttackPowerSlider(0, 120, 95);
    tl.progressBar->SetAttempt(2);
    up.size->SetValue(29);  // its next level costs more than the coins: the ad face
    Seconds(1.0);

    std::vector<uint8_t> rgba;
    ASSERT_TRUE(out.Render(world, rgba));
    const std::string path = (std::filesystem::path(META_SHOTS_DIR) / "start_screen.png").string();
    EXPECT_TRUE(WritePng(path, kWidth, kHeight, rgba)) << path;

    for (Text* text : canvasObject->GetComponentsInChildren<Text>()) {
        const TextLayoutResult* layout = text->Layout();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->missingGlyphs, 0) << text->gameObject()->Path() << " \"" << text->text() << "\"";
    }
    // The timer upgrade's blue card, the size upgrade's purple ad face, the coin counter's icon.
    auto blue = [](const uint8_t* p) { return p[2] > p[0] + 60; };
    auto purple = [](const uint8_t* p) { return p[2] > p[1] + 60 && p[0] > p[1] + 30; };
    auto gold = [](const uint8_t* p) { return p[0] > 200 && p[1] > 120 && p[2] < 100; };
    EXPECT_GT(Share(rgba, {540 - 330, 300 + 40}, {120, 40}, blue), 0.5f);
    EXPECT_GT(Share(rgba, {540, 300 - 118}, {115, 30}, purple), 0.3f);
    EXPECT_LT(Share(rgba, {540 - 330, 300 - 118}, {115, 30}, purple), 0.05f) << "the timer shows its price";
    EXPECT_GT(Share(rgba, {62, 1920 - 80}, {30, 30}, gold), 0.5f);
}

}  // namespace
}  // namespace sh::game
