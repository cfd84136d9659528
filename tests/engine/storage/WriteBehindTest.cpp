/*
 * Checks that a store takes writes without waiting while another SQLite connection holds the
 * file's write lock, and that the file later ends up with the right values. Most tests open a
 * store with OpenStore, lock the same file through a Holder, write, let go of the lock, and then
 * compare the store's answers with those of a plain Preferences. The lock has to come before the
 * writes, since on a free file they land at once and nothing is queued. Pending counts the writes
 * still waiting, and Flush waits for them up to a time limit.
 */
#include "engine/storage/WriteBehind.h"

#include "engine/storage/StorageError.h"
#include "tests/engine/storage/TempDir.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

namespace pa {
namespace {

using namespace std::chrono_literals;
using test::TempDir;
using Clock = std::chrono::steady_clock;

// Another program's connection to the store file, able to hold its write lock.
class Holder {
public:
    explicit Holder(const std::filesystem::path& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &m_db), SQLITE_OK);
        // Without this wait a statement that meets the store's own write would fail at once with a
        // busy error, and Exec would report it.
        sqlite3_busy_timeout(m_db, 5000); // takes its turn at the lock like any program
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    // Closing rolls back a transaction still open. Holders are declared after the store, so a test
    // that leaves early frees the lock before the store is destroyed.
    ~Holder() { sqlite3_close(m_db); }

    void Exec(const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error != nullptr ? error : "");
        sqlite3_free(error);
    }

private:
    sqlite3* m_db = nullptr;
};

// The store gets an open Preferences plus a function that can open another on the same file. That
// function holds its own copy of path, as it may run after this call returns. A warnings vector is
// held by pointer and must outlive the store.
std::unique_ptr<WriteBehind> OpenStore(const std::filesystem::path& path,
                                       std::vector<std::string>* warnings = nullptr) {
    WarningCallback tell;
    if (warnings != nullptr)
        tell = [warnings](const std::string& line) { warnings->push_back(line); };
    return std::make_unique<WriteBehind>(
        Preferences::OpenFile(path, tell),
        [path](WarningCallback onWarning) { return Preferences::OpenFile(path, onWarning); }, tell);
}

double MillisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TEST(WriteBehind, WritesWhileAnotherProgramHoldsTheLockNeitherWaitNorGetLost) {
    // IMMEDIATE takes the write lock at once but lets readers continue; EXCLUSIVE also keeps
    // readers out, except in WAL mode. A plain BEGIN would lock nothing yet.
    for (const char* begin : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
        SCOPED_TRACE(begin);
        TempDir dir;
        const auto path = dir / "prefs.db";
        auto store = OpenStore(path);
        store->SetInt("Level", 3);
        store->SetInt("Coins", 40);
        EXPECT_EQ(store->Pending(), 0u) << "a free file is written at once";

        Holder holder(path);
        holder.Exec(begin);
        // The other program adds coins of its own inside its transaction.
        holder.Exec("UPDATE preferences SET value = value + 7 WHERE key = 'Coins'");
        const auto start = Clock::now();
        store->SetInt("Level", 4);
        store->SetString("SceneName", "Level4");
        // 40 from the file plus 100; the other program's 7 is not committed, so it can't be seen
        // here.
        EXPECT_EQ(store->AddInt("Coins", 100, 0), 140) << "as far as this store knows";
        store->SetInt("Level", 5);
        EXPECT_LT(MillisSince(start), 200.0) << "four writes stalled the frame";
        // Both writes to Level count, so this is a number of writes, not of keys.
        EXPECT_EQ(store->Pending(), 4u);
        EXPECT_EQ(store->GetInt("Level", 1), 5);
        EXPECT_EQ(store->GetString("SceneName", "Level1"), "Level4");
        EXPECT_EQ(store->GetInt("Coins", 0), 140);
        EXPECT_EQ(store->prefs().GetInt("Level", 1), 3) << "nothing reached the file yet";

        std::this_thread::sleep_for(50ms); // the writer keeps trying meanwhile
        EXPECT_EQ(store->Pending(), 4u);
        holder.Exec("COMMIT");
        EXPECT_EQ(store->Flush(5s), 0u);
        EXPECT_EQ(store->Pending(), 0u);

        // Closes the store first, so the values below come from the file and not from anything the
        // store remembers.
        store.reset();
        Preferences file = Preferences::OpenFile(path);
        EXPECT_EQ(file.GetInt("Level", 1), 5);
        EXPECT_EQ(file.GetString("SceneName", "Level1"), "Level4");
        // 40 + 7 + 100. Writing back the 140 read earlier would have wiped out the other program's
        // 7.
        EXPECT_EQ(file.GetInt("Coins", 0), 147) << "the queued increment builds on the other's";
    }
}

