/*
 * Checks that text is laid out again only when something that affects the result has changed.
 * There are three levels: a label keeps its last layout, LayoutCached shares results by text and
 * settings, and shaped runs are reused across font sizes. A stored layout points into the glyph
 * atlas, so a rebuilt atlas also makes it stale. The tests tell reuse from new work by comparing
 * addresses and counters, not by timing.
 */
#include <gtest/gtest.h>

#include "tests/text/TextTestSupport.h"

namespace sh {
namespace {

using testing::Params;
using testing::SystemText;

TEST(TextCaching, StaticLabelIsLaidOutOnceAcrossFrames) {
    TextLabel label;
    label.SetText("+ <sprite=0>250");
    label.SetParams(Params(40.0f, 300.0f));
    const TextLayoutResult* first = &label.Layout(SystemText());
    for (int frame = 0; frame < 100; ++frame) {
        // Writing equal text or settings must not mark the label as changed; the address stays the
        // same and the count stays at 1.
        label.SetText("+ <sprite=0>250");  // the same text written again every frame
        label.SetParams(Params(40.0f, 300.0f));
        EXPECT_EQ(&label.Layout(SystemText()), first);
    }
    EXPECT_EQ(label.LayoutCount(), 1);
    label.SetText("+ <sprite=0>300");
    // Five quads: the plus sign, the sprite and three digits. The space draws nothing.
    EXPECT_EQ(label.Layout(SystemText()).quads.size(), 5u);
    label.SetParams(Params(20.0f, 300.0f));
    label.Layout(SystemText());
    // One layout for the first text, one for the new text and one for the new size.
    EXPECT_EQ(label.LayoutCount(), 3);

    // A bad value written every frame is one change, not one per frame.
    TextLayoutParams bad = Params(20.0f, 300.0f);
    // NaN is not equal to itself, so a plain comparison of font sizes would see a change on every
    // frame. Ten frames may add only one layout, from 3 to 4.
    bad.fontSize = std::nanf("");
    for (int frame = 0; frame < 10; ++frame) {
        label.SetParams(bad);
        label.Layout(SystemText());
    }
    EXPECT_EQ(label.LayoutCount(), 4);
}

// Every setting counts as a change, or a label would keep a stale layout.
TEST(TextCaching, EverySettingIsPartOfLabelChangeDetection) {
    const TextLayoutParams base;
    // Each entry changes one field to a value other than its default. A field added to
    // TextLayoutParams needs an entry here, since nothing else in this test would notice that the
    // comparison leaves it out.
    const std::vector<std::function<void(TextLayoutParams&)>> changes = {
        [](auto& p) { p.width = 10; },
        [](auto& p) { p.height = 10; },
        [](auto& p) { p.fontSize = 10; },
        [](auto& p) { p.wrap = false; },
        [](auto& p) { p.hAlign = HAlign::Right; },
        [](auto& p) { p.vAlign = VAlign::Bottom; },
        [](auto& p) { p.lineSpacing = 2; },
        [](auto& p) { p.autoSize = true; },
        [](auto& p) { p.minSize = 1; },
        [](auto& p) { p.maxSize = 1; },
        [](auto& p) { p.color.g = 0; },
        [](auto& p) { p.outlineWidth = 1; },
        [](auto& p) { p.outlineColor.a = 0; },
        [](auto& p) { p.direction = TextDirection::RightToLeft; },
        [](auto& p) { p.language = "ko"; },
    };
    // Without this, a comparison that called everything different would pass the loop below.
    EXPECT_TRUE(SameLayoutParams(base, TextLayoutParams{}));
    for (size_t i = 0; i < changes.size(); ++i) {
        TextLayoutParams changed = base;
        changes[i](changed);
        EXPECT_FALSE(SameLayoutParams(base, changed)) << i;
    }
}

TEST(TextCaching, ShapedRunsServeEverySize) {
    TextSystem& text = SystemText();
    // The text system is shared between tests, so the caches are emptied to make the next layout
    // shape the text itself.
    text.ClearCaches();
    text.Layout("Shaped once, drawn at any size", Params(30.0f));
    const size_t misses = text.Shapes().Misses();
    TextLayoutParams autoSized = Params(30.0f, 120.0f, 60.0f);
    autoSized.autoSize = true;
    text.Layout("Shaped once, drawn at any size", autoSized);  // many trial sizes
    text.Layout("Shaped once, drawn at any size", Params(55.0f));
    // No new misses: neither the trial sizes of the fit into 120x60 nor the larger 55 shaped the
    // text again, so size cannot be part of what a run is looked up by.
    EXPECT_EQ(text.Shapes().Misses(), misses);
}

TEST(TextCaching, LayoutCachedReturnsTheSameResultUntilSomethingChanges) {
    TextSystem& text = SystemText();
    const auto a = text.LayoutCached("Level 12", Params(40.0f));
    // Compares the pointers, so this asks for the very same stored result and not just an equal
    // one.
    EXPECT_EQ(text.LayoutCached("Level 12", Params(40.0f)), a);
    EXPECT_NE(text.LayoutCached("Level 13", Params(40.0f)), a);
    TextLayoutParams red = Params(40.0f);
    // Colour is written into the quads, so a layout that differs only in colour still needs a
    // result of its own.
    red.color = Color::Red();
    const auto b = text.LayoutCached("Level 12", red);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->quads[0].color, Color::Red());
}

TEST(TextCaching, LabelIsRedoneWhenTheAtlasIsRebuilt) {
    TextSystemConfig small;
    small.atlasWidth = 256;
    small.atlasInitialHeight = 64;
    small.atlasMaxHeight = 128;
    // A text system of its own, because the small atlas is what forces the clear.
    TextSystem text(FontChain::Load(UiFontSources(FontLocator())), small);
    TextLabel label;
    label.SetText("Hole");
    label.SetParams(Params(48.0f));
    label.Layout(text);
    // Another label needs more glyphs than the atlas can hold: it is cleared and refilled.
    text.Layout("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 abcdefghijklmnopqrstuvwxyz", Params(48.0f));
    // If the atlas had not been cleared, the label would have no reason to be redone and the rest
    // would prove nothing.
    ASSERT_GT(text.Atlas().Clears(), 0);
    const TextLayoutResult& r = label.Layout(text);
    // Neither text nor settings changed, so the second layout comes from the rebuilt atlas alone.
    EXPECT_EQ(label.LayoutCount(), 2);
    EXPECT_EQ(r.atlasGeneration, text.Atlas().Generation());
    // Its glyphs are back in the atlas where its quads point.
    const GlyphAtlas& atlas = text.Atlas();
    for (const TextQuad& q : r.quads) {
        int ink = 0;
        // Turns texture coordinates back into pixels. Adding 0.5 rounds to the nearest one, so
        // that 63.999 becomes 64 and not 63.
        const int x0 = static_cast<int>(q.uvMin.x * atlas.Width() + 0.5f);
        const int y0 = static_cast<int>(q.uvMin.y * atlas.Height() + 0.5f);
        for (int y = y0; y < y0 + static_cast<int>(q.size.y); ++y) {
            for (int x = x0; x < x0 + static_cast<int>(q.size.x); ++x) ink += atlas.At(x, y) > 128;
        }
        // Empty space would give no ink, so this catches quads that point at a cleared area.
        EXPECT_GT(ink, 20) << q.charIndex;
    }
    const AtlasUpdate update = text.TakeAtlasUpdate();
    EXPECT_TRUE(update.resized || !update.dirty.Empty());
}

}  // namespace
}  // namespace sh
