#include "games/shell/ShellTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "engine/visual/VisualTypes.h"
#include "games/shell/GM.h"
#include "games/shell/LevelManager.h"
#include "games/shell/Rotate.h"
#include "games/shell/SDK.h"
#include "games/shell/Switch.h"

void RegisterShellTypes() {
    // The switch and prop templates are built of UI and visual components.
    pa::RegisterUiTypes();
    pa::RegisterVisualTypes();
    auto& r = pa::TypeRegistry::Global();
    r.AddComponent<LevelManager>("LevelManager");
    r.AddComponent<GM>("GM");
    r.AddComponent<SDK>("SDK");
    r.AddComponent<Rotate>("Rotate");
    r.AddComponent<Switch>("Switch");
}
