/*
 * Ties the shell's component classes to the names scene files know them by; a new shell component
 * needs a line here, and a changed string no longer matches scenes using the old one.
 */
#include "games/shell/ShellTypes.h"

#include "engine/core/TypeRegistry.h"
#include "games/shell/GM.h"
#include "games/shell/LevelManager.h"
#include "games/shell/PauseMenu.h"
#include "games/shell/Rotate.h"
#include "games/shell/Rotator.h"
#include "games/shell/SDK.h"
#include "games/shell/Switch.h"

void RegisterShellTypes() {
    auto& r = pa::TypeRegistry::Global();
    r.AddComponent<LevelManager>("LevelManager");
    r.AddComponent<GM>("GM");
    r.AddComponent<SDK>("SDK");
    r.AddComponent<Rotate>("Rotate");
    r.AddComponent<Rotator>("Rotator");
    r.AddComponent<Switch>("Switch");
    r.AddComponent<PauseMenu>("PauseMenu");
}
