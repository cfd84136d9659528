/*
 * Checks a store of int and string values kept in SQLite, from defaults and type rules to sharing
 * between connections, threads and processes. Tests that need a file put it in a temporary folder,
 * write through one Preferences object, let it close at the end of its scope or statement, and
 * open the path again to see what was kept. Warnings records what the store reports, RawConnection
 * plays the other program, and CorruptCopies finds files that were moved aside. One line runs
 * through the failure tests: an unreadable file is moved aside with a warning and replaced, while
 * a foreign, newer or locked one raises an exception and stays as it was.
 */
#include "engine/storage/Preferences.h"

#include "engine/storage/StorageError.h"
#include "tests/engine/storage/TempDir.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <numeric>
#include <optional>
#include <random>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pa {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Collects warning lines so a test can check what was reported and how often.
struct Warnings {
    std::vector<std::string> lines;
    // The callback holds a pointer to this object, so the Warnings must stay in place and outlive
    // the store that was given it. The tests declare it before the store for that reason.
    WarningCallback Callback() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

// Runs SQL on its own raw connection, standing in for another program that shares the file.
class RawConnection {
public:
    // SQLite creates the file if it is missing, which the test with a foreign database relies on.
    // A gtest ASSERT cannot be used in a constructor because it expands to a return, hence the
    // EXPECT.
    explicit RawConnection(const std::filesystem::path& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &m_db), SQLITE_OK);
    }
    // A copy would close the same handle a second time.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    // Closing also rolls back a transaction that is still open and lets go of its locks. SQLite
    // accepts a null handle here.
    ~RawConnection() { sqlite3_close(m_db); }

    void Exec(const std::string& sql) {
        // SQLite sets this only when the statement fails, and the caller then owns the text. It is
        // freed after the message has been printed; sqlite3_free ignores null.
        char* error = nullptr;
        const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error != nullptr ? error : "");
        sqlite3_free(error);
    }

private:
    sqlite3* m_db = nullptr;
};

// Every file in dir whose name starts with prefix, sorted.
std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                     const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    // The order of a directory_iterator is unspecified, so sorting keeps the results the same from
    // run to run.
    std::sort(found.begin(), found.end());
    return found;
}

// The moved-aside copies of a store (not their journals).
std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& store) {
    // For "prefs.db" the prefix is "prefs.db.corrupt-". SQLite's side files carry the same prefix
    // with an ending such as "-wal", so they have to be filtered out before copies are counted.
    auto found = FilesStartingWith(store.parent_path(), store.filename().string() + ".corrupt-");
    std::erase_if(found, [](const std::filesystem::path& p) {
        const std::string name = p.filename().string();
        return name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    });
    return found;
}

TEST(Preferences, MissingKeysReadAsTheirDefaults) {
    TempDir dir;
    // Holds functions that open a store rather than open stores, so that each kind is opened
    // inside the loop and passes through the same checks.
    const std::vector<std::pair<const char*, std::function<Preferences()>>> stores = {
        {"memory", [] { return Preferences::OpenInMemory(); }},
        {"file", [&] { return Preferences::OpenFile(dir / "prefs.db"); }},
    };
    for (const auto& [name, open] : stores) {
        SCOPED_TRACE(name);
        Preferences prefs = open();
        EXPECT_EQ(prefs.GetInt("Level", 1), 1);
        EXPECT_EQ(prefs.GetInt("Coins", 0), 0);
        EXPECT_EQ(prefs.GetInt("Sound", 1), 1);
        EXPECT_EQ(prefs.GetString("SceneName", "Level1"), "Level1");
        // The reads above got their defaults without storing them, so the key must still be
        // missing.
        EXPECT_FALSE(prefs.HasKey("Level"));
        prefs.SetInt("Level", 3);
        EXPECT_TRUE(prefs.HasKey("Level"));
        EXPECT_EQ(prefs.GetInt("Level", 1), 3);
    }
    // Each in-memory store is private.
    Preferences a = Preferences::OpenInMemory();
    Preferences b = Preferences::OpenInMemory();
    a.SetInt("Level", 5);
    EXPECT_FALSE(b.HasKey("Level"));
    EXPECT_TRUE(Preferences::OpenInMemory().Path().empty());
}

