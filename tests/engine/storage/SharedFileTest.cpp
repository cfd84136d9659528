// One store file used by several connections of this process and by other programs at once:
// the process keeps the locks that tell other programs the file is in use, so none of them takes
// itself for the last user and deletes the write-ahead log, and every write lands.
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/StorageError.h"
#include "engine/storage/WriteBehind.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/StorePeer.h"
#include "tests/support/TestWorld.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pa {
namespace {

using namespace std::chrono_literals;
using test::HoldsLock;
using test::TempDir;

// Another program reads key: opens the file, reads, closes it and ends. Closing is where a
// program that believes it is the file's last user checkpoints and deletes the write-ahead log.
int ReadInAnotherProcess(const std::filesystem::path& path, const std::string& key) {
    return test::PeerGet(path, key).value_or(-1);
}

std::string Suffixed(const std::filesystem::path& path, const char* suffix) {
    return path.string() + suffix;
}

// What the files beside the store show after another program came and went.
void ExpectLogInUse(const std::filesystem::path& path) {
    EXPECT_TRUE(std::filesystem::exists(Suffixed(path, "-wal"))) << "the write-ahead log is gone";
    EXPECT_TRUE(std::filesystem::exists(Suffixed(path, "-shm"))) << "the shared memory is gone";
    EXPECT_TRUE(HoldsLock(path)) << "this process holds no lock on the store";
}

TEST(SharedFile, TwoConnectionsAndAnotherProgramLeaveTheLogInPlaceAndEveryWriteLands) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    Preferences first = Preferences::OpenFile(path);
    first.SetInt("Coins", 1);
    ASSERT_TRUE(HoldsLock(path));
    // A second connection of this process, the way a window opens the next game's world while
    // the old one still has its store, and a write-behind thread opens its own.
    Preferences second = Preferences::OpenFile(path);
    ExpectLogInUse(path);
    EXPECT_EQ(ReadInAnotherProcess(path, "Coins"), 1);
    ExpectLogInUse(path);
    first.SetInt("Coins", 2);
    EXPECT_EQ(second.AddInt("Coins", 1, 0), 3);
    // Another program sees both writes, so they are in the live log, not in a deleted one.
    EXPECT_EQ(ReadInAnotherProcess(path, "Coins"), 3);
    ExpectLogInUse(path);
    Preferences third = Preferences::OpenFile(path);
    EXPECT_EQ(third.AddInt("Coins", 10, 0), 13);
    EXPECT_EQ(ReadInAnotherProcess(path, "Coins"), 13);
    ExpectLogInUse(path);
}

TEST(SharedFile, AWriterThreadOpeningUnderAnotherProgramsLockKeepsTheLogAndItsWrites) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    WriteBehind store(Preferences::OpenFile(path),
                      [path](WarningCallback tell) { return Preferences::OpenFile(path, tell); });
    store.SetInt("Level", 1);
    {
        // Another program holds the write lock, so the next writes are queued and the writer
        // thread opens its own connection.
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // The other program writes a key of its own meanwhile.
        ASSERT_EQ(sqlite3_exec(holder,
                               "INSERT INTO preferences (key, value) VALUES ('shooter/Level', 9)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        store.AddInt("Coins", 100, 0);
        store.AddInt("Level", 1, 1);
        EXPECT_EQ(store.Pending(), 2u);
        ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(holder);
    }
    EXPECT_EQ(store.Flush(5s), 0u);
    ExpectLogInUse(path);
    EXPECT_EQ(ReadInAnotherProcess(path, "Coins"), 100);
    EXPECT_EQ(ReadInAnotherProcess(path, "Level"), 2);
    EXPECT_EQ(ReadInAnotherProcess(path, "shooter/Level"), 9);
    ExpectLogInUse(path);
    store.SetInt("Sound", 0);
    EXPECT_EQ(ReadInAnotherProcess(path, "Sound"), 0);
    EXPECT_EQ(ReadInAnotherProcess(path, "shooter/Level"), 9);
}

TEST(SharedFile, TheWorldsOfOneProcessShareOneStorePerFile) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    test::TestWorld older;
    older->Service<PreferenceStore>().OpenFile(path);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    older->Service<PreferenceStore>().AddInt("Coins", 100, 0); // queued behind the lock
    {
        // The next world opens beside the old one and sees its write at once.
        test::TestWorld newer;
        newer->Service<PreferenceStore>().OpenFile(dir.Path() / "." / "prefs.db");
        EXPECT_EQ(&newer->Service<PreferenceStore>().writes(),
                  &older->Service<PreferenceStore>().writes());
        EXPECT_EQ(newer->Service<PreferenceStore>().GetInt("Coins", 0), 100);
        ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(holder);
        // Each world hears the store's warnings in its own log while it lives.
        newer->Service<PreferenceStore>().WarnOnce("topic", "told the newer world");
        EXPECT_NE(newer.LogText().find("told the newer world"), std::string::npos);
        EXPECT_EQ(older.LogText().find("told the newer world"), std::string::npos);
    }
    older->Service<PreferenceStore>().WarnOnce("topic", "said again");
    older->Service<PreferenceStore>().WarnOnce("other", "told the older world");
    EXPECT_EQ(older.LogText().find("said again"), std::string::npos);
    EXPECT_NE(older.LogText().find("told the older world"), std::string::npos);
    EXPECT_EQ(older->Service<PreferenceStore>().writes().Flush(5s), 0u);
    EXPECT_EQ(ReadInAnotherProcess(path, "Coins"), 100);
}

