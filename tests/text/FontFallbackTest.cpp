#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
            ("sh_text_fonts_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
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