TEST(Preferences, ValuesSurviveReopeningTheFile) {
    TempDir dir;
    // Neither folder exists yet, so OpenFile has to create the missing parents as well.
    const auto path = dir / "nested" / "deeper" / "prefs.db";
    const std::vector<std::pair<std::string, int>> ints = {
        {"Level", 7},     {"level", 8}, // keys are case-sensitive
        {"Min", INT_MIN}, {"Max", INT_MAX}, {"Zero", 0}, {"'); DROP TABLE preferences; --", 3},
    };
    // The strings with a NUL inside are built with explicit lengths, 3 + 1 + 3 = 7 and 3. Without
    // them the constructor would stop at the NUL and the test would lose its point.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"SceneName", "Level3"},
        {"Empty", ""},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"Utf8", "Gleis 9\xC2\xBE \xE2\x80\x94 \xE6\x9D\xB1\xE4\xBA\xAC"},
        {"Long", std::string(100000, 'x')},
        {"", "the empty key"},
    };
    {
        // The inner scope closes the store before it is opened again, so the values read below
        // come from the file.
        Preferences first = Preferences::OpenFile(path);
        EXPECT_EQ(first.Path(), path);
        for (const auto& [key, value] : ints)
            first.SetInt(key, value);
        for (const auto& [key, value] : strings)
            first.SetString(key, value);
        // The open store changes owner here. Later writes go through the new object, and the
        // destruction of the emptied one must not disturb them.
        Preferences moved = std::move(first);
        moved.SetInt("Level", 9);
        moved.SetString("SceneName", "Level9");
    }
    Preferences second = Preferences::OpenFile(path);
    for (const auto& [key, value] : ints) {
        // -42 is none of the stored values, so a lost key cannot pass by luck. "Level" was
        // rewritten to 9 after the move, while "level" keeps its 8.
        EXPECT_EQ(second.GetInt(key, -42), key == "Level" ? 9 : value) << key;
    }
    for (const auto& [key, value] : strings) {
        EXPECT_EQ(second.GetString(key, "default"), key == "SceneName" ? "Level9" : value) << key;
    }
    // A default-constructed view has no data pointer; it must still mean the empty key.
    EXPECT_EQ(second.GetString(std::string_view{}, "default"), "the empty key");
    // The value is a view without data too. It has to be stored as an empty string: if it were
    // lost, the next read would give "default".
    second.SetString(std::string_view{}, std::string_view{});
    EXPECT_EQ(second.GetString("", "default"), "");
}

TEST(Preferences, AKeyReadAsTheOtherTypeGivesTheDefault) {
    Preferences prefs = Preferences::OpenInMemory();
    prefs.SetInt("Level", 4);
    prefs.SetString("SceneName", "Level2");
    // A read with the wrong type neither converts nor fails. HasKey ignores the type, and the
    // checks after it show that the stored values were left alone.
    EXPECT_EQ(prefs.GetString("Level", "none"), "none");
    EXPECT_EQ(prefs.GetInt("SceneName", -1), -1);
    EXPECT_TRUE(prefs.HasKey("Level"));
    EXPECT_TRUE(prefs.HasKey("SceneName"));
    EXPECT_EQ(prefs.GetInt("Level", 0), 4);
    EXPECT_EQ(prefs.GetString("SceneName", ""), "Level2");

    // A write replaces the value and its type.
    prefs.SetString("Level", "five");
    EXPECT_EQ(prefs.GetInt("Level", -1), -1);
    EXPECT_EQ(prefs.GetString("Level", ""), "five");
    prefs.SetInt("SceneName", 2);
    EXPECT_EQ(prefs.GetString("SceneName", "none"), "none");
    EXPECT_EQ(prefs.GetInt("SceneName", -1), 2);
}

