#pragma once

namespace pa {

/// Turns the real time between drawn frames into whole fixed world steps: the time is
/// accumulated, each full step is due once, and at most a few steps run per drawn frame so a
/// slow frame is caught up smoothly while a stall (a debugger, a dragged window) is dropped, not
/// replayed in a burst. A window stepping its world this way runs it exactly as a headless run
/// does, so whatever it records replays frame for frame.
class FixedSteps {
public:
    /// The world's frame: the same 1/60 s headless runs use.
    static constexpr double kStep = 1.0 / 60.0;
    /// Steps run at most per drawn frame; a frame slower than this many steps loses the rest.
    static constexpr int kMaxStepsPerFrame = 4;

    /// Adds `seconds` of real time and returns how many steps are now due (0 .. kMaxStepsPerFrame).
    int Advance(double seconds);
    /// Forgets the time accumulated so far (after the window was hidden, say).
    void Reset() { m_pending = 0.0; }
    /// Real time accumulated towards the next step, in seconds.
    double pending() const { return m_pending; }

private:
    double m_pending = 0.0;
};

} // namespace pa
