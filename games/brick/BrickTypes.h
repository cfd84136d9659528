#pragma once

namespace Brick {

/// Registers the brick wall builder's components, records and data assets for scene files.
void RegisterTypes();

} // namespace Brick