TEST(SharedFile, AStoreOfOursWithoutAVersionIsTheFirstSchema) {
    struct Case {
        const char* name;
        const char* sql;
        int coins;
    };
    const Case cases[] = {
        {"with its table",
         "PRAGMA application_id = 1346457670;"
         "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL"
         " CHECK (typeof(value) IN ('integer', 'text'))) WITHOUT ROWID;"
         "INSERT INTO preferences VALUES ('Coins', 340);",
         340},
        {"without a table", "PRAGMA application_id = 1346457670;", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir / "prefs.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        std::vector<std::string> warnings;
        Preferences store = Preferences::OpenFile(
            path, [&warnings](const std::string& line) { warnings.push_back(line); });
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        EXPECT_EQ(store.GetInt("Coins", 0), c.coins);
        EXPECT_EQ(store.AddInt("Coins", 5, 0), c.coins + 5);
        int found = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            found += entry.path().filename().string().find(".corrupt-") != std::string::npos;
        EXPECT_EQ(found, 0) << "the store was moved aside";
        Preferences again = Preferences::OpenFile(path);
        EXPECT_EQ(again.GetInt("Coins", 0), c.coins + 5);
    }
}

// The child: opens a store, then lets no file grow, so the next write is refused as on a full
// disk; exits 0 when the write neither threw nor was lost from what the store reads back.
[[noreturn]] void WriteOnAFullDisk(const std::filesystem::path& path) {
    try {
        WriteBehind store(Preferences::OpenFile(path), [path](WarningCallback tell) {
            return Preferences::OpenFile(path, tell);
        });
        store.SetInt("Level", 4);
        std::signal(SIGXFSZ, SIG_IGN); // a refused growth is an error, not the end
        struct stat wal {};
        if (::stat((path.string() + "-wal").c_str(), &wal) != 0) _exit(10);
        const rlimit limit{static_cast<rlim_t>(wal.st_size), static_cast<rlim_t>(RLIM_INFINITY)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(11);
        std::string blob(64 * 1024, 'x'); // more than the log has room for
        store.SetString("Blob", blob);
        const int coins = store.AddInt("Coins", 100, 0);
        if (coins != 100 || store.GetInt("Coins", 0) != 100) _exit(12);
        if (store.Failure().empty()) _exit(13);
        if (store.Flush(300ms) == 0) _exit(14);
        _exit(0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        _exit(20);
    }
}

TEST(SharedFile, AWriteTheFileRefusesNeverThrowsAndStaysQueued) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    const pid_t child = fork();
    if (child == 0) WriteOnAFullDisk(path);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace pa
