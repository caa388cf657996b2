// Draws the settings panel offscreen in languages of different scripts and writes each frame to
// a PNG in the build folder (settings_panel_<lang>.png), to look at. The checks catch texts that
// lost glyphs or did not draw.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/services/SettingsPanel.h"
#include "game/services/SettingsPanelBuilder.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/ui/OffscreenUi.h"

namespace sh::game {
namespace {

constexpr int kWidth = 540, kHeight = 960;

// Pixels in a screen rectangle (top-left origin) that are nearly white: text fill.
int WhitePixels(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            n += p[0] > 230 && p[1] > 230 && p[2] > 230;
        }
    return n;
}

TEST(SettingsPanelRender, PanelDrawsInEveryScriptWithoutMissingGlyphs) {
    testing::TempDir dir;
    testing::ServicesWorld w;
    test::OffscreenUi out(kWidth, kHeight);
    if (!out.Init()) GTEST_SKIP() << "no offscreen GL context here";
    ASSERT_TRUE(SaveManager::Open(dir.Path()));

    // A pastel level ground behind the panel, as in the game.
    GameObject* backdrop = w.world.Create("Backdrop", w.canvas->transform());
    backdrop->AddComponent<RectTransform>()->Stretch();
    backdrop->AddComponent<Image>()->color = Color(0.70f, 0.93f, 0.84f, 1);
    LocalizationManager::Create(w.world);
    const SettingsPanelStyle style;
    SettingsPanel* panel = BuildSettingsPanel(w.world, w.canvas->transform(), style);
    w.Frame();
    panel->ToggleSettingsPanel();
    panel->ToggleMusic();  // one switch off, to see both looks
    w.Run(0.6f);

    struct Shot {
        LanguageCode code;
        bool listOpen;
    } shots[] = {{LanguageCode::English, false},
                 {LanguageCode::Japanese, false},
                 {LanguageCode::Hindi, false},
                 {LanguageCode::Hebrew, false},
                 {LanguageCode::Armenian, true}};
    for (const Shot& shot : shots) {
        const std::string tag(LanguageTag(shot.code));
        panel->SelectLanguage(static_cast<int>(shot.code));
        Dropdown* list = w.world.Find("Canvas/SettingsPanel/LanguageDropdown")->GetComponent<Dropdown>();
        if (shot.listOpen) list->Show();
        w.Frame();

        std::vector<uint8_t> rgba;
        ASSERT_TRUE(out.Render(w.world, rgba)) << tag;
        const std::string path =
            (std::filesystem::path(SETTINGS_SHOTS_DIR) / ("settings_panel_" + tag + ".png")).string();
        EXPECT_TRUE(WritePng(path, kWidth, kHeight, rgba)) << path;

        for (Text* text : w.canvas->GetComponentsInChildren<Text>()) {
            const TextLayoutResult* layout = text->Layout();
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->missingGlyphs, 0)
                << tag << ": " << text->gameObject()->Path() << " \"" << text->text() << "\"";
        }
        // The title sits at the top of the open panel: its letters are white.
        const int panelLeft = static_cast<int>(style.panelOpenX / 2);
        const int titleTop = static_cast<int>((1920 - style.panelHeight) / 4) + 20;
        EXPECT_GT(WhitePixels(rgba, panelLeft, titleTop, panelLeft + static_cast<int>(style.panelWidth / 2),
                              titleTop + 60),
                  150)
            << tag;
        if (shot.listOpen) list->Hide();
    }
}

}  // namespace
}  // namespace sh::game
