/*
 * Prints what changed since the last report by comparing the loop with the values remembered in
 * PageReport. AfterFrame is to be called once per frame: it notes the first drawn frame and a
 * newly opened build, passes that on to ReportLevel, and with step costs on gathers timings until
 * a line is due.
 */
#include "app/web/page/PageReport.h"

#include "app/WindowedProgram.h"
#include "games/common/Progress.h"

#include <cstdio>
#include <emscripten.h>

namespace pa::app {

namespace {
constexpr const char* kHubBuild = "hub";
constexpr int kStepCostEvery = 600; // steps averaged in one line: ten seconds of play
} // namespace

void PageReport::ReportLevel(WindowedLoop& loop, bool opened) {
    const Progress progress(loop.world());
    const std::string shared = std::to_string(progress.Coins()) + " coins, sound " +
                               (progress.Sound() != 0 ? "on" : "off") + ", music " +
                               (progress.Music() != 0 ? "on" : "off");
    // Coins and switches are compared as one finished line, so a change in one of them prints all
    // three. The remembered line starts empty, which makes the first call print.
    if (shared != m_shared) {
        m_shared = shared;
        std::printf("arcade: %s\n", shared.c_str());
    }
    if (loop.build() == kHubBuild) return;
    const int level = progress.Level();
    // A newly opened build is told even when its level equals the previous build's.
    if (!opened && level == m_level) return;
    m_level = level;
    if (opened)
        std::printf("arcade: %s at level %d\n", m_build.c_str(), level);
    else
        std::printf("arcade: %s reached level %d\n", m_build.c_str(), level);
    std::fflush(stdout);
}

void PageReport::AfterFrame(WindowedLoop& loop) {
    if (loop.lastDrawn() && !m_firstDrawn) {
        m_firstDrawn = true;
        // The page's clock starts when it starts loading.
        std::printf("arcade: first frame of %s drawn %.0f ms after the page started loading\n",
                    loop.build().c_str(), emscripten_get_now());
    }
    // The remembered name starts empty, so the first build counts as opened too.
    const bool opened = loop.build() != m_build;
    if (opened) {
        m_build = loop.build();
        std::printf("arcade: opened %s\n", m_build.c_str());
    }
    // Every frame (one indexed read of the store), so a change is told before the page saves it.
    ReportLevel(loop, opened);

    if (!m_stepCosts) return;
    const double now = emscripten_get_now();
    if (m_steps == 0) m_since = now;
    m_steps += loop.lastSteps();
    m_stepsMs += loop.lastStepsMs();
    m_drawn += loop.lastDrawn() ? 1 : 0;
    // A frame can run several steps and overshoot 600, so the mean divides by the real count: 120
    // ms over 602 steps is 0.199 ms.
    if (m_steps < kStepCostEvery) return;
    std::printf("arcade: a world step of %s took %.3f ms on average over %d steps; %.1f frames "
                "drawn a second\n",
                m_build.c_str(), m_stepsMs / m_steps, m_steps, m_drawn * 1000.0 / (now - m_since));
    std::fflush(stdout);
    // A step count of zero also makes the next frame restart the clock.
    m_steps = 0;
    m_stepsMs = 0.0;
    m_drawn = 0;
}

} // namespace pa::app
