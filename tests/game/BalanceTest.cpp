// Every ordinary layout the game can serve (each folder a remote switch can pick; past the last
// pattern the game serves these same layouts again) can be won by the autoplay bot with the
// default upgrades, with a margin left on the default timer.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/Balance.h"

namespace sh::testing {
namespace {

struct Layout {
    LayoutSource source;
    int pattern;
};

std::vector<Layout> EveryLayout() {
    std::vector<Layout> out;
    for (const LayoutSource& s : LayoutSources())
        for (int p = 0; p < LayoutCount(s.folder); ++p) out.push_back({s, p});
    return out;
}

class BalanceTest : public ::testing::TestWithParam<Layout> {};

TEST_P(BalanceTest, BotWinsWithAMarginOnTheTimer) {
    Log::SetStderrLevel(LogLevel::Error);
    const Layout& l = GetParam();
    const BalanceResult r = PlayLayout(l.pattern, {}, l.source);
    EXPECT_TRUE(r.win) << BalanceRow(r);
    EXPECT_GT(r.weaponsTotal, 0) << BalanceRow(r);
    EXPECT_LE(r.seconds, r.timer + 0.1) << BalanceRow(r);
    if (r.required > 0) {
        EXPECT_GE(r.winSeconds, 0) << BalanceRow(r);
        EXPECT_LE(r.winSeconds, r.timer - WinMargin(r.timer)) << BalanceRow(r);
    }
    EXPECT_NE(r.layout.find(l.source.folder + "/"), std::string::npos) << "served from the wrong folder: " << r.layout;
}

std::string Name(const ::testing::TestParamInfo<Layout>& info) {
    std::string folder;
    for (char c : info.param.source.folder)
        if (std::isalnum(static_cast<unsigned char>(c))) folder += c;
    return folder + "_" + std::to_string(info.param.pattern);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BalanceTest, ::testing::ValuesIn(EveryLayout()), Name);

}  // namespace
}  // namespace sh::testing
