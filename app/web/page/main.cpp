// The program of the page (arcade.html): the hub, or the game the query names, in the canvas, on
// the browser platform. The query stands in for the command line (PageQuery.h); the assets are
// packed beside the module and the player's store is kept in IndexedDB (loaded before main).
#include "app/CommandLine.h"
#include "app/WindowedProgram.h"
#include "app/web/page/PageQuery.h"
#include "app/web/page/PageReport.h"
#include "engine/platform/Platform.h"
#include "engine/storage/Preferences.h"

#include <cstdio>
#include <emscripten.h>
#include <memory>
#include <string>

namespace {

/// Where the build packs the assets folder in the module's file system.
constexpr const char* kPackedAssets = "/assets";

std::string PageQueryText() {
    char* text = static_cast<char*>(EM_ASM_PTR({ return stringToNewUTF8(location.search); }));
    std::string query(text);
    std::free(text);
    return query;
}

std::string StoreDirectory() {
    char* text =
        static_cast<char*>(EM_ASM_PTR({ return stringToNewUTF8(Module['paStoreDirectory']); }));
    std::string dir(text);
    std::free(text);
    return dir;
}

} // namespace

int main() {
    std::vector<std::string> ignored;
    const auto args = pa::app::ArgumentsOfQuery(PageQueryText(), ignored);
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
    if (pa::Preferences::DefaultPath().parent_path().string() != StoreDirectory())
        std::fprintf(stderr, "arcade: the store %s is outside the saved folder %s\n",
                     pa::Preferences::DefaultPath().string().c_str(), StoreDirectory().c_str());
    static const auto platform = pa::CreatePlatform();
    auto report = std::make_shared<pa::app::PageReport>(options->bot);
    return pa::app::RunWindowed(
        *options, *platform, [report](pa::app::WindowedLoop& loop) { report->AfterFrame(loop); });
}
