#pragma once

#include <string>
#include <vector>

namespace pa::app {

/// The page's query as the program's command line: `?game=dotbattle&bot=1&seed=1` is
/// `--game dotbattle --bot --seed 1`. Known keys: game, scene, seed, bot (any value but 0 turns it
/// on), and log, which the page reads itself. Values are percent-decoded; other keys are named
/// in `ignored`.
std::vector<std::string> ArgumentsOfQuery(const std::string& query,
                                          std::vector<std::string>& ignored);

} // namespace pa::app
