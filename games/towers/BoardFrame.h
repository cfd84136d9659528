#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

#include <vector>

/// How the tower board is framed on a screen of any shape: the camera keeps its place and tilts a
/// little and its field of view narrows or widens, so that the board's towers (their stacks and
/// labels) stand as large as they can in the screen, clear of the HUD's elements. On an upright
/// screen the board then spans the width, on a screen on its side the height.
class BoardFrame {
public:
    /// The camera's tilt, added to its authored pitch, and its vertical field of view.
    struct View {
        float pitch = 0.0f;
        float fieldOfView = 60.0f;
    };

    /// Degrees the camera may tilt away from its authored pitch, and the step of the search.
    static constexpr float kMaxTilt = 15.0f;
    static constexpr float kTiltStep = 0.25f;
    /// Space kept free around the board, as a share of the screen's shorter side.
    static constexpr float kMargin = 0.025f;
    /// The field of view stays within these degrees.
    static constexpr float kMinFieldOfView = 10.0f;
    static constexpr float kMaxFieldOfView = 120.0f;

    /// The view that shows every point as large as possible from a camera at eye with the
    /// authored Euler angles euler (degrees), on a screen of the given size, keeping the board's
    /// outline out of every rectangle of clear (screen pixels, the HUD's elements).
    static View Fit(const pa::Vec3& eye, const pa::Vec3& euler, const std::vector<pa::Vec3>& points,
                    pa::Vec2 screen, const std::vector<pa::UiRect>& clear);

    /// The screen rectangle the points cover when seen through view.
    static pa::UiRect Outline(const pa::Vec3& eye, const pa::Vec3& euler, const View& view,
                              const std::vector<pa::Vec3>& points, pa::Vec2 screen);

private:
    static bool FitInside(const pa::Vec3& eye, const pa::Vec3& euler,
                          const std::vector<pa::Vec3>& points, pa::Vec2 screen,
                          const pa::UiRect& free, View& view);
};
