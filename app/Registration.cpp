#include "app/Registration.h"

#include "games/sandbox/Lifetime.h"

namespace pa::app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Sandbox::RegisterTypes();
}

} // namespace pa::app
