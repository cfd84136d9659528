// The headless program of the browser build: the same command line and runner as `arcade
// --headless` and `arcade validate`, over the assets packed into the module. Runs under node
// (`node arcade-headless.js --headless --game dotbattle --bot --seconds 30 --dump /dev/stdout`)
// and in a page. The page's own program, with the window and the hub, is page/main.cpp.
#include "app/CommandLine.h"
#include "app/Session.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

/// Where the build packs the assets folder in the module's file system.
constexpr const char* kPackedAssets = "/assets";

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = pa::app::ParseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "arcade: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(pa::app::HelpText().c_str(), stdout);
        return 0;
    }
    if (options->assets.empty()) options->assets = kPackedAssets;
    if (options->validate) return pa::app::Validate(*options);
    if (options->headless && options->screenshot.empty()) return pa::app::RunHeadless(*options);
    std::fprintf(stderr, "arcade: this build runs only --headless (without --screenshot) and "
                         "validate\n");
    return 2;
}
