#pragma once

namespace pa::test {

/// Registers, once per test program, an environment that keeps Mesa's GL driver loaded for the
/// whole run. SDL terminates its EGL display when its video shuts down and Mesa then unloads the
/// driver, whose once-per-process allocations would otherwise be reported as leaks by the address
/// sanitizer. Call it from a namespace-scope constant of a test file that opens windows.
bool KeepGlDriverResident();

} // namespace pa::test
