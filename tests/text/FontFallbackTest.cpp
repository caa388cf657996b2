#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/text/TextSystem.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

class FontFallback : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("sh_text_fonts_" + std::to_string(::getpid()) + "_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(FontFallback, FindsTheInterfaceChainInTheSystemFolders) {
    const std::vector<FontSource> sources = UiFontSources(FontLocator());
    ASSERT_GE(sources.size(), 7u);
    EXPECT_EQ(fs::path(sources[0].path).filename(), "NotoSans-Bold.ttf");
    EXPECT_EQ(sources[0].label, "primary");
}

TEST_F(FontFallback, MissingPrimaryFallsBackToTheNextFileAndSaysSo) {
    // Only the second choice of primary face is there (a link, not a copy).
    const auto dejavu = FontLocator().Find("DejaVuSans-Bold.ttf");
    ASSERT_TRUE(dejavu.has_value());
    fs::create_symlink(*dejavu, dir_ / "DejaVuSans-Bold.ttf");
    LogCapture log;
    const std::vector<FontSource> sources = UiFontSources(FontLocator({dir_.string()}));
    ASSERT_EQ(sources.size(), 1u);  // primary and catch-all are the same file: loaded once
    EXPECT_EQ(sources[0].path, (dir_ / "DejaVuSans-Bold.ttf").string());
    EXPECT_TRUE(log.Contains("no font for Hebrew"));
    EXPECT_TRUE(log.Contains("NotoSansCJK-Bold.ttc"));

    TextSystem text(FontChain::Load(sources));
    const TextLayoutResult r = text.Layout("Hello", TextLayoutParams{});
    EXPECT_EQ(r.missingGlyphs, 0);
    EXPECT_EQ(r.quads.size(), 5u);
}

TEST_F(FontFallback, ScriptFacesOpenOnFirstUseAndPickTheSameFacesAsOpeningAll) {
    const std::vector<FontSource> sources = UiFontSources(FontLocator());
    const FontChain lazy = FontChain::LoadLazily(sources);
    const FontChain eager = FontChain::Load(sources);
    ASSERT_EQ(lazy.Size(), eager.Size());
    const int atStart = lazy.OpenCount();
    EXPECT_LT(atStart, lazy.Size());  // the script faces wait
    // Latin needs no script face, and a symbol the primary lacks comes from the catch-all
    // without opening one (a script face is asked about other characters only last).
    for (char32_t cp : {U'A', U'7', U'\u00E9'}) EXPECT_EQ(lazy.FaceFor(cp), eager.FaceFor(cp)) << uint32_t(cp);
    EXPECT_GE(lazy.FaceFor(U'\u2192'), 0);
    EXPECT_EQ(lazy.OpenCount(), atStart);
    // Hebrew opens the Hebrew face only; CJK its own.
    EXPECT_EQ(lazy.FaceFor(U'\u05D0'), eager.FaceFor(U'\u05D0'));
    EXPECT_EQ(lazy.OpenCount(), atStart + 1);
    for (char32_t cp : {U'\u3042', U'\u4E2D', U'\uAC00', U'\u0627', U'\u0915'})
        EXPECT_EQ(lazy.FaceFor(cp), eager.FaceFor(cp)) << uint32_t(cp);
    EXPECT_EQ(lazy.OpenCount(), atStart + 4);
    // The face a character gets does not depend on what opened before.
    const FontChain fresh = FontChain::LoadLazily(sources);
    EXPECT_EQ(fresh.FaceFor(U'\u4E2D'), lazy.FaceFor(U'\u4E2D'));
}

TEST_F(FontFallback, CorruptFontIsSkippedWithAWarning) {
    std::ofstream(dir_ / "NotoSans-Bold.ttf") << "this is not a font";
    LogCapture log;
    FontChain chain = FontChain::Load(UiFontSources(FontLocator({dir_.string()})));
    EXPECT_TRUE(chain.Empty());
    EXPECT_TRUE(log.Contains("cannot open font"));
    EXPECT_TRUE(log.Contains("no usable font"));
}

TEST_F(FontFallback, NoFontsAtAllStillLaysOutSpritesWithoutCrashing) {
    LogCapture log;
    TextSystem text(FontChain::Load(UiFontSources(FontLocator({(dir_ / "absent").string()}))));
    EXPECT_TRUE(log.Contains("does not exist"));
    TextLayoutParams p;
    p.width = 200;
    p.autoSize = true;
    const TextLayoutResult r = text.Layout("+5 <sprite=2>\nnext", p);
    EXPECT_EQ(r.missingGlyphs, 6);
    ASSERT_EQ(r.quads.size(), 1u);
    EXPECT_EQ(r.quads[0].sprite, 2);
    EXPECT_EQ(r.lines.size(), 2u);
}

}  // namespace
}  // namespace sh
