#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/Utf8.h"
#include "tests/text/TextTestSupport.h"

namespace sh {
namespace {

struct Sample {
    const char* language;
    const char* bcp47;
    const char* text;
    const char* family;  // the face its first letter should come from
};

// A phrase in each language the game ships, with the letters that trip fonts up
// (accents, ligature-prone pairs, conjuncts, kana and hangul, final forms).
const Sample kSamples[] = {
    {"English", "en", "Well done! Free spin", "Noto Sans"},
    {"French", "fr", "Bien joué ! Œuvre à côté", "Noto Sans"},
    {"Spanish", "es", "¡Bien hecho! Mañana", "Noto Sans"},
    {"Hindi", "hi", "बहुत बढ़िया! क्षमता", "Noto Sans Devanagari"},
    {"Japanese", "ja", "よくできました、ゲーム開始", "Noto Sans CJK JP"},
    {"Armenian", "hy", "Շնորհավորում եմ", "Noto Sans Armenian"},
    {"Bangla", "bn", "দারুণ হয়েছে ক্ষমা", "Noto Sans Bengali"},
    {"German", "de", "Größe ändern – Übung", "Noto Sans"},
    {"Greek", "el", "Μπράβο! Ωραία", "Noto Sans"},
    {"Hebrew", "he", "כל הכבוד! שלום", "Noto Sans Hebrew"},
    {"Indonesian", "id", "Bagus sekali", "Noto Sans"},
    {"Italian", "it", "Ben fatto, città", "Noto Sans"},
    {"Korean", "ko", "잘했어요! 무료 회전", "Noto Sans CJK JP"},
    {"Portuguese", "pt", "Muito bem, ação grátis", "Noto Sans"},
    {"Russian", "ru", "Отлично! Ещё раз", "Noto Sans"},
    {"Turkish", "tr", "Çok iyi, ğüşıöç İ", "Noto Sans"},
    {"Chinese", "zh-Hans", "做得好，继续前进", "Noto Sans CJK JP"},
};

TEST(ScriptCoverage, EveryShippedLanguageShapesWithoutMissingGlyphs) {
    TextSystem& text = testing::SystemText();
    for (const Sample& s : kSamples) {
        LogCapture log;
        TextLayoutParams p = testing::Params(40.0f);
        p.language = s.bcp47;
        const TextLayoutResult r = text.Layout(s.text, p);
        EXPECT_EQ(r.missingGlyphs, 0) << s.language;
        EXPECT_FALSE(log.Contains("no font has a glyph")) << s.language << ": " << log.Text();
        EXPECT_FALSE(r.quads.empty()) << s.language;
        EXPECT_GT(r.size.x, 40.0f) << s.language;

        const char32_t first = DecodeUtf8(s.text)[0];
        const int face = text.Fonts().FaceFor(first);
        ASSERT_GE(face, 0) << s.language;
        EXPECT_EQ(text.Fonts().Face(face).FamilyName(), s.family) << s.language;
    }
}

// Conjuncts are one glyph from several characters: proof the run went through a real shaper.
TEST(ScriptCoverage, IndicConjunctsFormSingleGlyphs) {
    TextSystem& text = testing::SystemText();
    for (const char* conjunct : {"क्ष", "ক্ষ"}) {
        const TextLayoutResult r = text.Layout(conjunct, testing::Params(40.0f));
        EXPECT_EQ(r.missingGlyphs, 0) << conjunct;
        EXPECT_EQ(r.quads.size(), 1u) << conjunct;  // three code points, one glyph
    }
}

// One CJK face serves all three languages; the language picks the regional glyph forms.
TEST(ScriptCoverage, LanguagePicksRegionalHanForms) {
    TextSystem text(FontChain::System());
    TextLayoutParams ja = testing::Params(40.0f);
    ja.language = "ja";
    TextLayoutParams zh = ja;
    zh.language = "zh-Hans";
    const TextLayoutResult japanese = text.Layout("直", ja);
    const TextLayoutResult chinese = text.Layout("直", zh);
    ASSERT_EQ(japanese.quads.size(), 1u);
    ASSERT_EQ(chinese.quads.size(), 1u);
    EXPECT_NE(japanese.quads[0].uvMin, chinese.quads[0].uvMin);  // two different glyphs

    // The system's language applies to labels that name none, and re-lays them out.
    TextLabel label;
    label.SetText("直");
    label.SetParams(testing::Params(40.0f));
    text.SetLanguage("ja");
    EXPECT_EQ(label.Layout(text).quads[0].uvMin, japanese.quads[0].uvMin);
    text.SetLanguage("zh-Hans");
    EXPECT_EQ(label.Layout(text).quads[0].uvMin, chinese.quads[0].uvMin);
    EXPECT_EQ(label.LayoutCount(), 2);
}

TEST(ScriptCoverage, ArabicLettersJoin) {
    TextSystem& text = testing::SystemText();
    // Joined, "بب" is narrower than two isolated letters side by side.
    const float joined = text.Layout("بب", testing::Params(40.0f)).size.x;
    const float isolated =
        text.Layout("ب ب", testing::Params(40.0f)).size.x - text.Layout(" ", testing::Params(40.0f)).size.x;
    EXPECT_LT(joined, isolated - 5.0f);
}

TEST(ScriptCoverage, UncoveredCharacterIsCountedAndLoggedOnce) {
    TextSystem text(FontChain::System());  // its own: "once" is per text system
    LogCapture log;
    const char* privateUse = "a\xEE\x80\x80";  // U+E000: no font draws private-use characters
    EXPECT_EQ(text.Layout(privateUse, testing::Params()).missingGlyphs, 1);
    EXPECT_EQ(text.Layout(privateUse, testing::Params(20.0f)).missingGlyphs, 1);
    EXPECT_TRUE(log.Contains("U+E000"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace sh
