// Plays every ordinary layout of a folder with the autoplay bot and prints a markdown table:
// power reached against the power required, and the time taken.
//   balance_levels [last-pattern|all] [content-root] [folder] [reach-file]
// With a reach file, the power gathered with the win margin left is written there as JSON
// ({"pattern": power, ...}) for tools/levelgen to derive the required power from.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "tests/game/Balance.h"

int main(int argc, char** argv) {
    const std::string root = argc > 2 ? argv[2] : "";
    const std::string folder = argc > 3 ? argv[3] : "levelPatterns";
    sh::testing::LayoutSource source{folder, ""};
    for (const auto& s : sh::testing::LayoutSources())
        if (s.folder == folder) source = s;
    const bool all = argc > 1 && std::string(argv[1]) == "all";
    const int last = all ? sh::testing::LayoutCount(folder) - 1 : argc > 1 ? std::atoi(argv[1]) : 20;
    sh::Log::SetStderrLevel(sh::LogLevel::Error);
    std::string out = sh::testing::BalanceHeader();
    std::string reach = "{";
    int wins = 0;
    for (int p = 0; p <= last; ++p) {
        sh::testing::BalanceResult r = sh::testing::PlayLayout(p, root, source);
        const bool margin = r.winSeconds >= 0 && r.winSeconds <= r.timer - sh::testing::WinMargin(r.timer);
        const bool ok = r.win && (r.required == 0 || margin);
        wins += ok ? 1 : 0;
        out += sh::testing::BalanceRow(r);
        if (p > 0) {
            char entry[64];
            std::snprintf(entry, sizeof entry, "%s\"%d\": %.1f", reach.size() > 1 ? ", " : "", p,
                          static_cast<double>(r.powerAtMargin));
            reach += entry;
        }
        std::fprintf(stderr, "%s pattern %d: %s\n", folder.c_str(), p, ok ? "win" : "short");
    }
    if (argc > 4) {
        if (std::FILE* f = std::fopen(argv[4], "w")) {
            std::fprintf(f, "%s}\n", reach.c_str());
            std::fclose(f);
        }
    }
    std::printf("%s\n%d of %d layouts won with the margin.\n", out.c_str(), wins, last + 1);
    return wins == last + 1 ? 0 : 1;
}
