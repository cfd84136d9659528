#pragma once

#include <cstdint>
#include <string>

namespace pa::app {

class WindowedLoop;

/// What the page tells its console, one line each, for the person at the page and for the
/// browser tests: when the first frame was drawn, which build runs at which level and when the
/// level changes, the coins and the two switches whenever they change, and with a bot the mean
/// cost of a world step and the frames drawn a second.
class PageReport {
public:
    /// Whether to report the cost of the world steps (bots and benchmarks).
    explicit PageReport(bool stepCosts) : m_stepCosts(stepCosts) {}

    /// Looks at the loop after a frame.
    void AfterFrame(WindowedLoop& loop);

private:
    void ReportLevel(WindowedLoop& loop, bool opened);

    bool m_stepCosts = false;
    bool m_firstDrawn = false;
    std::string m_build;
    std::string m_shared;
    int m_level = 0;
    int m_steps = 0;
    double m_stepsMs = 0.0;
    int m_drawn = 0;
    double m_since = 0.0;
};

} // namespace pa::app
