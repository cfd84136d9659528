/*
 * Enters the dot battle's components, record and asset, along with the engine types they build on,
 * into the global type registry under fixed string names.
 */
#include "games/dotbattle/Registration.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/visual/VisualTypes.h"
#include "games/dotbattle/BarFill.h"
#include "games/dotbattle/Board.h"
#include "games/dotbattle/DifficultyTable.h"
#include "games/dotbattle/Dot.h"
#include "games/dotbattle/DotHolder.h"
#include "games/dotbattle/Player.h"
#include "games/dotbattle/Tutorial.h"
#include "games/dotbattle/UI.h"

namespace Mathc3 {

void RegisterTypes() {
    // The engine classes the dot battle's files use (registering twice is harmless).
    pa::RegisterUiTypes();
    pa::RegisterVisualTypes();
    pa::RegisterPhysicsTypes();
    pa::RegisterInputTypes();
    // The engine types go in first, then the game's own types join them in the registry that
    // Global returns.
    auto& r = pa::TypeRegistry::Global();
    r.AddComponent<Dot>("Mathc3.Dot");
    r.AddComponent<DotHolder>("Mathc3.DotHolder");
    r.AddComponent<Board>("Mathc3.Board");
    // Difficulty is nested in Board and goes in as a record, while DifficultyTable goes in as an
    // asset; neither is registered as a component.
    r.AddRecord<Board::Difficulty>("Mathc3.Board.Difficulty");
    r.AddAsset<DifficultyTable>("Mathc3.DifficultyTable");
    r.AddComponent<Player>("Mathc3.Player");
    r.AddComponent<BarFill>("Mathc3.BarFill");
    r.AddComponent<UI>("Mathc3.UI");
    r.AddComponent<Tutorial>("Mathc3.Tutorial");
}

} // namespace Mathc3
