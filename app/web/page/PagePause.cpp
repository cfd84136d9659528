/*
 * Registers for the browser's visibility event and, when the page becomes hidden, pauses every
 * PauseMenu in the loop's world that is not paused yet. The world is looked up at each event, so a
 * build opened later is covered too. The browser keeps only a raw pointer to the loop, which must
 * therefore outlive the registration.
 */
#include "app/web/page/PagePause.h"

#include "app/WindowedProgram.h"
#include "engine/core/World.h"
#include "games/shell/PauseMenu.h"

#include <cstdio>
#include <emscripten/html5.h>

namespace pa::app {

namespace {

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    if (!event->hidden) return EM_FALSE;
    auto& loop = *static_cast<WindowedLoop*>(data);
    for (PauseMenu* menu : loop.world().FindAll<PauseMenu>()) {
        if (menu->isPaused()) continue;
        menu->Pause();
        std::printf("arcade: %s paused, the page is hidden\n", loop.build().c_str());
        std::fflush(stdout);
    }
    return EM_FALSE;
}

} // namespace

void PauseWhenHidden(WindowedLoop& loop) {
    emscripten_set_visibilitychange_callback(&loop, EM_FALSE, &OnVisibility);
}

} // namespace pa::app
