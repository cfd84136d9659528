#pragma once

namespace Mathc3 {

/// Registers the dot battle's components and records for scene files.
void RegisterTypes();

} // namespace Mathc3
