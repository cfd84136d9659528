#pragma once

#include "app/CommandLine.h"

namespace pa::app {

/// Opens the window and runs the hub (or the build given with --game) until the player quits;
/// Esc in a game returns to the hub. Returns the exit code.
int RunWindowed(const Options& options);

/// Steps a build to game time --at and writes the frame to --screenshot, with or without a
/// display. Returns the exit code.
int RunScreenshot(const Options& options);

} // namespace pa::app
