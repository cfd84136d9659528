#pragma once

#include "engine/core/World.h"

#include <functional>
#include <memory>

namespace pa::test {

/// A headless world for tests: fixed frame time, seeded random, captured and silent log.
class TestWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit TestWorld(std::uint64_t seed = 1);

    World& world() { return *m_world; }
    World* operator->() { return m_world.get(); }

    /// Steps one frame.
    void Frame() { m_world->Step(kFrame); }
    /// Steps n frames.
    void Frames(int n);
    /// Steps frames until seconds of game time have passed.
    void RunFor(float seconds);
    /// Steps until done() is true or maxSeconds pass; returns whether done() became true.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds = 30.0f);

    /// Captured log lines joined by newlines (for failure messages).
    std::string LogText() const;

private:
    std::unique_ptr<World> m_world;
};

} // namespace pa::test
