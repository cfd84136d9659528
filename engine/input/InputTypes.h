#pragma once

namespace pa {

/// Registers the input components (Camera) under their scene-file names. The program calls it
/// once at start-up; calling it again is harmless.
void RegisterInputTypes();

} // namespace pa
