#pragma once

#include "app/Session.h"
#include "engine/core/World.h"

#include <functional>
#include <memory>
#include <string>

namespace pa {
class Button;
}

namespace Loomrun {
class GM;
}

namespace Loomrun::test {

/// The runner build opened the way the program opens it, played through the real input path.
class RunnerPlay {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// Opens the build at scene (name, "" for the first) after storing sceneName when not empty,
    /// and steps until the scene the program would show has started.
    explicit RunnerPlay(const std::string& scene = "", const std::string& sceneName = "");
    ~RunnerPlay();

    pa::World& world() { return m_session->world(); }
    /// The level's manager.
    GM& gm();
    /// Steps one frame.
    void Frame() { world().Step(kFrame); }
    /// Steps until done() or maxSeconds of game time; returns done().
    bool RunUntil(const std::function<bool()>& done, float maxSeconds = 60.0f);
    /// Taps a UI button with the mouse at its screen centre.
    void TapButton(const pa::Button& button);

private:
    std::unique_ptr<pa::app::Session> m_session;
};

} // namespace Loomrun::test