TEST(WriteBehind, QueuedWritesFoldAsTheFileWouldHoldThem) {
    struct Case {
        const char* name;
        std::function<void(WriteBehind&)> writes; // made while the file is locked
        std::optional<int> number;                // GetInt("Key", -1), nullopt: -1
        std::string text;                         // GetString("Key", "none")
    };
    // Key starts out missing unless the setup below sets it. A missing or string value makes
    // AddInt start from its default: 10 + 5 = 15 and 1 + 2 = 3. In the clamping case 100 +
    // 2147483000 + 1000 passes the largest int and stops at 2147483647.
    const std::vector<Case> cases = {
        {"an increment of a missing key starts at its default",
         [](WriteBehind& s) { s.AddInt("Key", 5, 10); }, 15, "none"},
        {"an increment of a string starts at its default",
         [](WriteBehind& s) {
             s.SetString("Key", "x");
             s.AddInt("Key", 2, 1);
         },
         3, "none"},
        {"a string replaces an integer", [](WriteBehind& s) { s.SetString("Key", "y"); },
         std::nullopt, "y"},
        {"increments build on the file's value and clamp",
         [](WriteBehind& s) {
             s.AddInt("Key", 2147483000, 0);
             s.AddInt("Key", 1000, 0);
         },
         2147483647, "none"},
        {"a set after increments wins",
         [](WriteBehind& s) {
             s.AddInt("Key", 3, 0);
             s.SetInt("Key", -4);
             s.AddInt("Key", 1, 0);
         },
         -3, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir / "prefs.db";
        std::vector<std::string> warnings;
        auto store = OpenStore(path, &warnings);
        store->SetInt("Other", 1);
        // The setup is picked by this phrase in the case's name, so renaming that case changes
        // what it tests.
        if (std::string(c.name).find("file's value") != std::string::npos)
            store->SetInt("Key", 100);
        Holder holder(path);
        holder.Exec("BEGIN IMMEDIATE");
        c.writes(*store);
        // Stops here if nothing was queued, because the reads below would then only test the file.
        ASSERT_GT(store->Pending(), 0u);
        EXPECT_TRUE(store->HasKey("Key"));
        EXPECT_EQ(store->GetInt("Key", -1), c.number.value_or(-1));
        EXPECT_EQ(store->GetString("Key", "none"), c.text);
        EXPECT_EQ(store->GetInt("Other", 0), 1) << "a key nothing queued reads the file";
        holder.Exec("ROLLBACK");
        ASSERT_EQ(store->Flush(5s), 0u);
        // What the file holds now is what the store read while the writes were queued.
        EXPECT_EQ(store->prefs().GetInt("Key", -1), c.number.value_or(-1));
        EXPECT_EQ(store->prefs().GetString("Key", "none"), c.text);
    }
}

TEST(WriteBehind, AFlushThatRunsOutOfTimeSaysHowManyWaitAndClosingDoesNotWaitAgain) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    auto store = OpenStore(path);
    Holder holder(path);
    holder.Exec("BEGIN IMMEDIATE");
    store->SetInt("Level", 9);
    store->AddInt("Coins", 20, 0);
    auto start = Clock::now();
    EXPECT_EQ(store->Flush(150ms), 2u);
    // Slightly under the 150 ms asked for, to leave room for timer rounding.
    EXPECT_GE(MillisSince(start), 140.0);
    EXPECT_NE(store->WhyPending().find("lock"), std::string::npos) << store->WhyPending();
    start = Clock::now();
    testing::internal::CaptureStderr();
    // The lock is still held here, so closing has to give up on the two writes, quickly and
    // without printing anything.
    store.reset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the caller was told already";
    EXPECT_LT(MillisSince(start), 1000.0);
    holder.Exec("ROLLBACK");
    EXPECT_EQ(Preferences::OpenFile(path).GetInt("Level", 1), 1) << "the lost write is not saved";
}

TEST(WriteBehind, ClosingWithWritesQueuedSavesThemOnceTheLockGoes) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    auto store = OpenStore(path);
    std::optional<Holder> holder(std::in_place, path);
    holder->Exec("BEGIN IMMEDIATE");
    store->SetInt("Level", 6);
    // The delay lets the close below begin while the lock is still held.
    std::thread release([&] {
        std::this_thread::sleep_for(100ms);
        holder->Exec("COMMIT");
    });
    store.reset(); // waits, bounded, for the lock
    release.join();
    EXPECT_EQ(Preferences::OpenFile(path).GetInt("Level", 1), 6);
}

TEST(WriteBehind, TwoStoresAddingCoinsUnderAnIntermittentLockLoseNoIncrement) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    // This temporary store is gone by the end of the statement, so both threads start from a saved
    // 0.
    OpenStore(path)->SetInt("Coins", 0);
    constexpr int kAdds = 300;
    std::atomic<bool> done{false};
    std::thread locker([&] {
        Holder holder(path);
        while (!done) {
            holder.Exec("BEGIN IMMEDIATE");
            std::this_thread::sleep_for(3ms);
            holder.Exec("COMMIT");
            std::this_thread::sleep_for(1ms);
        }
    });
    // One slot per thread, sized before they start, so the threads share no element and need no
    // lock.
    std::vector<std::size_t> queuedSeen(2, 0);
    std::vector<std::thread> worlds;
    for (int w = 0; w < 2; ++w) {
        worlds.emplace_back([&, w] {
            auto store = OpenStore(path);
            for (int i = 0; i < kAdds; ++i) {
                store->AddInt("Coins", 1, 0);
                queuedSeen[w] = std::max(queuedSeen[w], store->Pending());
            }
            EXPECT_EQ(store->Flush(10s), 0u);
        });
    }
    for (auto& world : worlds)
        world.join();
    // Set only after both stores have finished, so the lock keeps coming and going during all
    // their writes and flushes.
    done = true;
    locker.join();
    // Guards against a pass in which no write ever met the lock.
    EXPECT_GT(queuedSeen[0] + queuedSeen[1], 0u) << "the lock never made a write wait";
    EXPECT_EQ(Preferences::OpenFile(path).GetInt("Coins", 0), 2 * kAdds);
}

// No function for opening a second connection is given, and a flush with no time at all still
// succeeds because nothing is queued.
TEST(WriteBehind, APrivateStoreInMemoryWritesAtOnce) {
    WriteBehind store(Preferences::OpenInMemory(), nullptr);
    EXPECT_EQ(store.AddInt("Coins", 20, 0), 20);
    store.SetString("SceneName", "Level2");
    EXPECT_EQ(store.Pending(), 0u);
    EXPECT_EQ(store.prefs().GetInt("Coins", 0), 20);
    EXPECT_EQ(store.Flush(0ms), 0u);
}

} // namespace
} // namespace pa
