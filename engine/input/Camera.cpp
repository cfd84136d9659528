/*
 * Converts between screen pixels and world space for a camera, and builds the view and projection
 * matrices. The point and ray conversions share one convention: pixels map to -1..1 across the
 * screen, and depth is the distance along the camera's own +z. Screen size is read from the Input
 * service on each call, so results follow a resize. Enabling adds the camera to the world's
 * registry, where Main looks it up, and disabling removes it.
 */
#include "engine/input/Camera.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/CameraRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvents.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace pa {

namespace {
constexpr float kTiny = 1e-6f;
}

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView, &Camera::SetFieldOfView).Range(0.01f, 179.0f);
    t.Field("nearClip", &Camera::nearClip, &Camera::SetNearClip);
    t.Field("farClip", &Camera::farClip, &Camera::SetFarClip);
    t.Field("clearColor", &Camera::clearColor, &Camera::SetClearColor);
    t.Field("orthographic", &Camera::orthographic, &Camera::SetOrthographic);
    t.Field("orthographicSize", &Camera::orthographicSize, &Camera::SetOrthographicSize);
    t.Field("main", &Camera::isMain, &Camera::SetMain);
}

// Only looks the registry up, so the result is null until something has created that service.
Camera* Camera::Main(const World& world) {
    const auto* registry = world.FindService<CameraRegistry>();
    return registry ? registry->Main() : nullptr;
}

void Camera::OnEnable() {
    world().Service<CameraRegistry>().Add(*this);
    // The result is dropped on purpose: the call creates the service if the world has none yet.
    world().Service<PointerEvents>();
}

void Camera::OnDisable() {
    // FindService, unlike Service, does not create a registry just to remove from it.
    if (auto* registry = world().FindService<CameraRegistry>()) registry->Remove(*this);
}

Vec2 Camera::screenSize() const {
    const Input& in = world().Service<Input>();
    return {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
}

float Camera::aspect() const {
    const Vec2 s = screenSize();
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

// screen.z is the depth in world units, not a 0..1 buffer value. On an 800x600 screen with a 90
// degree field of view, pixel (800, 300) at depth 10 gives nx 1, ny 0 and local (13.33, 0, 10).
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Vec2 size = screenSize();
    const float nx = 2.0f * screen.x / size.x - 1.0f;
    const float ny = 2.0f * screen.y / size.y - 1.0f;
    Vec3 local;
    if (m_orthographic) {
        local = {nx * m_orthographicSize * aspect(), ny * m_orthographicSize, screen.z};
    } else {
        const float t = std::tan(glm::radians(m_fieldOfView) * 0.5f);
        local = {nx * t * aspect() * screen.z, ny * t * screen.z, screen.z};
    }
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec2 size = screenSize();
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    float nx, ny;
    if (m_orthographic) {
        nx = local.x / (m_orthographicSize * aspect());
        ny = local.y / m_orthographicSize;
    } else {
        const float t = std::tan(glm::radians(m_fieldOfView) * 0.5f);
        // Avoids dividing by zero in the camera's plane. Points behind keep their negative z,
        // which mirrors x and y, so callers must check the returned z.
        const float z = std::fabs(local.z) < kTiny ? kTiny : local.z;
        nx = local.x / (z * t * aspect());
        ny = local.y / (z * t);
    }
    return {(nx + 1.0f) * 0.5f * size.x, (ny + 1.0f) * 0.5f * size.y, local.z};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec3 onNear = ScreenToWorldPoint({screen.x, screen.y, m_nearClip});
    Ray ray;
    ray.origin = onNear;
    if (m_orthographic) {
        ray.direction = transform().forward();
    } else {
        const Vec3 d = onNear - transform().position();
        const float l = glm::length(d);
        // With a near distance of about zero the point coincides with the camera and has no
        // direction to normalize.
        ray.direction = l > kTiny ? d / l : transform().forward();
    }
    return ray;
}

Mat4 Camera::ViewMatrix() const {
    const Mat4 cameraToWorld =
        glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // The camera looks along its +z; GL eye space looks down -z.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    const float a = aspect();
    if (m_orthographic) {
        // Half the visible height: size 5 at aspect 2 spans -10..10 by -5..5.
        const float h = m_orthographicSize;
        return glm::ortho(-h * a, h * a, -h, h, m_nearClip, m_farClip);
    }
    return glm::perspective(glm::radians(m_fieldOfView), a, m_nearClip, m_farClip);
}

} // namespace pa
