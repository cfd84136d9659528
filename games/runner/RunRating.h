#pragma once

namespace Loomrun {

/// What a run leaves for its result: the machines crossed in their window and the cloth's slots
/// that received an object.
struct RunSummary {
    int correctCrossings = 0; ///< green machines whose crossing opened a window
    int correctMachines = 0;  ///< green machines the level lists
    int wrongCrossings = 0;   ///< red machines whose crossing opened a window
    int filledSlots = 0;      ///< cloth slots holding an object
    int slots = 0;            ///< cloth slots
};

/// Stars shown for a run, 3, 2 or 1: every fault costs one. A fault is a green machine not crossed
/// in its window, a red machine crossed, or a cloth left without a single object.
int StarsFor(const RunSummary& run);

} // namespace Loomrun
