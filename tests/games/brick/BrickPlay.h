#pragma once

#include "app/Session.h"
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"

#include <functional>
#include <memory>
#include <string>

namespace pa {
class Button;
}

namespace Brick {
class BrickData;
class BuildBtn;
class GM;
class GMPixel;
} // namespace Brick

namespace Brick::test {

/// A shipped build opened the way the program opens it, played through the real input path.
class BrickPlay {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// Opens build at scene (name or index, "" for 0) with "Level" stored first when level > 0,
    /// and steps until the scene that the program would show has started.
    /// prefs names a store file to keep progress across plays ("" keeps it in memory).
    explicit BrickPlay(const std::string& build, const std::string& scene = "", int level = 0,
                       const std::string& prefs = "");
    ~BrickPlay();

    pa::World& world() { return m_session->world(); }
    /// Steps one frame.
    void Frame();
    /// Steps n frames.
    void Frames(int n);
    /// Steps until done() or maxSeconds of game time; returns done().
    bool RunUntil(const std::function<bool()>& done, float maxSeconds = 60.0f);

    /// Presses the mouse at a screen point, steps, releases, steps.
    void Tap(pa::Vec2 at);
    /// Presses and releases a key over two frames.
    void PressKey(pa::Key key);
    /// Where a world point appears on the screen of the main camera.
    pa::Vec2 ScreenOf(const pa::Vec3& worldPoint);
    /// The centre of a UI button on the screen.
    static pa::Vec2 ScreenOf(const pa::Button& button);

    /// The scene's pixel manager or classic manager (nullptr when there is none).
    GMPixel* pixel();
    GM* classic();
    /// The colour button of a kind, or nullptr.
    BuildBtn* ButtonFor(const BrickData* kind);
    /// A colour button of another kind than the one given, or nullptr.
    BuildBtn* ButtonOtherThan(const BrickData* kind);
    /// Taps a colour button where it appears on the screen.
    void TapButton(const BuildBtn& button);

    /// Waits until the place to fill is known and a drop is allowed.
    bool WaitForPlace(float maxSeconds = 10.0f);
    /// Builds every wall of the pixel level, the first wrongPixels drops in a wrong colour,
    /// until "Full Finish" is written; returns whether it was.
    bool BuildPixelLevel(int wrongPixels, float maxSeconds = 240.0f);
    /// The same, with wrongAt(drop) choosing which drops (counted from 0) go wrong.
    bool BuildPixelLevel(const std::function<bool(int)>& wrongAt, float maxSeconds = 240.0f);

    /// Number of captured log lines containing text.
    int LogCount(const std::string& text) const;
    /// The captured log, for failure messages.
    std::string LogText() const;
    /// The stored "Level".
    int StoredLevel();

private:
    std::unique_ptr<pa::app::Session> m_session;
};

} // namespace Brick::test
