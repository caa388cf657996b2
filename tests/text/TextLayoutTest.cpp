/*
 * Lays out short strings through the shared SystemText() and checks the lines, quads, links and
 * log messages that come back. A test builds its settings with Params(), changes the fields it
 * cares about, and calls Layout(). The glyphs come from the system fonts, whose metrics differ
 * between machines, so most expectations are relations (left of, within the box, twice as tall)
 * rather than fixed glyph positions. Character indices count the parsed text, where a formatting
 * tag takes no index but a sprite takes one. The last test also calls CapText() directly to see
 * where an overlong string is cut.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/text/TextTestSupport.h"

namespace sh {
namespace {

using testing::CentreX;
using testing::Params;
using testing::QuadsOf;
using testing::SystemText;

// At font size 40 the sprite is a 40 by 40 square. In "+5<sprite=0>" the characters are '+' at 0,
// '5' at 1 and the sprite at 2, so it has its own index and its own quad.
TEST(TextLayout, SpriteSitsInlineAfterTheTextSizedToTheLine) {
    const TextLayoutResult r = SystemText().Layout("+5<sprite=0>", Params(40.0f));
    ASSERT_EQ(r.quads.size(), 3u);
    const TextQuad& sprite = r.quads[2];
    EXPECT_EQ(sprite.sprite, 0);
    EXPECT_EQ(sprite.charIndex, 2);
    EXPECT_FLOAT_EQ(sprite.size.x, 40.0f);
    EXPECT_FLOAT_EQ(sprite.size.y, 40.0f);
    // One pixel of overlap with the digit is allowed, because a glyph's quad may be slightly wider
    // than the space the glyph advances by.
    EXPECT_GE(sprite.position.x, r.quads[1].position.x + r.quads[1].size.x - 1.0f);
    // It straddles the baseline like the digits do.
    const float baseline = r.lines[0].baseline;
    // Vertical positions grow downwards, so a top more than 20 pixels above the baseline is a
    // smaller y.
    EXPECT_LT(sprite.position.y, baseline - 20.0f);
    EXPECT_GT(sprite.position.y + sprite.size.y, baseline);
    // The text's width ends exactly at the sprite's right edge, so the sprite counts fully towards
    // wrapping and alignment.
    EXPECT_NEAR(r.size.x, sprite.position.x + 40.0f, 0.01f);
    EXPECT_EQ(sprite.uvMin, Vec2{});

    // Four quads: sprite 1, '1', '2' and sprite 0. The space moves the pen but gets no quad, which
    // is why the closing sprite is quad 3 although its character index is 4.
    const TextLayoutResult lead = SystemText().Layout("<sprite=1> 12<sprite=0>", Params(40.0f));
    ASSERT_EQ(lead.quads.size(), 4u);
    EXPECT_EQ(lead.quads[0].sprite, 1);
    EXPECT_FLOAT_EQ(lead.quads[0].position.x, 0.0f);
    EXPECT_EQ(lead.quads[3].sprite, 0);
}

TEST(TextLayout, HebrewRunsRightToLeftWithNumbersInReadingOrder) {
    // "שלום": the first letter ends up rightmost.
    const TextLayoutResult word = SystemText().Layout("שלום", Params());
    ASSERT_EQ(word.quads.size(), 4u);
    // Indices follow the order the letters are typed in, so in right-to-left text a higher index
    // must sit further left.
    for (int i = 0; i + 1 < 4; ++i) EXPECT_GT(CentreX(word, i), CentreX(word, i + 1)) << i;

    // "מטבעות 120" (coins 120) in a right-to-left paragraph: the number reads left to right, left of the
    // word.
    const TextLayoutResult mixed = SystemText().Layout("מטבעות 120", Params());
    // The six letters are characters 0 to 5, the space is 6 and the digits are 7 to 9. Digits rise
    // from left to right, and the last of them is still left of character 5, the leftmost letter
    // of the word.
    EXPECT_LT(CentreX(mixed, 7), CentreX(mixed, 8));
    EXPECT_LT(CentreX(mixed, 8), CentreX(mixed, 9));
    EXPECT_LT(CentreX(mixed, 9), CentreX(mixed, 5));
    EXPECT_GT(CentreX(mixed, 0), CentreX(mixed, 5));

    // An English paragraph with a Hebrew word in it: English order outside, reversed inside.
    const TextLayoutResult embedded = SystemText().Layout("Hi שלום!", Params());
    // 'H' is 0, 'i' 1, the space 2, the Hebrew letters 3 to 6 and '!' 7. Character 3 is the
    // rightmost Hebrew letter, so comparing '!' with it shows the mark lies beyond the whole word.
    EXPECT_LT(CentreX(embedded, 0), CentreX(embedded, 3));
    EXPECT_GT(CentreX(embedded, 3), CentreX(embedded, 6));
    EXPECT_GT(CentreX(embedded, 7), CentreX(embedded, 3));  // '!' ends the English sentence
}

TEST(TextLayout, WrapsAtSpacesWithinTheBox) {
    // Plain ASCII without tags, so a line's charBegin and charEnd can index this string directly.
    const std::string text = "Swallow every weapon before the timer runs out";
    const TextLayoutResult r = SystemText().Layout(text, Params(32.0f, 260.0f));
    ASSERT_GE(r.lines.size(), 3u);
    EXPECT_TRUE(r.fits);
    for (const TextLine& line : r.lines) {
        EXPECT_LE(line.width, 260.0f + 0.01f);
        // The space a line breaks at belongs to neither line: it sits just before the next
        // charBegin and exactly at the previous charEnd.
        EXPECT_TRUE(line.charBegin == 0 || text[line.charBegin - 1] == ' ') << line.charBegin;
        EXPECT_TRUE(line.charEnd == static_cast<int>(text.size()) || text[line.charEnd] == ' ')
            << line.charEnd;
    }
    for (size_t i = 1; i < r.lines.size(); ++i) EXPECT_GT(r.lines[i].top, r.lines[i - 1].top);
    // Without wrapping the same box holds one long line, and says it does not fit.
    TextLayoutParams noWrap = Params(32.0f, 260.0f);
    // Params() leaves wrapping on, so it has to be switched off here. The width of 260 then no
    // longer breaks the line and only decides whether the result fits.
    noWrap.wrap = false;
    const TextLayoutResult single = SystemText().Layout(text, noWrap);
    EXPECT_EQ(single.lines.size(), 1u);
    EXPECT_FALSE(single.fits);
}

// The letter-by-letter break keeps each line inside 100 pixels, yet fits must still be false. That
// is how a caller, or the automatic sizing, learns that a word had to be split.
TEST(TextLayout, WordWiderThanTheBoxBreaksBetweenLettersAndDoesNotFit) {
    const TextLayoutResult r = SystemText().Layout("Supercalifragilistic", Params(32.0f, 100.0f));
    EXPECT_GE(r.lines.size(), 3u);
    EXPECT_FALSE(r.fits);
    for (const TextLine& line : r.lines) EXPECT_LE(line.width, 100.0f + 0.01f);
    EXPECT_EQ(r.quads.size(), 20u);  // nothing lost
}

TEST(TextLayout, CjkBreaksBetweenIdeographsButNotBeforeClosingPunctuation) {
    // UTF-32 gives one element per character, so charBegin can index it. The UTF-8 literal passed
    // to Layout() takes three bytes for each of these characters. The two literals must be kept
    // identical.
    const std::u32string text = U"よくできました、ゲームを始めましょう。新しい武器が待っています";
    const TextLayoutResult r = SystemText().Layout(
        "よくできました、ゲームを始めましょう。新しい武器が待っています", Params(32.0f, 170.0f));
    ASSERT_GE(r.lines.size(), 4u);
    for (const TextLine& line : r.lines) {
        EXPECT_LE(line.width, 170.0f + 0.01f);
        // A line may end with a comma or full stop but must not start with one. When only the mark
        // would overflow, the break has to move to an earlier place.
        EXPECT_NE(text[line.charBegin], U'、');
        EXPECT_NE(text[line.charBegin], U'。');
    }
    EXPECT_TRUE(r.fits);
}

TEST(TextLayout, LineBreaksRealAndEscapedAndBlankLines) {
    // The first break is a backslash followed by the letter n, the others are real newlines. Both
    // kinds count, giving "one", "two", an empty line and "four", with 3 + 3 + 4 = 10 quads.
    const TextLayoutResult r = SystemText().Layout("one\\ntwo\n\nfour", Params());
    ASSERT_EQ(r.lines.size(), 4u);
    // Distance between the tops of neighbouring lines at normal spacing, used as the unit for the
    // blank line and for the 1.5 spacing below.
    const float step = r.lines[1].top - r.lines[0].top;
    EXPECT_GT(step, 32.0f);
    EXPECT_NEAR(r.lines[3].top - r.lines[2].top, step, 0.01f);  // a blank line is a full line
    EXPECT_EQ(r.quads.size(), 10u);

    TextLayoutParams spaced = Params();
    spaced.lineSpacing = 1.5f;
    const TextLayoutResult wide = SystemText().Layout("a\nb", spaced);
    EXPECT_NEAR(wide.lines[1].top - wide.lines[0].top, 1.5f * step, 0.01f);
}

TEST(TextLayout, HorizontalAndVerticalAlignment) {
    struct Case {
        HAlign h;
        VAlign v;
    };
    const float boxW = 400.0f, boxH = 300.0f;
    // Laid out without a box, this gives the text's own width and height, from which the expected
    // offsets are worked out.
    const TextLayoutResult natural = SystemText().Layout("Tap to play", Params(40.0f));
    const float w = natural.size.x, h = natural.size.y;
    // The three pairs cover each horizontal and each vertical setting once, not all nine
    // combinations.
    for (const Case c : {Case{HAlign::Left, VAlign::Top}, Case{HAlign::Center, VAlign::Middle},
                         Case{HAlign::Right, VAlign::Bottom}}) {
        TextLayoutParams p = Params(40.0f, boxW, boxH);
        p.hAlign = c.h;
        p.vAlign = c.v;
        const TextLayoutResult r = SystemText().Layout("Tap to play", p);
        ASSERT_EQ(r.lines.size(), 1u);
        const float left = c.h == HAlign::Left ? 0.0f : c.h == HAlign::Center ? (boxW - w) / 2 : boxW - w;
        const float top = c.v == VAlign::Top ? 0.0f : c.v == VAlign::Middle ? (boxH - h) / 2 : boxH - h;
        EXPECT_NEAR(r.lines[0].left, left, 0.01f);
        EXPECT_NEAR(r.lines[0].top, top, 0.01f);
        // The glyphs moved with the line.
        EXPECT_NEAR(r.quads[0].position.x - natural.quads[0].position.x, left, 1.0f);
        EXPECT_NEAR(r.quads[0].position.y - natural.quads[0].position.y, top, 1.0f);
    }
    // Each line of a centred paragraph is centred on its own.
    TextLayoutParams p = Params(40.0f, boxW);
    p.hAlign = HAlign::Center;
    const TextLayoutResult two = SystemText().Layout("Wide first line\nshort", p);
    // The centre of both lines is 200, whatever their widths. Centring the paragraph as one block
    // would leave the shorter line off centre.
    for (const TextLine& line : two.lines) EXPECT_NEAR(line.left + line.width / 2, boxW / 2, 0.01f);
}

TEST(TextLayout, AutoSizeShrinksToTheLargestSizeThatFits) {
    // The starting size equals the maximum of 60, so a smaller result can only come from the
    // search for a fitting size.
    TextLayoutParams p = Params(60.0f, 300.0f, 100.0f);
    p.autoSize = true;
    p.minSize = 10.0f;
    p.maxSize = 60.0f;
    const std::string text = "Watch a video to multiply your reward";
    const TextLayoutResult r = SystemText().Layout(text, p);
    EXPECT_TRUE(r.fits);
    EXPECT_LT(r.fontSize, 60.0f);
    EXPECT_GT(r.fontSize, 10.0f);
    EXPECT_LE(r.size.x, 300.0f + 0.01f);
    EXPECT_LE(r.size.y, 100.0f + 0.01f);
    // Half a pixel larger no longer fits: the search did not stop early.
    const TextLayoutResult larger = SystemText().Layout(text, Params(r.fontSize + 0.5f, 300.0f, 100.0f));
    EXPECT_FALSE(larger.fits);

    EXPECT_FLOAT_EQ(SystemText().Layout("OK", p).fontSize, 60.0f);  // room to spare: the maximum

    // In a box of 20 by 5 even the minimum size is too big. The search stops at 10 and reports the
    // overflow through fits rather than going below the minimum.
    TextLayoutParams tiny = p;
    tiny.width = 20.0f;
    tiny.height = 5.0f;
    const TextLayoutResult overflow = SystemText().Layout(text, tiny);
    EXPECT_FLOAT_EQ(overflow.fontSize, 10.0f);
    EXPECT_FALSE(overflow.fits);
}

// A size written in a tag is absolute, so unless it is scaled along with the label it would stay
// at 90 and keep the text from fitting.
TEST(TextLayout, AutoSizeShrinksAbsoluteTagSizesInProportion) {
    TextLayoutParams p = Params(100.0f, 150.0f, 0.0f);
    // With wrapping off and a height of 0, the width of 150 is what limits the size.
    p.wrap = false;
    p.autoSize = true;
    p.minSize = 10.0f;
    p.maxSize = 100.0f;
    const TextLayoutResult r = SystemText().Layout("<size=90>+20</size> <sprite=0>", p);
    EXPECT_TRUE(r.fits);
    // The ratio below proves something only if the label really shrank, so the test stops here
    // otherwise.
    ASSERT_LT(r.fontSize, 100.0f);
    const TextQuad& sprite = r.quads.back();
    ASSERT_EQ(sprite.sprite, 0);
    // The sprite stands outside the size tag, so its side is the label's chosen size and not nine
    // tenths of it.
    EXPECT_NEAR(sprite.size.x, r.fontSize, 0.01f);
    // The "2" was written at 90 for a 100 label: it keeps that ratio.
    const TextLayoutResult big = SystemText().Layout("<size=90>+20</size>", Params(100.0f));
    // Quad 1 is the '2' in both layouts. If the search settled on 50, the digit would be drawn at
    // 45 and be half as tall as at 90, the same ratio as 50 / 100.
    EXPECT_NEAR(r.quads[1].size.y / big.quads[1].size.y, r.fontSize / 100.0f, 0.08f);
}

TEST(TextLayout, ColourAndSizeTagsReachTheQuads) {
    TextLayoutParams p = Params(30.0f);
    p.color = Color(0.2f, 0.3f, 0.4f, 1.0f);
    const TextLayoutResult r =
        SystemText().Layout("<color=#FF0000>H</color>H<size=200%>H</size><size=15>H", p);
    ASSERT_EQ(r.quads.size(), 4u);
    EXPECT_EQ(r.quads[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(r.quads[1].color, p.color);
    EXPECT_NEAR(r.quads[2].size.y / r.quads[1].size.y, 2.0f, 0.15f);
    EXPECT_NEAR(r.quads[3].size.y / r.quads[1].size.y, 0.5f, 0.1f);
    // The bigger letter makes the line taller.
    const float plain = SystemText().Layout("HH", p).size.y;
    // Line height follows the largest size on the line: 60 against 30 gives twice the height of
    // plain "HH".
    EXPECT_NEAR(r.size.y / plain, 2.0f, 0.01f);
}

TEST(TextLayout, LinkRangesResolveTaps) {
    const std::string text = "Read our <link=\"privacy\">Privacy Policy</link> now";
    const TextLayoutResult r = SystemText().Layout(text, Params(32.0f));
    ASSERT_EQ(r.links.size(), 1u);
    const TextLinkRange& link = r.links[0];
    EXPECT_EQ(link.id, "privacy");
    // "Read our " fills characters 0 to 8, so the link starts at 9. "Privacy Policy" has 14
    // characters, which puts the exclusive end at 23.
    EXPECT_EQ(link.charBegin, 9);
    EXPECT_EQ(link.charEnd, 23);
    EXPECT_EQ(link.quadEnd - link.quadBegin, 13);  // "PrivacyPolicy": the space has no quad
    for (int q = 0; q < static_cast<int>(r.quads.size()); ++q) {
        // A quad's link field is an index into r.links. Both sides of the comparison are true or
        // false together, so it also fails when a quad outside the range claims link 0.
        EXPECT_EQ(r.quads[q].link == 0, q >= link.quadBegin && q < link.quadEnd) << q;
    }
    // Tests the middle of the link's fourth letter, then the 'R' of "Read", then a point beyond
    // the right edge. A point on no link gives an empty id.
    const TextQuad& inside = r.quads[link.quadBegin + 3];
    EXPECT_EQ(r.LinkIdAt(inside.position + inside.size * 0.5f), "privacy");
    const TextQuad& before = r.quads[0];
    EXPECT_EQ(r.LinkIdAt(before.position + before.size * 0.5f), "");
    EXPECT_EQ(r.LinkIdAt({r.size.x + 50.0f, 10.0f}), "");

    // Wrapped over two lines, the link has a rectangle on each, and both resolve.
    const TextLayoutResult wrapped = SystemText().Layout(text, Params(32.0f, 300.0f));
    ASSERT_EQ(wrapped.links[0].rects.size(), 2u);
    for (const TextRect& rect : wrapped.links[0].rects) {
        EXPECT_EQ(wrapped.LinkIdAt((rect.min + rect.max) * 0.5f), "privacy");
    }
}

TEST(TextLayout, OutlineLayerSurroundsEveryGlyph) {
    TextLayoutParams p = Params(40.0f);
    p.outlineWidth = 3.0f;
    const TextLayoutResult r = SystemText().Layout("Go <sprite=0>!", p);
    ASSERT_EQ(r.outlineQuads.size(), 3u);  // G, o, !: not the sprite
    // Outline and fill quads are matched by character index, not by position in their lists,
    // because the sprite has a fill quad but no outline.
    for (const TextQuad& o : r.outlineQuads) {
        const auto fills = QuadsOf(r, o.charIndex);
        ASSERT_EQ(fills.size(), 1u);
        const TextQuad& f = fills[0];
        // For an outline width of 3, the outline quad must reach at least 2 pixels past the fill
        // on the left, top and right.
        EXPECT_LE(o.position.x, f.position.x - 2.0f);
        EXPECT_LE(o.position.y, f.position.y - 2.0f);
        EXPECT_GE(o.position.x + o.size.x, f.position.x + f.size.x + 2.0f);
        EXPECT_EQ(o.color, p.outlineColor);
    }
}

TEST(TextLayout, QuadsSampleTheirGlyphInTheAtlas) {
    TextSystem& text = SystemText();
    const TextLayoutResult r = text.Layout("Hi", Params(48.0f));
    const GlyphAtlas& atlas = text.Atlas();
    // Texture coordinates belong to one generation of the atlas. If it had changed since the
    // layout, the reads below would sample the wrong place.
    ASSERT_EQ(r.atlasGeneration, atlas.Generation());
    for (const TextQuad& q : r.quads) {
        // The atlas area is as large as the quad on screen, so one texel covers one pixel at this
        // size.
        EXPECT_NEAR((q.uvMax.x - q.uvMin.x) * static_cast<float>(atlas.Width()), q.size.x, 0.01f);
        EXPECT_NEAR((q.uvMax.y - q.uvMin.y) * static_cast<float>(atlas.Height()), q.size.y, 0.01f);
        int ink = 0;
        const int x0 = static_cast<int>(q.uvMin.x * atlas.Width()),
                  y0 = static_cast<int>(q.uvMin.y * atlas.Height());
        for (int y = y0; y < y0 + static_cast<int>(q.size.y); ++y) {
            // The comparison adds 1 for each texel with more than half coverage. An empty or
            // misplaced area would stay at or near 0.
            for (int x = x0; x < x0 + static_cast<int>(q.size.x); ++x) ink += atlas.At(x, y) > 128;
        }
        EXPECT_GT(ink, 20);
    }
}

TEST(TextLayout, BadSettingsFallBackWithALogLine) {
    LogCapture log;
    // Three settings are unusable at once: a size that is not a number, a negative width and a
    // line spacing of 0. Each is replaced on its own and named in the log, and the text is still
    // laid out in full.
    TextLayoutParams p;
    p.fontSize = std::nanf("");
    p.width = -5.0f;
    p.lineSpacing = 0.0f;
    const TextLayoutResult r = SystemText().Layout("Still drawn", p);
    EXPECT_FLOAT_EQ(r.fontSize, 36.0f);
    EXPECT_EQ(r.quads.size(), 10u);
    EXPECT_TRUE(log.Contains("font size"));
    EXPECT_TRUE(log.Contains("box width"));
    EXPECT_TRUE(log.Contains("line spacing"));

    // The minimum of 40 is above the maximum of 8. The bounds are exchanged, so the search runs
    // from 8 to 40.
    TextLayoutParams swapped = Params(40.0f, 100.0f, 50.0f);
    swapped.autoSize = true;
    swapped.minSize = 40.0f;
    swapped.maxSize = 8.0f;
    const TextLayoutResult s = SystemText().Layout("Swapped range", swapped);
    EXPECT_TRUE(log.Contains("swapped"));
    EXPECT_GE(s.fontSize, 8.0f);
    EXPECT_LE(s.fontSize, 40.0f);
}

TEST(TextLayout, EmptyAndMarkupOnlyTexts) {
    // Spaces alone give no quads and a width of 0, just like an empty string.
    for (const char* t : {"", "<color=#FFFFFF></color>", "   "}) {
        const TextLayoutResult r = SystemText().Layout(t, Params());
        EXPECT_TRUE(r.quads.empty()) << t;
        EXPECT_EQ(r.lines.size(), 1u) << t;
        EXPECT_FLOAT_EQ(r.size.x, 0.0f) << t;
        EXPECT_GT(r.size.y, 0.0f) << t;  // an empty label still has a line's height
    }
}

}  // namespace
}  // namespace sh

namespace sh {
namespace {

// A 20,000-character text is laid out only up to the cap (a whole character at the cut, one
// log line), so frames showing it stay as cheap as any long label.
TEST(TextLayout, VeryLongTextsAreCutBeforeLayout) {
    // One repetition is 12 bytes, so the loop stops after 1,667 of them, at 20,004 bytes.
    std::string longText;
    while (longText.size() < 20000) longText += "Sinkhole é ";  // two-byte letters straddle the cut
    LogCapture log;
    const TextLayoutResult r = testing::SystemText().Layout(longText, testing::Params(32.0f, 1000.0f));
    const TextLayoutResult again = testing::SystemText().Layout(longText, testing::Params(32.0f, 1000.0f));
    const std::string_view cut = CapText(longText);
    EXPECT_LE(cut.size(), kMaxLayoutBytes);
    // A UTF-8 character has at most four bytes, so backing up to a character boundary gives away
    // three bytes at most.
    EXPECT_GT(cut.size(), kMaxLayoutBytes - 4);
    // In UTF-8 the bytes after a character's first have 10 as their top bits. 'é' is C3 A9: a cut
    // before A9 gives A9 & C0 = 80 and fails, a cut before C3 gives C0 and passes.
    EXPECT_NE(static_cast<unsigned char>(longText[cut.size()]) & 0xC0, 0x80) << "cut inside a character";
    EXPECT_LE(r.quads.size(), kMaxLayoutBytes);
    EXPECT_EQ(r.quads.size(), again.quads.size());
    // The same text is laid out twice but may warn only once, otherwise a label redrawn each frame
    // would flood the log.
    EXPECT_LE(log.Count(LogLevel::Warning), 1) << log.Text();
    EXPECT_EQ(CapText("short"), "short");
}

}  // namespace
}  // namespace sh
