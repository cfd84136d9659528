#pragma once

namespace Gustorb {

/// Registers the ball shooter's components for scene files.
void RegisterTypes();

} // namespace Gustorb
