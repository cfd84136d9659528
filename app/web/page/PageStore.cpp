/*
 * Connects the page's JavaScript with the C++ merge. InstallStoreMerge stores the key list and
 * then publishes a JavaScript function, which copies its three paths into the module's memory and
 * calls the exported C function. That one opens the stores and runs MergeStore over the stored
 * keys.
 */
#include "app/web/page/PageStore.h"

#include "app/web/page/StoreMerge.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/StorageError.h"

#include <cstdio>
#include <emscripten.h>
#include <filesystem>
#include <optional>

namespace {

// The exported function takes only paths, so the keys reach it through this list. It is empty
// until InstallStoreMerge runs, and a merge would then touch nothing.
std::vector<std::string>& Keys() {
    static std::vector<std::string> keys;
    return keys;
}

void Warn(const std::string& text) {
    std::fprintf(stderr, "arcade: %s\n", text.c_str());
}

EM_JS(void, InstallMergeFunction, (), {
    Module['paMergeStore'] = function(base, local, shared) {
        var paths = [ base, local, shared ].map(function(p) { return allocateUTF8(p); });
        try {
            // The copied paths are freed in the finally block, so they are released even when the
            // call throws.
            return Module['_pa_page_merge_store'](paths[0], paths[1], paths[2]);
        } finally {
            paths.forEach(function(p) { _free(p); });
        }
    };
});

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int pa_page_merge_store(const char* base, const char* local,
                                                        const char* shared) {
    try {
        std::optional<pa::Preferences> baseStore;
        // A missing base file is a normal case: the merge then gets a null base and treats each
        // key this tab holds as changed.
        if (std::filesystem::exists(base)) baseStore.emplace(pa::Preferences::OpenFile(base, Warn));
        pa::Preferences localStore = pa::Preferences::OpenFile(local, Warn);
        pa::Preferences sharedStore = pa::Preferences::OpenFile(shared, Warn);
        const auto count =
            pa::app::MergeStore(Keys(), baseStore ? &*baseStore : nullptr, localStore, sharedStore);
        return count.written;
    } catch (const pa::StorageError& e) {
        Warn(std::string("the progress of the tabs cannot be merged: ") + e.what());
        return -1;
    }
}

namespace pa::app {

void InstallStoreMerge(const std::vector<std::string>& buildIds) {
    Keys() = ProgressKeys(buildIds);
    InstallMergeFunction();
}

} // namespace pa::app
