#pragma once

#include "tests/support/TestFolder.h"

namespace pa::test {

/// The storage tests' folder: one of the running test's own, removed when it goes. ReadBytes and
/// WriteBytes come with it.
using TempDir = TestFolder;

} // namespace pa::test
