#pragma once

#include <functional>

namespace pa {

/// Turns the real time between drawn frames into whole fixed world steps: the time is
/// accumulated and each full step is due once, however many that makes per drawn frame, so a
/// slow machine or page (5 frames a second, say) still plays at full speed. Time is dropped only
/// where the machine cannot keep up: when a frame's steps cost more real time than they cover,
/// the rest of that frame's steps are given up, and a stall (a debugger, a dragged window) beyond
/// kMaxOwed is dropped, not replayed in a burst. A window stepping its world this way runs it
/// exactly as a headless run does, so whatever it records replays frame for frame.
class FixedSteps {
public:
    /// The world's frame: the same 1/60 s headless runs use.
    static constexpr double kStep = 1.0 / 60.0;
    /// Real time owed beyond this is a stall and is dropped (half a second: 30 steps).
    static constexpr double kMaxOwed = 0.5;

    /// Adds `seconds` of real time and returns how many whole steps are now due.
    int Advance(double seconds);
    /// Runs the steps due after `seconds` of real time, calling `step` for each until it returns
    /// false; stops early, giving up the rest, once the steps have cost (on `clock`) more real
    /// time than they cover. Returns the steps run.
    int Run(double seconds, const std::function<double()>& clock,
            const std::function<bool()>& step);
    /// Forgets the time accumulated so far (after the window was hidden, say).
    void Reset() { m_pending = 0.0; }
    /// Real time accumulated towards the next step, in seconds.
    double pending() const { return m_pending; }

private:
    double m_pending = 0.0;
};

} // namespace pa
