/*
 * Counts a run's faults, takes them from the top rating and limits the result.
 */
#include "games/runner/RunRating.h"

#include <algorithm>

namespace Loomrun {

namespace {
constexpr int kMostStars = 3;
constexpr int kFewestStars = 1;
} // namespace

int StarsFor(const RunSummary& run) {
    const int missed = std::max(0, run.correctMachines - run.correctCrossings);
    const int faults = missed + run.wrongCrossings + (run.filledSlots == 0 ? 1 : 0);
    // Four faults give 3 - 4 = -1, raised to 1.
    return std::clamp(kMostStars - faults, kFewestStars, kMostStars);
}

} // namespace Loomrun
