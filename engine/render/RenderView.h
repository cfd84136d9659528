#pragma once

#include "engine/core/Math.h"

namespace pa {

class World;

/// Where the frame is seen from: the camera's placement and lens, and the colour the frame is
/// cleared to. The camera looks along its +z with +y up. The aspect is the picture's own, so a
/// screenshot of any size shows what the camera frames.
struct RenderView {
    Vec3 position{0.0f, 6.0f, -10.0f};
    Quat rotation = LookRotation(Vec3(0.0f, -6.0f, 10.0f));
    float fieldOfView = 60.0f; ///< vertical, in degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; ///< half the view's height in world units
    Color clearColor{0.53f, 0.74f, 0.92f, 1.0f};

    /// World to camera space (the camera's placement undone).
    Mat4 ViewMatrix() const;
    /// Camera space to GL clip space; the world's +z (forward) becomes GL's -z.
    Mat4 ProjectionMatrix(float aspect) const;

    /// Where a world point lands in a picture of width x height pixels (origin bottom left,
    /// y up); z is its distance in front of the camera.
    Vec3 WorldToPixel(const Vec3& world, int width, int height) const;

    /// The view of the world's main camera, or the default view above when it has none.
    static RenderView FromWorld(const World& world);
};

} // namespace pa
