/*
 * Checks the parser that turns marked-up text into a flat list of characters, each carrying its
 * own size, colour, sprite and link. Tags vanish from the visible text and act on the characters
 * that follow, and a closing tag brings back the enclosing value. Anything that is not a valid tag
 * has to come through as plain text. Visible strips the attributes so that the text can be
 * compared by itself.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"

namespace sh {
namespace {

std::u32string Visible(const RichText& t) {
    std::u32string s;
    for (const RichChar& c : t.chars) s.push_back(c.cp);
    return s;
}

// Each sprite tag takes one place in the list: "+12.5" fills 0 to 4, the first sprite is 5, " and
// " fills 6 to 10 and the second is 11. Sprite 0 is a real index, so -1 marks an ordinary
// character.
TEST(RichText, SpriteTagBecomesOneObjectCharacter) {
    const RichText t = ParseRichText("+12.5<sprite=0> and <sprite=3>");
    EXPECT_EQ(Visible(t), U"+12.5\uFFFC and \uFFFC");
    EXPECT_EQ(t.chars[5].sprite, 0);
    EXPECT_EQ(t.chars[11].sprite, 3);
    EXPECT_EQ(t.chars[0].sprite, -1);
}

// A percentage is kept as a relative 0.8 and is not multiplied into the 90 around it. Closing it
// returns to the absolute 90, and closing that returns to the default of 1.0 relative.
TEST(RichText, SizeTagsAbsolutePercentAndNesting) {
    const RichText t = ParseRichText("a<size=90>b<size=80%>c</size>d</size>e");
    ASSERT_EQ(Visible(t), U"abcde");
    EXPECT_EQ(t.chars[0].size, (RichSize{false, 1.0f}));
    EXPECT_EQ(t.chars[1].size, (RichSize{true, 90.0f}));
    EXPECT_FLOAT_EQ(t.chars[2].size.value, 0.8f);
    EXPECT_FALSE(t.chars[2].size.absolute);
    EXPECT_EQ(t.chars[3].size, (RichSize{true, 90.0f}));
    EXPECT_EQ(t.chars[4].size, (RichSize{false, 1.0f}));
}

TEST(RichText, ColourTagsWithAndWithoutAlpha) {
    const RichText t = ParseRichText("<color=#FF8000>a<color=#00FF0080>b</color>c</color>d");
    ASSERT_EQ(Visible(t), U"abcd");
    ASSERT_TRUE(t.chars[0].color.has_value());
    EXPECT_FLOAT_EQ(t.chars[0].color->r, 1.0f);
    // Hex 80 is 128, so the channel is 128 / 255, about 0.502. Six digits leave alpha at 1; the
    // last two of eight set it.
    EXPECT_NEAR(t.chars[0].color->g, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(t.chars[0].color->a, 1.0f);
    EXPECT_NEAR(t.chars[1].color->a, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(t.chars[1].color->g, 1.0f);
    // The inner colour has no red, so full red on "c" shows that the outer colour came back.
    EXPECT_FLOAT_EQ(t.chars[2].color->r, 1.0f);
    EXPECT_FALSE(t.chars[3].color.has_value());
}

// "Read our " fills 0 to 8 and the 14 characters of the link text 9 to 22. A character holds an
// index into links, or -1 outside a link, and the quotes around the id are optional.
TEST(RichText, LinkTagRecordsIdAndRange) {
    // The form the localized hyperlink component writes.
    const RichText t = ParseRichText("Read our <link=\"privacy\">Privacy Policy</link>.");
    ASSERT_EQ(t.links.size(), 1u);
    EXPECT_EQ(t.links[0], "privacy");
    EXPECT_EQ(t.chars[8].link, -1);
    EXPECT_EQ(t.chars[9].link, 0);
    EXPECT_EQ(t.chars[22].link, 0);
    EXPECT_EQ(t.chars[23].link, -1);
    EXPECT_EQ(ParseRichText("<link=terms>x</link>").links[0], "terms");
}

TEST(RichText, LineBreaksRealAndEscaped) {
    // Four spellings each give one break: a real newline, a typed backslash with n, the CR LF pair
    // and a lone CR.
    EXPECT_EQ(Visible(ParseRichText("a\nb\\nc\r\nd\re")), U"a\nb\nc\nd\ne");
    EXPECT_EQ(Visible(ParseRichText("a\tb")), U"a b");
}

// Tags we do not know, and tags that are malformed, are kept as the text they are.
TEST(RichText, UnknownAndMalformedTagsStayLiteral) {
    const char* cases[] = {
        "<b>bold</b>",      "<size=abc>x",     "<size=0>x",    "<size=-5>x", "<size=>x",
        "<color=#GG0000>x", "<color=#12345>x", "<color=red>x", "<sprite=>x", "<sprite=-1>x",
        "<sprite=a>x",      "</size>x",        "</color>x",    "</link>x",   "<link=\"open>x",
        "a < b > c",        "<size=20",        "< size=20>x",  "x<",         "<<sprite=0>",
    };
    for (const char* c : cases) {
        const RichText t = ParseRichText(c);
        std::string expected = c;
        if (expected == "<<sprite=0>") {
            // The first '<' is literal; the real tag right after it still counts.
            EXPECT_EQ(Visible(t), U"<\uFFFC") << c;
            // Skips the checks below, which expect no sprite at all.
            continue;
        }
        EXPECT_EQ(EncodeUtf8(Visible(t)), expected) << c;
        // A rejected tag must not leave its effect behind either, even though its text was kept.
        for (const RichChar& rc : t.chars) {
            EXPECT_EQ(rc.sprite, -1) << c;
            EXPECT_FALSE(rc.color.has_value()) << c;
            EXPECT_EQ(rc.size, RichSize{}) << c;
        }
    }
}

// Neither tag is closed, so the last character is the one to look at: it still has both the size
// and the colour.
TEST(RichText, UnclosedTagsRunToTheEnd) {
    const RichText t = ParseRichText("<size=50%><color=#000000>ab");
    ASSERT_EQ(t.chars.size(), 2u);
    EXPECT_FLOAT_EQ(t.chars[1].size.value, 0.5f);
    EXPECT_TRUE(t.chars[1].color.has_value());
}

TEST(RichText, InvalidUtf8IsReplacedAndFlagged) {
    const RichText t = ParseRichText("ok\xC3(\xFF\xE2\x82");
    EXPECT_TRUE(t.invalidUtf8);
    // C3 lacks its second byte and is replaced while the "(" after it survives; FF can never start
    // a character; the cut-off pair E2 82 gives one replacement, not two.
    EXPECT_EQ(Visible(t), U"ok\uFFFD(\uFFFD\uFFFD");
    EXPECT_FALSE(ParseRichText("déjà vu ✓").invalidUtf8);
    // Overlong forms and surrogates are not characters.
    EXPECT_EQ(DecodeUtf8("\xC0\xAF\xED\xA0\x80"), U"\uFFFD\uFFFD");
}

}  // namespace
}  // namespace sh
