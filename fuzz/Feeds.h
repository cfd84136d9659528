#pragma once

// One entry point per loader of outside input. The libFuzzer targets and the regression test of
// tests/fuzz call the same functions, so every crash found stays reproducible in ordinary tests.
// A feed may report the input as bad in any way the loader chooses; it must never crash, hang or
// leak.

#include <string>
#include <string_view>

namespace pa::fuzz {

/// The names of the feeds: scene, template, data_asset, build_list, input_script, prefs_file,
/// command_line, and scene_play (a scene loaded as a game's first and played by its bot).
const char* const kFeedNames[] = {"scene",        "template",   "data_asset",   "build_list",
                                  "input_script", "prefs_file", "command_line", "scene_play"};

/// Runs bytes through the loader called name; false for an unknown name.
bool Feed(std::string_view name, std::string_view bytes);

} // namespace pa::fuzz
