// A writer killed with SIGKILL at random moments never leaves a torn save file, and every
// write it reported as committed is there afterwards.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/data/SaveFile.h"
#include "tests/data/CrashSteps.h"
#include "tests/data/TempDir.h"

extern char** environ;

namespace sh {
namespace {

struct WriterReport {
    std::vector<long long> steps;  // "k" lines
    long long lastCounter = -1;    // last "c" line
};

// Starts the writer, lets it run for `runFor`, kills it and returns what it reported.
WriterReport RunAndKill(const std::string& savePath, long long firstStep, std::chrono::milliseconds runFor) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string first = std::to_string(firstStep);
    char* args[] = {const_cast<char*>(SAVE_CRASH_WRITER), const_cast<char*>(savePath.c_str()),
                    const_cast<char*>(first.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, SAVE_CRASH_WRITER, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    if (spawned == 0) {
        // Keep draining so the writer never blocks on a full pipe.
        const auto deadline = std::chrono::steady_clock::now() + runFor;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{pipeFds[0], POLLIN, 0};
            if (poll(&p, 1, 1) > 0) {
                const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
                if (n <= 0) break;
                output.append(buffer, static_cast<size_t>(n));
            }
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);

    WriterReport run;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() < 3 || lines.eof()) continue;  // a line cut short by the kill
        const long long value = std::stoll(line.substr(2));
        if (line[0] == 'k') run.steps.push_back(value);
        if (line[0] == 'c') run.lastCounter = value;
    }
    return run;
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW)
                verdict += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    } else {
        verdict = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return verdict;
}

TEST(CrashTest, KilledWritersLeaveAnIntactFileWithEveryCommittedWrite) {
    testing::TempDir dir;
    const std::string path = dir.File(SaveFile::kFileName);
    std::mt19937 random(20270101);
    std::uniform_int_distribution<int> runMs(0, 60);
    long long next = 0;
    std::vector<long long> committed;
    constexpr int kKills = 25;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const WriterReport run =
            RunAndKill(path, next, std::chrono::milliseconds(round % 5 == 0 ? 0 : runMs(random)));
        if (!std::filesystem::exists(path)) {
            // Killed before it created the file: then it cannot have reported anything.
            ASSERT_TRUE(run.steps.empty());
            continue;
        }
        ASSERT_EQ(IntegrityCheck(path), "ok");

        LogCapture log;
        SaveFile save(path);
        ASSERT_TRUE(save.IsWritable());
        EXPECT_FALSE(save.MovedAsideTo()) << log.Text();
        for (long long n : run.steps) ASSERT_TRUE(testing::StepIsThere(save, n)) << "step " << n << " lost";
        if (run.lastCounter >= 0) {
            // The kill may land between a commit and its report, so one step more is fine.
            const int64_t counter = save.GetLong(testing::kCounterKey, -1);
            EXPECT_TRUE(counter == run.lastCounter || counter == run.lastCounter + 1) << counter;
        }
        committed.insert(committed.end(), run.steps.begin(), run.steps.end());
        if (!run.steps.empty()) next = run.steps.back() + 1;
    }
    // The kills must have landed mid-stream, not only before the first write.
    EXPECT_GT(committed.size(), 100u);
    // Earlier rounds' writes survive the later rounds' recoveries too.
    SaveFile save(path);
    for (long long n : committed) ASSERT_TRUE(testing::StepIsThere(save, n)) << "step " << n << " lost";
}

}  // namespace
}  // namespace sh
