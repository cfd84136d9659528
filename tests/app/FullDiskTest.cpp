// A store that cannot take another write (a full disk) while a tower conquest level is won: the
// level's flow goes on to its result panel, and the run ends with one line on stderr that says
// the progress was not saved, and a failure.
#include "app/CommandLine.h"
#include "app/GameModules.h"
#include "app/Session.h"
#include "engine/core/World.h"
#include "games/common/Bot.h"
#include "games/towers/UiController.h"
#include "tests/support/TestFolder.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pa {
namespace {

enum Outcome { kSaved = 0, kNoSession = 10, kNoLimit, kNoPanel, kNotTold, kThrew };

// The child: opens the level on the store, lets no file grow any more, and plays with the bot
// until the win panel shows.
[[noreturn]] void PlayOnAFullDisk(const std::string& store, const std::string& stderrFile) {
    const int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, STDERR_FILENO);
    try {
        std::string error;
        auto options = app::ParseCommandLine({"--headless", "--seconds", "90", "--game", "towers",
                                              "--scene", "Level1", "--prefs", store},
                                             error);
        int code = 0;
        auto session = options ? app::Session::Open(*options, error, code) : nullptr;
        if (!session) {
            std::fprintf(stderr, "%s\n", error.c_str());
            _exit(kNoSession);
        }
        World& w = session->world();
        auto bot = app::MakeBot("towers");
        std::signal(SIGXFSZ, SIG_IGN); // a refused growth is an error, not the end
        struct stat wal {};
        if (::stat((store + "-wal").c_str(), &wal) != 0) _exit(kNoLimit);
        const rlimit limit{static_cast<rlim_t>(wal.st_size), static_cast<rlim_t>(RLIM_INFINITY)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(kNoLimit);
        bool shown = false;
        for (int frame = 0; frame < 60 * 90 && !shown; ++frame) {
            bot->BeforeFrame(w);
            w.Step(1.0f / 60.0f);
            const UiController* ui = w.FindFirst<UiController>();
            shown = ui && ui->winPanel() && ui->winPanel()->activeInHierarchy();
        }
        if (!shown) _exit(kNoPanel);
        if (app::SaveProgress(w, std::chrono::milliseconds(300))) _exit(kSaved);
        _exit(kNotTold);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "threw: %s\n", e.what());
        _exit(kThrew);
    }
}

TEST(FullDisk, AWonLevelReachesItsPanelAndTheRunEndsWithOneLineAndAFailure) {
    test::TestFolder folder;
    const std::string store = folder.File("prefs.db");
    const std::string errors = folder.File("stderr.txt");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) PlayOnAFullDisk(store, errors);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(WEXITSTATUS(status), kNotTold) << text.str();
    int lines = 0;
    for (const char c : text.str())
        lines += c == '\n';
    EXPECT_EQ(lines, 1) << text.str();
    EXPECT_NE(text.str().find("not saved"), std::string::npos) << text.str();
}

} // namespace
} // namespace pa
