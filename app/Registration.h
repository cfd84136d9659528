#pragma once

namespace pa::app {

/// Registers every engine and game class for scene files (idempotent).
void RegisterAllTypes();

} // namespace pa::app
