/*
 * Turns the command line into options and hands them to one runner, whose return value becomes the
 * exit code. Arguments that fail to parse print their message to stderr and exit with 2.
 */
#include "app/CommandLine.h"
#include "app/Session.h"
#include "app/WindowedProgram.h"
#include "app/editor/EditorProgram.h"
#include "engine/platform/Platform.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = pa::app::ParseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "arcade: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(pa::app::HelpText().c_str(), stdout);
        return 0;
    }
    if (options->validate) return pa::app::Validate(*options);
    if (options->edit && options->headless) return pa::app::RunEditHeadless(*options);
    // The modes handled above run without a platform. Order decides between combined options: a
    // screenshot path beats headless.
    const auto platform = pa::CreatePlatform();
    if (options->edit) return pa::app::RunEditor(*options, *platform);
    if (!options->screenshot.empty()) return pa::app::RunScreenshot(*options, *platform);
    if (options->headless) return pa::app::RunHeadless(*options);
    return pa::app::RunWindowed(*options, *platform);
}