TEST(Preferences, AddIntReadsTheStoredValueAndClampsAtTheIntRange) {
    struct Case {
        const char* name;
        std::function<void(Preferences&)> before;
        int delta;
        int defaultValue;
        int expected;
        bool warns;
    };
    // Each row prepares the key "K", then adds delta to the stored int, or to the default if there
    // is none. With INT_MAX - 5 stored, adding 100 would pass the limit, so the result stays at
    // INT_MAX and a warning is due. A string under the key counts as no int and is replaced
    // without one.
    const std::vector<Case> cases = {
        {"missing key starts from the default", [](Preferences&) {}, 1, 1, 2, false},
        {"stored value", [](Preferences& p) { p.SetInt("K", 120); }, 20, 0, 140, false},
        {"negative delta", [](Preferences& p) { p.SetInt("K", 5); }, -7, 0, -2, false},
        {"string key starts from the default", [](Preferences& p) { p.SetString("K", "x"); }, 100,
         0, 100, false},
        {"clamped above", [](Preferences& p) { p.SetInt("K", INT_MAX - 5); }, 100, 0, INT_MAX,
         true},
        {"clamped below", [](Preferences& p) { p.SetInt("K", INT_MIN); }, -1, 0, INT_MIN, true},
        {"default plus delta clamped", [](Preferences&) {}, INT_MAX, INT_MAX, INT_MAX, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Warnings warnings;
        Preferences prefs = Preferences::OpenInMemory(warnings.Callback());
        c.before(prefs);
        EXPECT_EQ(prefs.AddInt("K", c.delta, c.defaultValue), c.expected);
        // The returned number must also be the stored one. 12345 is not among the expected
        // results, so a missing value would show.
        EXPECT_EQ(prefs.GetInt("K", 12345), c.expected);
        ASSERT_EQ(warnings.lines.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_NE(warnings.lines[0].find("\"K\""), std::string::npos);
        }
    }
}

TEST(Preferences, TwoStoresOpenOnOneFileSeeEachOthersWrites) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    Preferences a = Preferences::OpenFile(path);
    Preferences b = Preferences::OpenFile(path);
    a.SetInt("Level", 4);
    EXPECT_EQ(b.GetInt("Level", 1), 4);
    b.SetString("SceneName", "Level4");
    EXPECT_EQ(a.GetString("SceneName", "Level1"), "Level4");
    b.SetInt("Level", 5);
    EXPECT_EQ(a.GetInt("Level", 1), 5);

    for (int i = 0; i < 500; ++i) {
        // The two connections take turns on one counter: 1 and 2 in the first round, 999 and 1000
        // in the last. A connection that added to a value it remembered would return a number
        // already used.
        ASSERT_EQ(a.AddInt("Coins", 1, 0), 2 * i + 1);
        ASSERT_EQ(b.AddInt("Coins", 1, 0), 2 * i + 2);
    }
    EXPECT_EQ(a.GetInt("Coins", 0), 1000);
    EXPECT_EQ(b.GetInt("Coins", 0), 1000);
}

TEST(Preferences, ASharedStoreInMemoryLivesWhileOneOfItsConnectionsIsOpen) {
    {
        // Optional, so that this connection can be closed in the middle of the test while the
        // second one stays open.
        std::optional<Preferences> a = Preferences::OpenSharedInMemory("pa-test-shared");
        Preferences other = Preferences::OpenSharedInMemory("pa-test-other");
        a->SetInt("Level", 4);
        EXPECT_EQ(other.GetInt("Level", 1), 1) << "another name is another store";
        Preferences b = Preferences::OpenSharedInMemory("pa-test-shared");
        EXPECT_EQ(b.GetInt("Level", 1), 4);
        a.reset();
        EXPECT_EQ(b.AddInt("Level", 1, 1), 5) << "the store outlives the connection that made it";
        EXPECT_TRUE(b.Path().empty());
    }
    // The scope above closed the last connection to this name, and the contents went with it.
    // Opening it again gives an empty store and so the default 1, not 5.
    EXPECT_EQ(Preferences::OpenSharedInMemory("pa-test-shared").GetInt("Level", 1), 1);
    // In an SQLite URI filename a question mark starts parameters, so a name like the last one
    // could change how the store is opened. Such names are refused.
    for (const char* bad : {"", "a/b", "x?vfs=unix"})
        EXPECT_THROW(Preferences::OpenSharedInMemory(bad), StorageError) << bad;
}

