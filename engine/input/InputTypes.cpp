/*
 * Puts Camera into the global type registry under the name "Camera".
 */
#include "engine/input/InputTypes.h"

#include "engine/input/Camera.h"

namespace pa {

void RegisterInputTypes() {
    TypeRegistry::Global().AddComponent<Camera>("Camera");
}

} // namespace pa
