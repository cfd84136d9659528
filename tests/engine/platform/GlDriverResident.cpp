// Window tests in this program keep Mesa's driver loaded for the whole run (see the helper).
#include "tests/support/GlDriverResident.h"

namespace {
[[maybe_unused]] const bool kResident = pa::test::KeepGlDriverResident();
} // namespace
