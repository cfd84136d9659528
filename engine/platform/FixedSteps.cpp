#include "engine/platform/FixedSteps.h"

#include <algorithm>

namespace pa {

int FixedSteps::Advance(double seconds) {
    if (seconds > 0.0) m_pending += seconds;
    m_pending = std::min(m_pending, kMaxOwed);
    int due = 0;
    // A step's worth is counted with a little slack, so a 60 Hz display whose frames measure a
    // hair under 1/60 s still steps once a frame instead of skipping one now and then.
    constexpr double kSlack = kStep * 1e-3;
    while (m_pending + kSlack >= kStep) {
        m_pending -= kStep;
        ++due;
    }
    if (m_pending < 0.0) m_pending = 0.0;
    return due;
}

int FixedSteps::Run(double seconds, const std::function<double()>& clock,
                    const std::function<bool()>& step) {
    const int due = Advance(seconds);
    const double start = clock();
    int run = 0;
    while (run < due) {
        ++run;
        if (!step()) break;
        // Steps that cost more than the real time they stand for can never catch up: what is
        // left of this frame's is dropped, so the window keeps drawing (at a slower game pace).
        if (clock() - start > run * kStep && run < due) break;
    }
    return run;
}

} // namespace pa
