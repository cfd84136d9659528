#include "games/shell/Rotator.h"

#include "engine/tween/Tween.h"

void Rotator::Start() {
    // The whole difference is turned (no shortest-path wrapping), and each loop adds the same
    // step again, with the tween library's default ease inside each step. The step is taken from
    // the object's own rotation, so a prop placed turned still spins about its own x axis only.
    pa::Tween::Rotate(transform(), kStep, kStepSeconds, pa::RotateMode::Full)
        .SetRelative()
        .SetLoops(-1, pa::LoopType::Incremental);
}
