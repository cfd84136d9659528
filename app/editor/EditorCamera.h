#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Ray.h"
#include "engine/render/RenderView.h"

namespace pa {
class Scene;
class SceneObject;
} // namespace pa

namespace pa::app {

/// The editor's free camera: it orbits a target point, pans across the view and zooms towards
/// the target, independent of the scene's own cameras. Screen points are pixels from the bottom
/// left, as InputEvent gives them.
class EditorCamera {
public:
    /// Degrees turned per pixel of an orbit drag.
    static constexpr float kOrbitDegreesPerPixel = 0.3f;
    /// Distance factor of one wheel step towards the target.
    static constexpr float kZoomStep = 0.85f;

    /// Stands where a scene camera stands, looking the same way at a point distance ahead.
    void LookFrom(const Vec3& position, const Quat& rotation, float distance = 10.0f);
    /// Turns about the target: dx pixels about the world's up, dy pixels up and down.
    void Orbit(const Vec2& pixels);
    /// Slides the view so the point under the pointer follows a drag of pixels.
    void Pan(const Vec2& pixels, int screenHeight);
    /// Moves towards the target by steps wheel notches (negative: away).
    void Zoom(float steps);
    /// Looks at point from the current direction.
    void Focus(const Vec3& point) { m_target = point; }

    /// The view for the renderer.
    RenderView View(const Color& clearColor) const;
    /// The ray from the camera through a screen point of a width x height view.
    Ray ScreenRay(const Vec2& pixel, int width, int height) const;

    const Vec3& target() const { return m_target; }
    float distance() const { return m_distance; }

private:
    Vec3 Forward() const;

    Vec3 m_target{0.0f};
    float m_yaw = 0.0f;    // degrees about world up, 0 looking along +z
    float m_pitch = 30.0f; // degrees down from the horizon
    float m_distance = 10.0f;
    float m_fieldOfView = 60.0f;
};

/// The nearest active object with a mesh under ray, its mesh taken as its unit box; nullptr
/// when the ray meets none.
SceneObject* PickObject(const Scene& scene, const Ray& ray);

/// How far a drag of pixels moves a point at origin along the world direction axis, in world
/// units, as the axis appears in view: a drag along the drawn axis by its drawn length is one.
float AxisDrag(const RenderView& view, const Vec3& origin, const Vec3& axis, const Vec2& pixels,
               int width, int height);

} // namespace pa::app
