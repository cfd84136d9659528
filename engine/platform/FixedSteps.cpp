#include "engine/platform/FixedSteps.h"

namespace pa {

int FixedSteps::Advance(double seconds) {
    if (seconds > 0.0) m_pending += seconds;
    int due = 0;
    // A step's worth is counted with a little slack, so a 60 Hz display whose frames measure a
    // hair under 1/60 s still steps once a frame instead of skipping one now and then.
    constexpr double kSlack = kStep * 1e-3;
    while (m_pending + kSlack >= kStep && due < kMaxStepsPerFrame) {
        m_pending -= kStep;
        ++due;
    }
    if (m_pending < 0.0) m_pending = 0.0;
    // Whatever is left beyond one more step after the cap is time the world never gets back.
    if (due == kMaxStepsPerFrame && m_pending > kStep) m_pending = kStep;
    return due;
}

} // namespace pa
