#include "games/shell/Rotator.h"

#include "engine/tween/Tween.h"

void Rotator::Start() {
    // The whole difference is turned (no shortest-path wrapping), and each loop adds the same
    // step again, with the tween library's default ease inside each step.
    pa::Tween::Rotate(transform(), kStep, kStepSeconds, pa::RotateMode::Full)
        .SetLoops(-1, pa::LoopType::Incremental);
}
