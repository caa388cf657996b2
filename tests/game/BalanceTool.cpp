// Plays every ordinary layout up to a pattern index with the autoplay bot and prints a
// markdown table: power reached against the power required, and the time taken.
//   balance_levels [last-pattern] [content-root]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "tests/game/Balance.h"

int main(int argc, char** argv) {
    const int last = argc > 1 ? std::atoi(argv[1]) : 20;
    const std::string root = argc > 2 ? argv[2] : "";
    sh::Log::SetStderrLevel(sh::LogLevel::Error);
    std::string out = sh::testing::BalanceHeader();
    int wins = 0;
    for (int p = 0; p <= last; ++p) {
        sh::testing::BalanceResult r = sh::testing::PlayLayout(p, root);
        wins += r.win ? 1 : 0;
        out += sh::testing::BalanceRow(r);
        std::fprintf(stderr, "pattern %d: %s\n", p, r.win ? "win" : "short");
    }
    std::printf("%s\n%d of %d layouts won.\n", out.c_str(), wins, last + 1);
    return wins == last + 1 ? 0 : 1;
}
