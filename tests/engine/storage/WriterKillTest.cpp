// A process writing progress is killed at random moments; afterwards the store must hold only
// values that were written, and none older than the last write that returned.
#include "engine/storage/WriteBehind.h"
#include "tests/engine/storage/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pa {
namespace {

using test::TempDir;

// Write number i of the endless sequence the child makes: each step writes one key.
enum class Step { Level, SceneName, Coins };
Step StepOf(int i) {
    return static_cast<Step>(i % 3);
}
std::string SceneOf(int i) {
    return "Level" + std::to_string(i);
}

// Sent before the first write, once the store is open.
constexpr int kReady = -1;

// The child: writes steps first, first + 1, ... and reports each one through fd once it returned,
// until it is killed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& path, int first, int fd) {
    try {
        WriteBehind store(
            Preferences::OpenFile(path, [](const std::string&) {}),
            [path](WarningCallback tell) { return Preferences::OpenFile(path, tell); });
        if (write(fd, &kReady, sizeof kReady) != sizeof kReady) _exit(3);
        for (int i = first;; ++i) {
            switch (StepOf(i)) {
            case Step::Level:
                store.SetInt("Level", i);
                break;
            case Step::SceneName:
                store.SetString("SceneName", SceneOf(i));
                break;
            case Step::Coins:
                store.AddInt("Coins", 1, 0);
                break;
            }
            if (write(fd, &i, sizeof i) != sizeof i) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
}

struct Progress {
    int level = 0;
    std::string scene = "none";
    int coins = 0;
};

Progress Read(const std::filesystem::path& path, std::vector<std::string>& warnings) {
    Preferences store = Preferences::OpenFile(
        path, [&warnings](const std::string& line) { warnings.push_back(line); });
    return {store.GetInt("Level", 0), store.GetString("SceneName", "none"),
            store.GetInt("Coins", 0)};
}

TEST(WriterKill, EveryValueAfterAKillWasWrittenAndNoneIsOlderThanTheLastReturnedWrite) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    constexpr int kTrials = 300;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> killAfterUs(0, 15000);

    Progress known; // what the file held after the last trial
    int next = 3;   // the next step number: steps never repeat, so each value names its write
    int trials = 0, writesReturned = 0, landedInFlight = 0, losses = 0;
    while (trials < kTrials && std::chrono::steady_clock::now() < deadline) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(path, next, fds[1]);
        }
        close(fds[1]);
        // Most kills land among the writes; one in five may land while the store opens.
        int step = 0;
        if (trials % 5 != 0) {
            ASSERT_EQ(read(fds[0], &step, sizeof step), static_cast<ssize_t>(sizeof step));
        }
        usleep(static_cast<useconds_t>(killAfterUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << status;
        std::vector<int> returned;
        while (read(fds[0], &step, sizeof step) == sizeof step) {
            if (step != kReady) returned.push_back(step);
        }
        close(fds[0]);
        ++trials;
        writesReturned += static_cast<int>(returned.size());

        // What the file must hold: every returned write, and perhaps the one in flight.
        Progress atLeast = known;
        for (int i : returned) {
            ASSERT_EQ(i, next) << "steps are reported in order";
            switch (StepOf(i)) {
            case Step::Level:
                atLeast.level = i;
                break;
            case Step::SceneName:
                atLeast.scene = SceneOf(i);
                break;
            case Step::Coins:
                ++atLeast.coins;
                break;
            }
            ++next;
        }
        Progress orInFlight = atLeast;
        switch (StepOf(next)) {
        case Step::Level:
            orInFlight.level = next;
            break;
        case Step::SceneName:
            orInFlight.scene = SceneOf(next);
            break;
        case Step::Coins:
            ++orInFlight.coins;
            break;
        }

        std::vector<std::string> warnings;
        const Progress now = Read(path, warnings);
        const bool asReturned =
            now.level == atLeast.level && now.scene == atLeast.scene && now.coins == atLeast.coins;
        const bool withInFlight = now.level == orInFlight.level && now.scene == orInFlight.scene &&
                                  now.coins == orInFlight.coins;
        if (!warnings.empty() || !(asReturned || withInFlight)) {
            ++losses;
            ADD_FAILURE() << "trial " << trials << ": level " << now.level << " (at least "
                          << atLeast.level << "), scene " << now.scene << " (at least "
                          << atLeast.scene << "), coins " << now.coins << " (at least "
                          << atLeast.coins << ")" << (warnings.empty() ? "" : ": " + warnings[0]);
        }
        if (withInFlight && !asReturned) {
            ++landedInFlight;
            ++next; // the killed write made it: the next child starts after it
        }
        known = now;
    }
    std::printf("writer kill: %d trials, %d writes returned, %d in-flight writes landed, %d "
                "losses\n",
                trials, writesReturned, landedInFlight, losses);
    RecordProperty("trials", trials);
    RecordProperty("losses", losses);
    EXPECT_GE(trials, 100) << "too few trials in the time allowed";
    EXPECT_GT(writesReturned, trials) << "the kills came before any writing";
}

} // namespace
} // namespace pa
