#pragma once

#include "app/CommandLine.h"

#include <string>

namespace pa::app {

/// Name of the in-memory store that the builds of one windowed run share under --prefs :memory:.
inline constexpr const char* kWindowMemoryStore = "pocket-arcade-window";

/// The options a windowed run opens build with: the command line's for the first build; for a
/// later one (opened from the hub, or the hub after Esc) without its scene, script and recording,
/// appending to the log. A store kept in memory is shared by all of the run's builds, so progress
/// and the sound switches carry from the hub to a game and back.
Options OptionsForBuild(const Options& base, const std::string& build, bool first);

} // namespace pa::app
