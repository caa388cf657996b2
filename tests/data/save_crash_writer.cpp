// Writes saves in a loop for the crash test and reports each one on stdout once it is
// committed: "k <n>" for the step's own key, "c <n>" for the shared counter.
// Usage: save_crash_writer <save file> <first step>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/SaveFile.h"
#include "tests/data/CrashSteps.h"

namespace {
void Report(char kind, long long n) {
    char line[32];
    const int size = std::snprintf(line, sizeof line, "%c %lld\n", kind, n);
    // One write(2) per line: a line is either wholly in the pipe or not at all.
    if (::write(STDOUT_FILENO, line, static_cast<size_t>(size)) != size) std::_Exit(3);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    sh::Log::SetStderrLevel(sh::LogLevel::Error);
    sh::SaveFile save(argv[1]);
    if (!save.IsWritable()) return 4;
    for (long long n = std::atoll(argv[2]);; ++n) {
        if (!sh::testing::WriteStep(save, n)) return 5;
        Report('k', n);
        if (!save.SetLong(sh::testing::kCounterKey, n)) return 6;
        Report('c', n);
    }
}
