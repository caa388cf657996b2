// Draws the trial skin's claim popup and the revive offer offscreen over a pastel ground and
// writes them to trial_skin_popup.png and revive_offer.png in the build folder, to look at.
// The checks catch texts that lost glyphs and buttons that did not draw their skins.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/render/PngWriter.h"
#include "engine/ui/Graphic.h"
#include "game/offers/OffersBuilders.h"
#include "game/offers/TrialSkinClaimPopup.h"
#include "game/revive/ReviveOffer.h"
#include "game/revive/ReviveOfferBuilder.h"
#include "game/ui/UiArt.h"
#include "tests/economy/MetaTestSupport.h"
#include "tests/ui/OffscreenUi.h"

namespace sh::game {
namespace {

// Builds an offer under the canvas, runs it for two seconds, renders one frame and judges the
// pixels and text layouts that come out. A test makes an Offscreen, calls Start, skips itself when
// that returns false, and then passes a buffer to Shoot, which fills it for Share to measure.
// Offscreen and UiArt work through one renderer, so the Offscreen has to live until the test ends.
// The frame is half the canvas size each way, 540 x 960 pixels for 1080 x 1920 units.
constexpr int kWidth = 540, kHeight = 960;

class Offscreen : public test::OffscreenUi {
public:
    Offscreen() : OffscreenUi(kWidth, kHeight) {}
    // A derived destructor's body runs before its base's, so the art is unloaded while OffscreenUi
    // is still whole. It also runs when Init failed and the test skipped.
    ~Offscreen() { UiArt::Unload(); }
};

// The share of pixels in a canvas rectangle (1080 x 1920 units, origin bottom-left) that pass `test`.
template <typename Test>
float Share(const std::vector<uint8_t>& rgba, Vec2 center, Vec2 half, Test test) {
    const float sx = kWidth / 1080.0f, sy = kHeight / 1920.0f;
    int x0 = static_cast<int>((center.x - half.x) * sx), x1 = static_cast<int>((center.x + half.x) * sx);
    // Canvas y grows upwards and rows grow downwards, so the upper edge gives the smaller row. For
    // the claim button, centre y 655 and half height 40 give y0 = 960 - 347 = 613 and y1 = 960 -
    // 307 = 653; x runs from 170 to 370, so 8000 pixels are counted.
    int y0 = kHeight - static_cast<int>((center.y + half.y) * sy),
        y1 = kHeight - static_cast<int>((center.y - half.y) * sy);
    int hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) hits += test(&rgba[(static_cast<size_t>(y) * kWidth + x) * 4]);
    // A rectangle that shrinks to no pixels counts as 0, which fails the callers' 0.5 threshold
    // instead of dividing by zero.
    return all ? static_cast<float>(hits) / all : 0.0f;
}

// Compares channels with one another, so shades of the skin pass alike. The ground cannot pass:
// its blue (0.80) lies below its green (0.90). The bytes widen to int, so adding 60 does not wrap.
const auto purple = [](const uint8_t* p) { return p[2] > p[1] + 60 && p[0] > p[1] + 30; };

class OffersRender : public testing::MetaTest {
protected:
    bool Start(Offscreen& out) {
        if (!out.Init()) return false;
        Canvas::SetScreenSize({kWidth, kHeight});
        Resources::SetRoot((std::filesystem::path(SINKHOLE_SOURCE_DIR) / "content").string());
        EXPECT_TRUE(UiArt::Load(out.renderer()));
        GameObject* ground = world.Create("Ground", canvas());
        ground->AddComponent<RectTransform>()->Stretch();
        ground->AddComponent<Image>()->color = Color(0.99f, 0.90f, 0.80f, 1);
        return true;
    }
    void Shoot(Offscreen& out, const char* file, std::vector<uint8_t>& rgba) {
        ASSERT_TRUE(out.Render(world, rgba));
        const std::string path = (std::filesystem::path(OFFERS_SHOTS_DIR) / file).string();
        EXPECT_TRUE(WritePng(path, kWidth, kHeight, rgba)) << path;
        for (Text* text : canvasObject->GetComponentsInChildren<Text>()) {
            const TextLayoutResult* layout = text->Layout();
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->missingGlyphs, 0) << text->gameObject()->Path() << " \"" << text->text() << "\"";
        }
    }
};

TEST_F(OffersRender, TrialSkinPopupDrawsTheSkinAndItsClaim) {
    Offscreen out;
    if (!Start(out)) GTEST_SKIP() << "no offscreen GL context here";
    TrialSkinClaimPopup* popup = BuildTrialSkinClaimPopup(world, canvas());
    if (SpriteRef s = UiArt::LoadImage("ui/skins/HoleSkin_Aurora.png", out.renderer())) popup->trialHoleSkinImage->sprite = s;
    popup->ShowTrialSkinClaimPopup(4, 420, 2, true, 0);
    Seconds(2.0);  // popped in, the decline shown
    std::vector<uint8_t> rgba;
    Shoot(out, "trial_skin_popup.png", rgba);
    EXPECT_GT(Share(rgba, {540, 960 - 305}, {200, 40}, purple), 0.5f) << "the claim button";
}

TEST_F(OffersRender, ReviveOfferDrawsItsButtons) {
    Offscreen out;
    if (!Start(out)) GTEST_SKIP() << "no offscreen GL context here";
    ReviveOffer* offer = BuildReviveOffer(world, canvas());
    offer->StartRevive();
    Seconds(2.0);
    std::vector<uint8_t> rgba;
    Shoot(out, "revive_offer.png", rgba);
    EXPECT_GT(Share(rgba, {540, 960 - 60 - 155}, {200, 40}, purple), 0.5f) << "the revive button";
}

}  // namespace
}  // namespace sh::game
