#pragma once

namespace Loomrun {

/// Registers the stamp runner's classes, and the engine classes its files use, for scene files.
void RegisterTypes();

} // namespace Loomrun
