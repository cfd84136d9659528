// The program of the page (arcade.html): the hub, or the game the query names, in the canvas, on
// the browser platform. The query stands in for the command line (PageQuery.h); the assets are
// packed beside the module and the player's store is kept in IndexedDB (loaded before main).
#include "app/CommandLine.h"
#include "app/WindowedProgram.h"
#include "app/web/page/PagePause.h"
#include "app/web/page/PageQuery.h"
#include "app/web/page/PageReport.h"
#include "app/web/page/PageStore.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildList.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/storage/Preferences.h"

#include <cstdio>
#include <emscripten.h>
#include <memory>
#include <string>

namespace {

/// Where the build packs the assets folder in the module's file system.
constexpr const char* kPackedAssets = "/assets";

// A line of JavaScript's value, as text.
std::string PageText(const char* expression) {
    return emscripten_run_script_string(expression);
}

} // namespace

int main() {
    std::vector<std::string> ignored;
    const auto args = pa::app::ArgumentsOfQuery(PageText("location.search"), ignored);
    for (const auto& key : ignored)
        std::fprintf(stderr, "arcade: the page has no option \"%s\"\n", key.c_str());
    std::string error;
    auto options = pa::app::ParseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "arcade: %s; opening the hub\n", error.c_str());
        options = pa::app::ParseCommandLine({}, error);
    }
    options->assets = kPackedAssets;
    // The game's diagnostics go to the console, where a page's belong.
    options->log = "-";
    const std::string saved = PageText("Module['paStoreDirectory']") + "/preferences.db";
    if (pa::Preferences::DefaultPath().string() != saved)
        std::fprintf(stderr, "arcade: the store %s is not the saved one, %s\n",
                     pa::Preferences::DefaultPath().string().c_str(), saved.c_str());
    {
        pa::World world(0);
        auto& assets = world.Service<pa::AssetDatabase>();
        assets.SetRoot(kPackedAssets);
        pa::app::InstallStoreMerge(pa::BuildList::Available(assets));
    }
    static const auto platform = pa::CreatePlatform();
    auto report = std::make_shared<pa::app::PageReport>(options->bot);
    return pa::app::RunWindowed(*options, *platform,
                                [report, pausing = false](pa::app::WindowedLoop& loop) mutable {
                                    if (!pausing) pa::app::PauseWhenHidden(loop);
                                    pausing = true;
                                    report->AfterFrame(loop);
                                });
}
