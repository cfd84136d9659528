/*
 * Enters the prototypes' component classes into the one global type registry, each under a string
 * equal to its class name.
 */
#include "games/prototypes/PrototypesTypes.h"

#include "engine/core/TypeRegistry.h"
#include "games/prototypes/GenerateGround.h"
#include "games/prototypes/PrototypeMenu.h"
#include "games/prototypes/StackShift.h"

void RegisterPrototypesTypes() {
    auto& r = pa::TypeRegistry::Global();
    r.AddComponent<StackShift>("StackShift");
    r.AddComponent<GenerateGround>("GenerateGround");
    r.AddComponent<PrototypeMenu>("PrototypeMenu");
}
