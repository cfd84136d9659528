// The program's side of the progress store: what it says on stderr, and how a run ends while
// another program holds the store's lock.
#include "app/Session.h"
#include "engine/storage/PreferenceStore.h"
#include "games/common/Progress.h"
#include "tests/engine/storage/TempDir.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <thread>

namespace pa::app {
namespace {

using namespace std::chrono_literals;

// The run is kept very short, since these tests look at how a store is opened and closed rather
// than at play. The caller's path keeps the run away from the player's real progress.
Options Headless(const std::filesystem::path& prefs) {
    Options o;
    o.headless = true;
    o.game = "sandbox";
    o.seconds = 0.05f;
    o.prefs = prefs.string();
    return o;
}

// Counts line ends, so a result of 1 also means that the message was finished with a newline.
long Lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// Another program holding the store's write lock until it commits.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &m_db), SQLITE_OK);
        // A plain BEGIN would take no lock until the first read or write; EXCLUSIVE takes it at
        // once, so the store is locked as soon as the constructor returns.
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    ~LockHolder() { Release(); }
    // Clearing the handle makes a second call do nothing, so the destructor can follow an explicit
    // release without closing the database twice.
    void Release() {
        if (m_db == nullptr) return;
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
};

TEST(SessionStore, AGarbageStoreMovedAsideIsSaidOnStderrInOneLine) {
    test::TempDir dir;
    const auto path = dir / "prefs.db";
    test::WriteBytes(path, "not a store at all, only some garbage bytes");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunHeadless(Headless(path)), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // checks that the output begins with the message.
    EXPECT_EQ(err.rfind("arcade: preferences '" + path.string() + "' is not a readable store", 0),
              0u)
        << err;
    EXPECT_NE(err.find("moved it to '" + path.string() + ".corrupt-"), std::string::npos) << err;
    EXPECT_EQ(Lines(err), 1) << err;
}

TEST(SessionStore, ProgressWrittenWhileTheStoreIsLockedIsSavedOnceTheLockGoes) {
    test::TempDir dir;
    const auto path = dir / "prefs.db";
    // The temporary store is closed at the end of this statement, which leaves a valid file
    // holding level 3 for the session to open.
    Preferences::OpenFile(path).SetInt(Progress::kLevelKey, 3);
    std::string error;
    int code = 0;
    auto session = Session::Open(Headless(path), error, code);
    ASSERT_TRUE(session) << error;
    auto& store = session->world().Service<PreferenceStore>();

    // The lock is taken after the session has opened, so it is the writes that meet it and not the
    // opening.
    LockHolder holder(path);
    const auto start = std::chrono::steady_clock::now();
    store.SetInt(Progress::kLevelKey, 4);
    store.AddInt(Progress::kCoinsKey, 100, Progress::kCoinsDefault);
    // Both writes have to return while the lock is still held, well before anything releases it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms) << "the frame waited for the lock";
    // A value waiting to be saved is already what the game reads back.
    EXPECT_EQ(store.GetInt(Progress::kLevelKey, Progress::kLevelDefault), 4);
    // The release runs on its own thread because SaveProgress blocks this one. It comes after 100
    // ms, far inside the 5 s that the save may wait.
    std::thread release([&] {
        std::this_thread::sleep_for(100ms);
        holder.Release();
    });
    testing::internal::CaptureStderr();
    EXPECT_TRUE(SaveProgress(session->world(), 5s));
    // The thread uses the holder, so it must have finished before the holder is destroyed.
    release.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The session is closed first and the file opened separately, so the values below come from
    // disk and not from the store's memory.
    session.reset();
    Preferences file = Preferences::OpenFile(path);
    EXPECT_EQ(file.GetInt(Progress::kLevelKey, Progress::kLevelDefault), 4);
    EXPECT_EQ(file.GetInt(Progress::kCoinsKey, Progress::kCoinsDefault), 100);
}

TEST(SessionStore, ARunEndingWhileTheStoreStaysLockedSaysSoAndFails) {
    test::TempDir dir;
    const auto path = dir / "prefs.db";
    Preferences::OpenFile(path).SetInt(Progress::kLevelKey, 3);
    std::string error;
    int code = 0;
    auto session = Session::Open(Headless(path), error, code);
    ASSERT_TRUE(session) << error;
    LockHolder holder(path);
    // One write is left pending, which is the count that the message below must give.
    session->world().Service<PreferenceStore>().SetInt(Progress::kLevelKey, 4);
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SaveProgress(session->world(), 300ms));
    session.reset(); // told already: closing neither waits again nor repeats it
    // The limit covers both the 300 ms save and the closing, so a second long wait on closing
    // would show up here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("arcade: 1 progress write to '" + path.string() + "' was not saved"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("0.3 s"), std::string::npos) << err;
    EXPECT_EQ(Lines(err), 1) << err;
}

TEST(SessionStore, FrameTimesAreWrittenOneAFrame) {
    test::TempDir dir;
    Options o = Headless({});
    o.prefs.clear();
    o.seconds = 0.5f;
    o.frameTimes = (dir / "frames.txt").string();
    ASSERT_EQ(RunHeadless(o), 0);
    std::ifstream in(o.frameTimes);
    int frames = 0;
    // Reading stops at the first thing that is not a number or at the end of the file, so the
    // counter holds the number of times read.
    for (double ms = 0; in >> ms; ++frames)
        EXPECT_GE(ms, 0.0);
    // Half a second at sixty frames a second makes 30 entries.
    EXPECT_EQ(frames, 30);

    // The folder "missing" is not created, so the file cannot be opened and the run has to fail
    // with code 1.
    o.frameTimes = (dir / "missing" / "frames.txt").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunHeadless(o), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write " + o.frameTimes),
              std::string::npos);
}

} // namespace
} // namespace pa::app
