#include "app/CommandLine.h"
#include "app/Session.h"
#include "app/WindowedProgram.h"
#include "app/editor/EditorProgram.h"
#include "engine/platform/Platform.h"

#include <cstdio>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer, the leaks of system libraries that keep allocations for the life of
// the process (the GL driver, the X11 session bus SDL opens) are theirs, not ours: a windowed or
// editor run would otherwise end in a leak report and exit 1. tests/lsan.supp says the same for
// the test programs.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libdbus-1.so\n";
}
#endif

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
