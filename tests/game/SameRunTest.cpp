// A behaviour test plays what the binary plays: the harness and `sinkhole --headless` share
// one run set-up, so the same autoplayed minute gives the same service journal, line for line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/GameHarness.h"

namespace sh::game {
namespace {

using testing::GameHarness;
using testing::HarnessOptions;
using testing::ScratchDir;

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST(SameRun, TheHarnessAndTheBinaryWriteTheSameJournal) {
    constexpr int kSeconds = 60;
    ScratchDir binaryData;
    const std::string binaryJournal = binaryData.File("binary.jsonl");
    const std::string command = std::string(SINKHOLE_BINARY) + " --headless --autoplay --seconds " +
                                std::to_string(kSeconds) + " --data-dir " + binaryData.File("data") +
                                " --events " + binaryJournal + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::vector<std::string> harnessJournal;
    {
        HarnessOptions o;
        o.boot = true;
        o.autoplay = true;
        GameHarness h(o);
        h.RunSeconds(kSeconds);
        harnessJournal = h.Journal();
    }
    const std::vector<std::string> expected = Lines(binaryJournal);
    ASSERT_GT(expected.size(), 20u);  // a minute of play, several levels
    // Line by line, so a difference names the first event where the two runs part.
    for (size_t i = 0; i < std::min(expected.size(), harnessJournal.size()); ++i)
        ASSERT_EQ(harnessJournal[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(harnessJournal.size(), expected.size());
}

}  // namespace
}  // namespace sh::game
