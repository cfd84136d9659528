#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace pa {

/// A view into the world from its object's position, looking along the object's +z with +y up.
/// Screen points are pixels with the origin at the bottom left and y up; the screen size (and so
/// the aspect) comes from Input.
class Camera : public Component {
public:
    /// The fields as scene files name them: fieldOfView, nearClip, farClip, clearColor,
    /// orthographic, orthographicSize, main.
    static void Describe(TypeBuilder<Camera>& t);

    /// The camera flagged main, else the first enabled camera on an active object; nullptr if none.
    static Camera* Main(const World& world);

    /// Vertical field of view in degrees (perspective).
    float fieldOfView() const { return m_fieldOfView; }
    /// Changes the vertical field of view.
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    /// Distance of the near clipping plane.
    float nearClip() const { return m_nearClip; }
    /// Changes the near clipping distance.
    void SetNearClip(float distance) { m_nearClip = distance; }
    /// Distance of the far clipping plane.
    float farClip() const { return m_farClip; }
    /// Changes the far clipping distance.
    void SetFarClip(float distance) { m_farClip = distance; }
    /// Colour the view is cleared to before drawing.
    const Color& clearColor() const { return m_clearColor; }
    /// Changes the clear colour.
    void SetClearColor(const Color& color) { m_clearColor = color; }
    /// True for a parallel projection.
    bool orthographic() const { return m_orthographic; }
    /// Switches between parallel and perspective projection.
    void SetOrthographic(bool on) { m_orthographic = on; }
    /// Half the view's height in world units (orthographic).
    float orthographicSize() const { return m_orthographicSize; }
    /// Changes the orthographic half height.
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    /// True when this camera is flagged as the main one.
    bool isMain() const { return m_main; }
    /// Flags or unflags the camera as the main one.
    void SetMain(bool main) { m_main = main; }

    /// Width over height of the screen.
    float aspect() const;
    /// Screen width and height in pixels.
    Vec2 screenSize() const;

    /// The world point at screen (x, y) and screen.z units in front of the camera along its axis.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// The world point's screen position; z is its distance in front of the camera along its axis.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The ray from the near plane through a screen point (z of the point is ignored).
    Ray ScreenPointToRay(const Vec2& screen) const;

    /// World to eye space in the GL convention (the camera looks down eye -z; x right, y up).
    Mat4 ViewMatrix() const;
    /// Eye space to GL clip space (depth -1 .. 1) for the current screen aspect.
    Mat4 ProjectionMatrix() const;

    /// Becomes a candidate for the main camera (and starts pointer events in the world).
    void OnEnable() override;
    /// Stops being a candidate for the main camera.
    void OnDisable() override;

private:
    float m_fieldOfView = 60.0f;
    float m_nearClip = 0.3f;
    float m_farClip = 1000.0f;
    Color m_clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool m_orthographic = false;
    float m_orthographicSize = 5.0f;
    bool m_main = false;
};

} // namespace pa
