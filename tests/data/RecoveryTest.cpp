// Damaged, foreign, read-only and locked stores.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/Preferences.h"
#include "engine/data/SaveFile.h"
#include "engine/time/UtcClock.h"
#include "tests/data/TempDir.h"

namespace sh {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

constexpr int64_t kStampMs = 1798794000000;  // 2027-01-01T09:00:00Z

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A missing file reads as an empty string, so comparing the result with non-empty text also proves
// that the file exists.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Works on the file through a plain SQLite connection, past the store's own checks, so tests can
// build states the setters would not produce. One call may hold several statements separated by
// semicolons. A failed ASSERT leaves just this helper, and the calling test runs on.
void RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class RecoveryTest : public ::testing::Test {
protected:
    // With the clock pinned, the name of a moved-aside file is known in advance. The injected time
    // is not tied to this object, so TearDown has to reset it or later tests would run at the
    // pinned moment.
    void SetUp() override { UtcClock::Inject(kStampMs); }
    void TearDown() override { UtcClock::Reset(); }

    // Must stay above path: members are initialised in the order of declaration, and path calls
    // dir.File.
    TempDir dir;
    std::string path = dir.File(SaveFile::kFileName);
};

// Each case builds one kind of file that the store must refuse, from plain garbage to a database
// with the wrong schema. All of them must end the same way: the old file kept byte for byte under
// a stamped name, an error logged, and an empty, writable store in its place.
TEST_F(RecoveryTest, BadFilesAreMovedAsideUnderAStampedNameAndAFreshStoreStarts) {
    const std::string garbage = "this is not a database at all, just some bytes \x01\x02\x03";
    struct Case {
        const char* name;
        // Builds the bad file at the given path and must have closed it on return, since its bytes
        // are read right afterwards.
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"garbage bytes", [&](const std::string& p) { WriteBytes(p, garbage + std::string(4096, '\x7f')); }},
        {"a few bytes", [&](const std::string& p) { WriteBytes(p, "xyz"); }},
        {"header then garbage",
         [&](const std::string& p) {
             // The signature is genuine, so the refusal has to come from the content behind it.
             WriteBytes(p, std::string("SQLite format 3\0", 16) + std::string(2000, '\xee'));
         }},
        {"another program's database",
         [&](const std::string& p) { RunSql(p, "CREATE TABLE scores(name TEXT, points INT)"); }},
        {"the preferences file",
         [&](const std::string& p) {
             // Stores "k" as 1, so the later read of "k" giving 5 shows that nothing was taken
             // over from the refused file.
             Preferences prefs(p);
             prefs.SetInt("k", 1);
         }},
        {"our table without STRICT",
         [&](const std::string& p) {
             // Application id and version are set as well, so the file has to be refused for its
             // table definition and not for a missing mark.
             RunSql(p,
                    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value ANY NOT "
                    "NULL);"
                    "PRAGMA application_id = 1397248854; PRAGMA user_version = 1");
         }},
        {"a newer schema version",
         [&](const std::string& p) {
             { SaveFile f(p); }
             // Runs after the block above has closed the store, so the version number is changed
             // in a finished, otherwise valid file. A version above the known one is refused, not
             // opened as it is.
             RunSql(p, "PRAGMA user_version = 2");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's moved-aside file. Under the pinned clock the next one gets
        // the same stamp and would otherwise end in "-2", failing the check of the name.
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        c.make(path);
        // Taken before the store opens the file, as the reference for the check that moving it
        // aside changed no byte.
        const std::string before = ReadBytes(path);

        LogCapture log;
        SaveFile f(path);
        EXPECT_TRUE(f.IsWritable());
        ASSERT_TRUE(f.MovedAsideTo().has_value());
        EXPECT_EQ(*f.MovedAsideTo(), path + ".corrupt-20270101T090000Z");
        EXPECT_EQ(ReadBytes(*f.MovedAsideTo()), before) << "the bad file must be kept as it was";
        EXPECT_TRUE(log.Contains("is damaged")) << log.Text();
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(f.GetInt("k", 5), 5);
        EXPECT_TRUE(f.SetInt("k", 2));
        EXPECT_EQ(f.GetInt("k", 5), 2);
    }
}

// Both openings happen at the same pinned second, so both bad files ask for the same name. The
// second must take the suffix "-2" and leave the first as it was.
TEST_F(RecoveryTest, ASecondBadFileInTheSameSecondDoesNotReplaceTheFirst) {
    WriteBytes(path, "first bad file");
    { SaveFile f(path); }
    // Overwrites the fresh store that the first opening left at this path.
    WriteBytes(path, "second bad file");
    SaveFile f(path);
    ASSERT_TRUE(f.MovedAsideTo());
    EXPECT_EQ(*f.MovedAsideTo(), path + ".corrupt-20270101T090000Z-2");
    EXPECT_EQ(ReadBytes(path + ".corrupt-20270101T090000Z"), "first bad file");
    EXPECT_EQ(ReadBytes(*f.MovedAsideTo()), "second bad file");
}

// SQLite finds a write-ahead log by the database's name plus "-wal". Left behind, the old log
// would sit beside the new store under exactly that name; moved along, it still matches the bad
// file it belongs to.
TEST_F(RecoveryTest, AStaleLogOfTheBadFileIsMovedWithIt) {
    WriteBytes(path, "garbage");
    WriteBytes(path + "-wal", "old log");
    SaveFile f(path);
    ASSERT_TRUE(f.MovedAsideTo());
    EXPECT_EQ(ReadBytes(*f.MovedAsideTo() + "-wal"), "old log");
    EXPECT_TRUE(f.SetInt("k", 1));
}

// SQLite itself takes a zero-length file as an empty database, so there is nothing in it to keep
// or report.
TEST_F(RecoveryTest, AnEmptyFileIsANewStoreNotADamagedOne) {
    WriteBytes(path, "");
    SaveFile f(path);
    EXPECT_TRUE(f.IsWritable());
    EXPECT_FALSE(f.MovedAsideTo());
}

// A new store is made whole under "<name>.new" and renamed into place; what a crash left under
// that name is replaced, and a folder there sends the store the old way (made in place).
TEST_F(RecoveryTest, ANewStoreIsMadeWholeAndWhatACrashLeftIsReplaced) {
    const std::string temp = path + ".new";
    for (const char* left : {"nothing", "stale file", "folder"}) {
        SCOPED_TRACE(left);
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        // Wrapped in std::string because comparing two char pointers with == would compare
        // addresses and not text.
        if (std::string(left) == "stale file") WriteBytes(temp, "half a store");
        if (std::string(left) == "folder") fs::create_directory(temp);
        {
            LogCapture log;
            SaveFile f(path);
            EXPECT_TRUE(f.IsWritable());
            EXPECT_FALSE(f.MovedAsideTo());
            EXPECT_TRUE(log.Contains("created a new store at " + path));
            EXPECT_TRUE(f.SetInt("coins", 12));
        }
        // The folder is left in place, while in the other two rounds nothing may remain under the
        // temporary name once the store is made.
        EXPECT_EQ(fs::is_directory(temp), std::string(left) == "folder");
        EXPECT_EQ(fs::exists(temp), std::string(left) == "folder");
        // The mode is already set in the file: a write-ahead log, as a store made in place gets.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
        sqlite3_finalize(s);
        sqlite3_close(db);
        SaveFile again(path);
        EXPECT_EQ(again.GetInt("coins", 0), 12);
    }
}

TEST_F(RecoveryTest, AMalformedRowReadsAsTheFallbackWithALogLine) {
    {
        SaveFile f(path);
        ASSERT_TRUE(f.SetInt("ok", 1));
    }
    // Each row is wrong in its own way: 9999999999 exceeds the int32_t maximum of 2147483647,
    // three bytes do not make up whole four-byte ints, "colour" is no known type, and 7 is neither
    // 0 nor 1.
    RunSql(path,
           "INSERT INTO entries VALUES('big', 'int', 9999999999), ('list', 'intlist', x'010203'),"
           "('odd', 'colour', 1), ('flag', 'bool', 7)");
    SaveFile f(path);
    for (const char* key : {"big", "list", "odd", "flag"}) {
        // A new capture for each key, so every one of the four rows has to cause a log line of its
        // own. One line among the three reads is enough.
        LogCapture log;
        SCOPED_TRACE(key);
        EXPECT_EQ(f.GetInt(key, -1), -1);
        EXPECT_EQ(f.GetIntList(key, {-1}), std::vector<int32_t>{-1});
        EXPECT_EQ(f.GetBool(key, true), true);
        EXPECT_TRUE(log.Contains("malformed")) << log.Text();
    }
    EXPECT_EQ(f.Entries().size(), 1u);  // only "ok"
}

TEST_F(RecoveryTest, AWriteBlockedByAnotherWriterFailsAndKeepsTheOldValue) {
    SaveFile f(path);
    ASSERT_TRUE(f.SetText("record", "{\"v\":1}"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Holds SQLite's write lock until the rollback, so a write through the store cannot begin.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        EXPECT_FALSE(f.SetText("record", "{\"v\":2}"));
        EXPECT_FALSE(f.Delete("record"));
        EXPECT_TRUE(log.Contains("failed")) << log.Text();
    }
    // Frees the lock. The reads and the write below then show that the failed attempts changed
    // nothing and that the store works on without being reopened.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(f.GetText("record", ""), "{\"v\":1}");
    EXPECT_TRUE(f.SetText("record", "{\"v\":3}"));
    EXPECT_EQ(f.GetText("record", ""), "{\"v\":3}");
}

// Runs `body` in a child process that cannot write to `dir` (as nobody when we are root,
// since root ignores permission bits); returns the child's exit status.
int RunWithoutWriteAccess(const std::string& dir, const std::function<int()>& body) {
    std::error_code ec;
    // Leaves read and search rights for others too, because the child may run as a different user
    // and must still be able to read the store.
    fs::permissions(dir,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                    ec);
    // The files lose their write permission as well; the directory's mode alone stops new files
    // but not writes to existing ones.
    for (const auto& entry : fs::directory_iterator(dir)) {
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                        ec);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // The group has to go first: once the user id is dropped, the process no longer has the
        // right to change its group. 100 reports that the switch failed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        // _exit skips destructors and exit handlers, so the child does not clean up objects that
        // the parent still uses.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Gives the owner write access back, so the parent can open the store normally and the
    // directory can be removed.
    fs::permissions(dir, fs::perms::owner_all, ec);
    for (const auto& entry : fs::directory_iterator(dir)) {
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, ec);
    }
    // 200 stands for a child that did not exit by itself, for example one ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(RecoveryTest, AReadOnlyDirectoryKeepsValuesReadableAndFailsWritesWithoutDamage) {
    {
        SaveFile f(path);
        ASSERT_TRUE(f.SetInt("level", 12));
        ASSERT_TRUE(f.SetText("StarData", "[3,2]"));
    }
    // A failed EXPECT in the child would be lost with that process, so the checks come back as an
    // exit status. Each failure adds its own bit: 9 means 1 + 8, the store did not open and yet
    // accepted a write. All seven add up to 127, which fits the eight bits of an exit status.
    const int failures = RunWithoutWriteAccess(dir.Path(), [&] {
        LogCapture log;
        SaveFile f(path);
        int bad = 0;
        bad += f.IsOpen() ? 0 : 1;
        bad += f.IsWritable() ? 2 : 0;
        bad += f.GetInt("level", 0) == 12 ? 0 : 4;
        bad += f.SetInt("level", 13) ? 8 : 0;
        bad += f.Delete("StarData") ? 16 : 0;
        bad += log.Contains("read-only") ? 0 : 32;
        // Lack of write access must not be mistaken for damage.
        bad += f.MovedAsideTo() ? 64 : 0;
        return bad;
    });
    EXPECT_EQ(failures, 0) << "bit flags of failed checks in the child";
    SaveFile f(path);
    EXPECT_FALSE(f.MovedAsideTo());
    EXPECT_EQ(f.GetInt("level", 0), 12);
    EXPECT_EQ(f.GetText("StarData", ""), "[3,2]");
}

// Unlike the test before, there is no file to read here and none can be created, so the store must
// stay closed. Reads then give the fallback, writes report failure, and the constructor still
// returns normally.
TEST_F(RecoveryTest, AMissingFileInADirectoryThatCannotBeWrittenIsUnavailableNotFatal) {
    const int failures = RunWithoutWriteAccess(dir.Path(), [&] {
        LogCapture log;
        SaveFile f(path);
        int bad = 0;
        bad += f.IsOpen() ? 1 : 0;
        bad += f.GetInt("level", 3) == 3 ? 0 : 2;
        bad += f.SetInt("level", 4) ? 4 : 0;
        bad += log.Contains("unavailable") ? 0 : 8;
        return bad;
    });
    EXPECT_EQ(failures, 0) << "bit flags of failed checks in the child";
}

TEST_F(RecoveryTest, PreferencesRecoverTheSameWay) {
    const std::string prefsPath = dir.File(Preferences::kFileName);
    WriteBytes(prefsPath, std::string(3000, 'z'));
    LogCapture log;
    Preferences prefs(prefsPath);
    ASSERT_TRUE(prefs.MovedAsideTo());
    EXPECT_EQ(*prefs.MovedAsideTo(), prefsPath + ".corrupt-20270101T090000Z");
    // The log has to say which of the stores was hit.
    EXPECT_TRUE(log.Contains("preferences"));
    EXPECT_TRUE(prefs.SetInt("k", 1));
}

}  // namespace
}  // namespace sh