TEST(Preferences, ConcurrentThreadsLoseNoIncrement) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    constexpr int kThreads = 4;
    constexpr int kIncrements = 500;
    // Each thread writes only to its own slot here and in errors. Both vectors have their full
    // size before the first thread starts, so no lock is needed.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::string> errors(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            try {
                start.arrive_and_wait(); // open at once: the store's creation races too
                Preferences prefs = Preferences::OpenFile(path);
                for (int i = 0; i < kIncrements; ++i)
                    seen[t].push_back(prefs.AddInt("Coins", 1, 0));
            } catch (const std::exception& e) {
                // An exception that leaves a thread's function ends the whole program, so its text
                // is kept and checked after the join.
                errors[t] = e.what();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (const auto& error : errors)
        EXPECT_EQ(error, "");

    // Every increment returned a distinct value: together they are exactly 1..N.
    std::vector<int> all;
    for (const auto& values : seen)
        all.insert(all.end(), values.begin(), values.end());
    std::sort(all.begin(), all.end());
    // 4 threads with 500 increments give the numbers 1 to 2000. A lost update would hand out one
    // number twice and leave the sorted list different from this one.
    std::vector<int> expected(kThreads * kIncrements);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(all, expected);
    EXPECT_EQ(Preferences::OpenFile(path).GetInt("Coins", 0), kThreads * kIncrements);
}

TEST(Preferences, TwoProcessesLoseNoIncrement) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    // The temporary store is closed at the end of this statement, before the fork. An SQLite
    // connection must not be carried into a child process, so each side opens its own.
    Preferences::OpenFile(path).SetInt("Coins", 0);
    constexpr int kIncrements = 500;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int status = 0;
        try {
            Preferences prefs = Preferences::OpenFile(path);
            for (int i = 0; i < kIncrements; ++i)
                prefs.AddInt("Coins", 1, 0);
        } catch (...) {
            // A gtest failure recorded in the child would never reach the parent, so the exit
            // status carries the result.
            status = 1;
        }
        // Leaves without running destructors or the rest of the test program, which belong to the
        // parent.
        _exit(status);
    }
    Preferences prefs = Preferences::OpenFile(path);
    int last = 0;
    for (int i = 0; i < kIncrements; ++i) {
        const int now = prefs.AddInt("Coins", 1, 0);
        // The child's increments fall in between, so the numbers may skip but must never repeat or
        // go back.
        EXPECT_GT(now, last);
        last = now;
    }
    int status = 0;
    // The total is final only once the child has ended, so the wait has to come before the last
    // read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(prefs.GetInt("Coins", 0), 2 * kIncrements);
}

TEST(Preferences, AWriteSurvivesTheWriterBeingKilled) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Preferences prefs = Preferences::OpenFile(path);
        prefs.SetInt("Level", 7);
        prefs.SetString("SceneName", "Level7");
        prefs.AddInt("Coins", 120, 0);
        std::raise(SIGKILL); // no destructor runs, nothing is closed
        // Reached only if the signal did not end the process. The parent would then see a normal
        // exit and fail at WIFSIGNALED.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    Preferences prefs = Preferences::OpenFile(path);
    EXPECT_EQ(prefs.GetInt("Level", 1), 7);
    EXPECT_EQ(prefs.GetString("SceneName", "Level1"), "Level7");
    EXPECT_EQ(prefs.GetInt("Coins", 0), 120);
}

