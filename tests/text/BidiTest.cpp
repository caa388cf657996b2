#include <gtest/gtest.h>

#include "engine/text/Bidi.h"

namespace sh {
namespace {

// Applies the visual order to the text itself, so expectations read as what the eye sees.
std::u32string Visual(std::u32string_view text, TextDirection dir = TextDirection::Auto) {
    const BidiLevels b = ResolveBidi(text, dir);
    std::u32string out;
    for (int i : VisualOrder(b.levels)) out.push_back(text[i]);
    return out;
}

TEST(Bidi, ParagraphDirectionFromFirstStrongCharacter) {
    EXPECT_EQ(ResolveBidi(U"123 abc שלום").paragraphLevel, 0);
    EXPECT_EQ(ResolveBidi(U"123 שלום abc").paragraphLevel, 1);
    EXPECT_EQ(ResolveBidi(U"!? 42").paragraphLevel, 0);
    EXPECT_EQ(ResolveBidi(U"abc", TextDirection::RightToLeft).paragraphLevel, 1);
    // A Hebrew name in an isolate does not decide the direction of the English around it.
    EXPECT_EQ(ResolveBidi(U"\u2067\u05D0\u05D1\u2069 12 points").paragraphLevel, 0);
}

struct VisualCase {
    std::u32string logical;
    std::u32string visual;
};

TEST(Bidi, VisualOrder) {
    const VisualCase cases[] = {
        {U"abc def", U"abc def"},
        {U"אבג", U"גבא"},
        // Numbers inside right-to-left text keep their own order.
        {U"אבג 123 דה", U"הד 123 גבא"},
        {U"אב 12.5", U"12.5 בא"},
        {U"אב 50% 1,000", U"1,000 50% בא"},
        // Latin embedded in Hebrew stays readable.
        {U"אב cd גד", U"דג cd בא"},
        // Hebrew embedded in an English sentence.
        {U"go אבג now", U"go גבא now"},
        {U"x אב 12", U"x 12 בא"},
    };
    for (const VisualCase& c : cases) EXPECT_EQ(Visual(c.logical), c.visual);
}

TEST(Bidi, ExplicitEmbeddingsAndIsolatesAreHonoured) {
    // The direction controls themselves are left out of what the eye sees.
    auto seen = [](std::u32string_view text) {
        std::u32string out;
        for (char32_t c : Visual(text))
            if (!(c >= 0x202A && c <= 0x202E) && !(c >= 0x2066 && c <= 0x2069)) out.push_back(c);
        return out;
    };
    const VisualCase cases[] = {
        // A right-to-left override (RLO ... PDF) turns Latin letters around; numbers in a
        // right-to-left embedding (RLE ... PDF) run right to left after English text.
        {U"abc \u202Edef\u202C ghi", U"abc fed ghi"},
        {U"abc \u202B12 34\u202C", U"abc 34 12"},
        // A left-to-right isolate keeps an English phrase with its number in a Hebrew sentence.
        {U"\u05D0\u05D1 \u2066go 12\u2069 \u05D2", U"\u05D2 go 12 \u05D1\u05D0"},
    };
    for (const VisualCase& c : cases) EXPECT_EQ(seen(c.logical), c.visual);
}

TEST(Bidi, MarksFollowTheirBase) {
    // Hebrew point (U+05B8) on a letter: they reverse together, the mark still after its base in memory.
    const BidiLevels b = ResolveBidi(U"א\u05B8ב");
    EXPECT_EQ(b.levels, (std::vector<uint8_t>{1, 1, 1}));
}

}  // namespace
}  // namespace sh
