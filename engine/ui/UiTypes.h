#pragma once

namespace pa {

/// Registers the UI components and the Sprite asset under their file names.
void RegisterUiTypes();

} // namespace pa
