#include "app/BuildOptions.h"

namespace pa::app {

Options OptionsForBuild(const Options& base, const std::string& build, bool first) {
    Options o = base;
    o.game = build;
    if (o.prefs == ":memory:") o.memoryStore = kWindowMemoryStore;
    if (!first) {
        // Scene, script and recording belong to the build the program was started with.
        o.scene.clear();
        o.input.clear();
        o.record.clear();
        o.appendLog = true;
    }
    return o;
}

} // namespace pa::app
