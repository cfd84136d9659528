/*
 * Drives a World in fixed steps with its log captured, turning spans of seconds into whole frame
 * counts.
 */
#include "tests/support/TestWorld.h"

#include <cmath>

namespace pa::test {

TestWorld::TestWorld(std::uint64_t seed) : m_world(std::make_unique<World>(seed)) {
    m_world->log().ToNothing();
    m_world->log().SetCapture(true);
}

void TestWorld::Frames(int n) {
    for (int i = 0; i < n; ++i)
        Frame();
}

void TestWorld::RunFor(float seconds) {
    // Rounded, because a quotient just under a whole number would lose a frame if truncated: 0.5 s
    // gives 30 frames.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    Frames(frames);
}

bool TestWorld::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    const int frames = static_cast<int>(std::lround(maxSeconds / kFrame));
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Frame();
    }
    // Checked once more so that a condition met by the last frame still counts.
    return done();
}

std::string TestWorld::LogText() const {
    std::string out;
    for (const auto& l : m_world->log().lines())
        out += l.text + "\n";
    return out;
}

} // namespace pa::test
