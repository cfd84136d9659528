#include "engine/platform/FrameCap.h"

#include <algorithm>

namespace pa {

namespace {
// Under vsync the cap waits only until this share of its period has passed since the last
// frame: the swap then waits for the refresh itself.
constexpr double kVsyncFloor = 0.8;
// Frames this much faster than the refresh on average mean vsync does not hold them back.
constexpr double kTooFast = 0.9;
} // namespace

FrameCap::FrameCap(int fps, double vsyncPeriod)
    : m_fps(std::max(fps, 0)), m_period(fps > 0 ? 1.0 / fps : 0.0),
      m_vsyncPeriod(std::max(vsyncPeriod, 0.0)) {}

double FrameCap::Beat(double now) {
    if (m_next < 0.0 || now > m_next + m_period) {
        // The first frame, or one more than a beat late: a fresh beat starts here.
        m_next = now + m_period;
        return 0.0;
    }
    const double wait = std::max(m_next - now, 0.0);
    m_next += m_period;
    return wait;
}

double FrameCap::WaitBeforeShowing(double now) {
    if (m_fps == 0) return 0.0;
    if (m_vsyncPeriod <= 0.0) return Beat(now);

    const double wait = m_next < 0.0 ? 0.0 : std::max(m_next - now, 0.0);
    const double shown = now + wait;
    m_next = shown + kVsyncFloor * m_period;
    if (m_probeStart < 0.0) {
        m_probeStart = shown;
        m_probeFrames = 0;
    } else if (++m_probeFrames == kVsyncProbeFrames) {
        const double mean = (shown - m_probeStart) / m_probeFrames;
        if (mean < kTooFast * std::max(m_vsyncPeriod, m_period)) {
            m_vsyncPeriod = 0.0; // the swaps do not wait: the cap paces from now on
            m_next = -1.0;
        }
        m_probeStart = -1.0;
    }
    return wait;
}

} // namespace pa
