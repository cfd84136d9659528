#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace pa {
class Collider;
class SceneObject;
class World;
} // namespace pa

namespace pa::test {

/// What HudLayoutProblems counts as the play area and how exact it is.
struct HudLayoutOptions {
    /// The colliders of the play area's interactive objects (none given: every active collider).
    std::function<bool(const Collider&)> interactive;
    /// UI objects left out with everything under them: those placed by the pointer rather than
    /// by the layout, like a marker that jumps to every tap (none given: nothing is left out).
    std::function<bool(const SceneObject&)> ignore;
    /// Screen pixels two rectangles may share, or an element may stick out, before it counts.
    float tolerance = 1.0f;
};

/// Sets world's screen to screen (the main camera's aspect follows) and lists every problem of
/// the drawn UI, naming objects by path: an element partly off the screen, two elements that
/// overlap, an element over the screen rectangle of an interactive collider as the main camera
/// sees it. An element is a drawn graphic; the graphics inside one panel (its topmost drawn
/// ancestor) are that panel's own and never overlap each other. A shade over the whole screen is
/// meant to cover: it is left out, and so is everything drawn under it, the play area included.
/// Empty when the layout is sound.
std::vector<std::string> HudLayoutProblems(World& world, Vec2 screen,
                                           const HudLayoutOptions& options = {});

/// The screens every HUD is laid out for: 4:3, 9:16 and 9:21 upright, and 16:9, 4:3 and 21:9 on
/// their side, each named like "1536x2048".
struct ScreenShape {
    std::string name;
    Vec2 size;
};
/// Portrait and landscape screens from 4:3 to 9:21 at phone resolutions.
const std::vector<ScreenShape>& HudScreens();

} // namespace pa::test