TEST(Preferences, AnUnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"random bytes",
         [](const std::filesystem::path& path) {
             // A fixed seed gives the same bytes on each run.
             std::mt19937 random(7);
             std::string bytes(4096, '\0');
             for (char& c : bytes)
                 c = static_cast<char>(random());
             WriteBytes(path, bytes);
         }},
        {"a short text file",
         [](const std::filesystem::path& path) { WriteBytes(path, "Level=3\n"); }},
        {"a truncated store",
         [](const std::filesystem::path& path) {
             {
                 // The inner scope closes the store before its bytes are read, so the file is
                 // complete when it gets cut.
                 Preferences prefs = Preferences::OpenFile(path);
                 for (int i = 0; i < 200; ++i) {
                     // 200 values of 1000 characters make about 200 KB, enough to spread over many
                     // database pages. Half the file then still starts with a valid header but
                     // lacks pages.
                     prefs.SetString("key" + std::to_string(i), std::string(1000, 'a' + i % 26));
                 }
             }
             const std::string whole = ReadBytes(path);
             ASSERT_GT(whole.size(), 100000u);
             WriteBytes(path, std::string_view(whole).substr(0, whole.size() / 2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir / "prefs.db";
        c.make(path);
        // An ASSERT inside make only returns from that lambda, so the failure has to be picked up
        // here to stop the test.
        ASSERT_FALSE(HasFatalFailure());
        const std::string bytes = ReadBytes(path);

        Warnings warnings;
        {
            Preferences prefs = Preferences::OpenFile(path, warnings.Callback());
            EXPECT_EQ(prefs.GetInt("Level", 1), 1);
            // "key0" was in the truncated store. Nothing is salvaged from a damaged file; the new
            // store starts empty.
            EXPECT_FALSE(prefs.HasKey("key0"));
            prefs.SetInt("Level", 2);
            EXPECT_EQ(prefs.AddInt("Coins", 20, 0), 20);
        }

        const auto copies = CorruptCopies(path);
        ASSERT_EQ(copies.size(), 1u);
        // The copy must match byte for byte what was there before opening, so the old data can
        // still be examined.
        EXPECT_EQ(ReadBytes(copies[0]), bytes);
        ASSERT_EQ(warnings.lines.size(), 1u);
        // The one warning has to name both the original path and the place the file went to, each
        // in quotes.
        EXPECT_NE(warnings.lines[0].find("'" + path.string() + "'"), std::string::npos)
            << warnings.lines[0];
        EXPECT_NE(warnings.lines[0].find("'" + copies[0].string() + "'"), std::string::npos)
            << warnings.lines[0];

        // The fresh store is a sound one: it reopens without a warning and kept its writes.
        Preferences again = Preferences::OpenFile(path, warnings.Callback());
        EXPECT_EQ(warnings.lines.size(), 1u);
        EXPECT_EQ(again.GetInt("Level", 1), 2);
        EXPECT_EQ(again.GetInt("Coins", 0), 20);
    }
}

TEST(Preferences, AnotherProgramsDatabaseOrANewerStoreIsLeftUntouched) {
    struct Case {
        const char* name;
        const char* reason;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"another program's database", "an SQLite database of another program",
         [](const std::filesystem::path& path) {
             // No Preferences object ever touched this file. It is a valid database with a table
             // of its own, so being readable is not enough for it to be accepted.
             RawConnection other(path);
             other.Exec("CREATE TABLE scores (name TEXT, points INTEGER)");
             other.Exec("INSERT INTO scores VALUES ('ann', 12)");
         }},
        {"a newer schema version", "a store of a newer version (schema 2, this program reads 1)",
         [](const std::filesystem::path& path) {
             Preferences::OpenFile(path).SetInt("Level", 3);
             // user_version is a number that SQLite keeps in the file for the application's own
             // use; the store reads its schema version from it. The temporary connection closes at
             // the end of the statement.
             RawConnection(path).Exec("PRAGMA user_version = 2");
         }},
        {"an extra column", "other columns",
         [](const std::filesystem::path& path) {
             Preferences::OpenFile(path).SetInt("Level", 3);
             RawConnection(path).Exec("ALTER TABLE preferences ADD COLUMN changed INTEGER");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir / "prefs.db";
        c.make(path);
        ASSERT_FALSE(HasFatalFailure());
        // Taken after the raw connection has closed, so a later difference could only come from
        // the attempt to open.
        const std::string bytes = ReadBytes(path);
        Warnings warnings;
        try {
            Preferences::OpenFile(path, warnings.Callback());
            ADD_FAILURE() << "opened";
        } catch (const StorageError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("'" + path.string() + "'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_NE(message.find("left untouched"), std::string::npos) << message;
        }
        EXPECT_TRUE(CorruptCopies(path).empty());
        // Refusing the file is not enough: the attempt itself must not have written a byte.
        EXPECT_EQ(ReadBytes(path), bytes);
        EXPECT_TRUE(warnings.lines.empty());
    }
}

TEST(Preferences, MovingAsideKeepsEveryCopyAndItsJournal) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    // SQLite finds a write-ahead log by this name next to the database. Left behind, it would sit
    // beside the fresh store, so it has to move together with its file.
    const auto wal = dir / "prefs.db-wal";
    WriteBytes(path, std::string(3000, '\x5a'));
    WriteBytes(wal, "journal that belongs to the bad file");
    Warnings warnings;
    Preferences::OpenFile(path, warnings.Callback()).SetInt("Level", 2);

    // A second bad file in the same second must not overwrite the first copy.
    WriteBytes(path, "second bad file");
    Preferences::OpenFile(path, warnings.Callback()).SetInt("Level", 3);

    EXPECT_EQ(warnings.lines.size(), 2u);
    const auto copies = CorruptCopies(path);
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(copies[0]), ReadBytes(copies[1])};
    // The order of the two copies by name is not part of the promise, so only their contents are
    // compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(3000, '\x5a'), "second bad file"}));
    // CorruptCopies leaves out side files, so the moved log has to be looked for in the unfiltered
    // list.
    const auto walCopies = FilesStartingWith(dir.Path(), "prefs.db.corrupt-");
    const auto movedWal = std::find_if(walCopies.begin(), walCopies.end(), [](const auto& p) {
        return p.filename().string().ends_with("-wal") &&
               ReadBytes(p) == "journal that belongs to the bad file";
    });
    EXPECT_NE(movedWal, walCopies.end());
    // The second bad file overwrote the store that held 2, so 3 can only come from the latest
    // fresh one.
    EXPECT_EQ(Preferences::OpenFile(path).GetInt("Level", 1), 3);
}

TEST(Preferences, APathThatCannotBeOpenedThrowsNamingIt) {
    struct Case {
        const char* name;
        std::function<std::filesystem::path(const TempDir&)> make;
    };
    const std::vector<Case> cases = {
        {"a folder",
         [](const TempDir& dir) {
             std::filesystem::create_directory(dir / "prefs.db");
             return dir / "prefs.db";
         }},
        {"below a regular file",
         [](const TempDir& dir) {
             WriteBytes(dir / "file", "x");
             // The parent is a regular file, so the missing folder can neither be found nor
             // created.
             return dir / "file" / "prefs.db";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = c.make(dir);
        Warnings warnings;
        try {
            Preferences::OpenFile(path, warnings.Callback());
            ADD_FAILURE() << "no StorageError";
        } catch (const StorageError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
        EXPECT_TRUE(warnings.lines.empty());
        // A path that cannot be opened is not a damaged store: the folder must stay where it is,
        // with no copy made.
        EXPECT_TRUE(CorruptCopies(dir / "prefs.db").empty());
    }
    // SQLite itself would take an empty name as a request for a temporary database that vanishes
    // on closing, so the store has to refuse it.
    EXPECT_THROW(Preferences::OpenFile(""), StorageError);
}

TEST(Preferences, AStoreLockedByAnotherProgramIsNotTakenForCorrupt) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    Preferences::OpenFile(path).SetInt("Level", 6);
    {
        RawConnection holder(path);
        // In write-ahead mode BEGIN EXCLUSIVE alone still lets readers in. With this locking mode
        // the connection shuts them out too, and it keeps its lock until it closes at the end of
        // the block, not just until COMMIT.
        holder.Exec("PRAGMA locking_mode = EXCLUSIVE");
        holder.Exec("BEGIN EXCLUSIVE");
        Warnings warnings;
        try {
            Preferences::OpenFile(path, warnings.Callback());
            ADD_FAILURE() << "no StorageError";
        } catch (const StorageError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
        EXPECT_TRUE(warnings.lines.empty());
        holder.Exec("COMMIT");
    }
    EXPECT_TRUE(CorruptCopies(path).empty());
    // The old value is still there, so the locked file was neither replaced nor emptied.
    EXPECT_EQ(Preferences::OpenFile(path).GetInt("Level", 1), 6);
}

TEST(Preferences, AWriteBlockedByAnotherWriterThrowsAndStoresNothing) {
    struct Case {
        const char* name;
        std::function<void(Preferences&)> write;
        const char* operation;
    };
    const std::vector<Case> cases = {
        {"SetInt", [](Preferences& p) { p.SetInt("Level", 8); }, "SetInt(\"Level\")"},
        {"AddInt", [](Preferences& p) { p.AddInt("Level", 1, 1); }, "AddInt(\"Level\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir / "prefs.db";
        Preferences prefs = Preferences::OpenFile(path);
        prefs.SetWaits(std::chrono::seconds(5), std::chrono::milliseconds(100));
        prefs.SetInt("Level", 6);
        {
            RawConnection holder(path);
            // Takes the write lock at once without changing anything, so the write below is
            // blocked from its first step.
            holder.Exec("BEGIN IMMEDIATE");
            try {
                c.write(prefs);
                ADD_FAILURE() << "no StorageBusy";
            } catch (const StorageBusy& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find(path.string()), std::string::npos) << message;
                EXPECT_NE(message.find(c.operation), std::string::npos) << message;
            }
            // Still the value from before: a blocked AddInt that had gone through would show 7, a
            // SetInt 8.
            EXPECT_EQ(prefs.GetInt("Level", 1), 6); // readers are not blocked by the writer
            holder.Exec("ROLLBACK");
        }
        c.write(prefs); // the store works again once the other writer is done
        // SetInt now gives 8 and AddInt 6 + 1 = 7, so a check against 6 fits both rows.
        EXPECT_NE(prefs.GetInt("Level", 1), 6);
    }
}

TEST(Preferences, DefaultPathFollowsTheXdgDataFolder) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::optional<std::string> expected; // none: throws
    };
    // An empty or relative XDG_DATA_HOME counts as unset and the path falls back to HOME. HOME is
    // needed only for that fallback, so the row without it still succeeds, while the last two rows
    // leave nothing to build a path from.
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/ann", "/data/xdg/pocket-arcade/preferences.db"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/pocket-arcade/preferences.db"},
        {"", "/home/ann", "/home/ann/.local/share/pocket-arcade/preferences.db"},
        {"relative/dir", "/home/ann", "/home/ann/.local/share/pocket-arcade/preferences.db"},
        {"/data/xdg", std::nullopt, "/data/xdg/pocket-arcade/preferences.db"},
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "", std::nullopt},
    };
    // Copies the text, because the pointer from getenv may turn invalid once the variable is
    // changed. An unset variable stays distinct from an empty one, so it can be restored exactly.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto put = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            // The 1 tells setenv to replace an existing value; with 0 the first value would stick.
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    };
    const auto savedXdg = saved("XDG_DATA_HOME");
    const auto savedHome = saved("HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)") + " / " + c.home.value_or("(unset)"));
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        if (c.expected) {
            EXPECT_EQ(Preferences::DefaultPath(), std::filesystem::path(*c.expected));
        } else {
            EXPECT_THROW(Preferences::DefaultPath(), StorageError);
        }
    }
    // The environment belongs to the whole process, so later tests would see the last row's values
    // if these were not put back.
    put("XDG_DATA_HOME", savedXdg);
    put("HOME", savedHome);
}

} // namespace
} // namespace pa
