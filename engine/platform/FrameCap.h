#pragma once

namespace pa {

/// The most frames a second a window shows: it says how long to wait before showing the next
/// frame. Where vsync is said to pace the swaps it only keeps a loose floor (so a working vsync is
/// never made to miss a refresh) and watches the frames: if they come faster than the display
/// refreshes, vsync is not really there (software drivers, some compositors) and the cap takes
/// over. The cap keeps a steady beat, so an early or late frame does not shift the ones after it,
/// and a frame more than a beat late starts a new beat instead of letting the next ones rush.
class FrameCap {
public:
    /// Frames watched before deciding whether vsync really paces the swaps.
    static constexpr int kVsyncProbeFrames = 60;

    /// At most `fps` frames a second (0 or less: no cap); `vsyncPeriod` is the time between the
    /// swaps vsync allows (0 where vsync is off).
    explicit FrameCap(int fps = 60, double vsyncPeriod = 0.0);

    /// The seconds to wait at time `now` (a steady clock) before showing a frame; the caller
    /// shows it right after waiting.
    double WaitBeforeShowing(double now);
    /// The cap in frames a second (0: none).
    int fps() const { return m_fps; }
    /// Whether vsync is trusted to pace the frames (false once the frames showed it is not).
    bool vsyncPacing() const { return m_vsyncPeriod > 0.0; }

private:
    double Beat(double now);

    int m_fps = 0;
    double m_period = 0.0;
    double m_vsyncPeriod = 0.0;
    double m_next = -1.0;
    double m_probeStart = -1.0;
    int m_probeFrames = 0;
};

} // namespace pa
