#pragma once

#include "app/CommandLine.h"

namespace pa {
class Platform;
}

namespace pa::app {

/// Opens the platform's window and runs the hub (or the build given with --game) in the
/// platform's frame loop until the player quits; Esc in a game returns to the hub. Returns the
/// exit code (at once, with 0, where the platform's loop outlives the call).
int RunWindowed(const Options& options, Platform& platform);

/// Steps a build to game time --at and writes the frame to --screenshot, with or without a
/// display (the platform gives an offscreen context). Returns the exit code.
int RunScreenshot(const Options& options, Platform& platform);

} // namespace pa::app
