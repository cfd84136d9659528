#include "app/editor/EditorCamera.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/visual/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pa::app {

namespace {
constexpr float kMaxPitch = 89.0f;
constexpr float kMinDistance = 0.5f;
constexpr float kMaxDistance = 500.0f;
constexpr float kEndOnCosine = 0.97f;     // within about 14 degrees of the line of sight
constexpr float kMinDeterminant = 1e-12f; // below it an object's box is flat for picking
} // namespace

void EditorCamera::LookFrom(const Vec3& position, const Quat& rotation, float distance) {
    const Vec3 f = glm::normalize(rotation * kForward);
    // Forward has y = -sin(pitch), hence the minus sign. The inner clamp keeps rounding just past
    // 1 from making asin return NaN.
    m_pitch =
        std::clamp(glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f))), -kMaxPitch, kMaxPitch);
    m_yaw = glm::degrees(std::atan2(f.x, f.z));
    m_distance = std::clamp(distance, kMinDistance, kMaxDistance);
    // Uses Forward() rather than f, so View gives back exactly this position, up to rounding, even
    // when the pitch was clamped.
    m_target = position + Forward() * m_distance;
}

Vec3 EditorCamera::Forward() const {
    const float yaw = glm::radians(m_yaw);
    const float pitch = glm::radians(m_pitch);
    return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

void EditorCamera::Orbit(const Vec2& pixels) {
    m_yaw += pixels.x * kOrbitDegreesPerPixel;
    // Pixels count upwards, so dragging up lowers the pitch: 100 pixels up take 30 degrees off it.
    m_pitch = std::clamp(m_pitch - pixels.y * kOrbitDegreesPerPixel, -kMaxPitch, kMaxPitch);
}

void EditorCamera::Pan(const Vec2& pixels, int screenHeight) {
    if (screenHeight <= 0) return;
    // The view is 2 * distance * tan(fov / 2) high at the target's depth. At distance 10, 60
    // degrees and 1000 pixels, a pixel is about 0.0115 units.
    const float unitsPerPixel = 2.0f * m_distance * std::tan(glm::radians(m_fieldOfView) * 0.5f) /
                                static_cast<float>(screenHeight);
    const Quat r = LookRotation(Forward());
    // The target moves against the drag, which makes the scene appear to move with it.
    m_target -= (r * kRight) * (pixels.x * unitsPerPixel) + (r * kUp) * (pixels.y * unitsPerPixel);
}

void EditorCamera::Zoom(float steps) {
    // Steps multiply up: from 10, one step gives 8.5 and a step back about 11.8.
    m_distance = std::clamp(m_distance * std::pow(kZoomStep, steps), kMinDistance, kMaxDistance);
}

RenderView EditorCamera::View(const Color& clearColor) const {
    RenderView v;
    v.rotation = LookRotation(Forward());
    v.position = m_target - Forward() * m_distance;
    v.fieldOfView = m_fieldOfView;
    v.clearColor = clearColor;
    return v;
}

Ray EditorCamera::ScreenRay(const Vec2& pixel, int width, int height) const {
    const RenderView v = View(Color(0.0f));
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const float t = std::tan(glm::radians(m_fieldOfView) * 0.5f);
    // Maps the pixel to -1..1 across the view, then to the plane one unit ahead; the centre pixel
    // gives 0, and max() avoids dividing by a zero size.
    const float x = (2.0f * pixel.x / static_cast<float>(std::max(width, 1)) - 1.0f) * t * aspect;
    const float y = (2.0f * pixel.y / static_cast<float>(std::max(height, 1)) - 1.0f) * t;
    Ray ray;
    ray.origin = v.position;
    ray.direction = glm::normalize(v.rotation * Vec3(x, y, 1.0f));
    return ray;
}

namespace {

// Distance along ray to the unit box of o, or a negative number when it misses.
float HitUnitBox(const SceneObject& o, const Ray& ray) {
    // A flattened object (a scale of 0 on some axis) has no inverse: its box has no inside for a
    // ray to enter, and the inverse's NaNs would read as a hit at distance 0.
    const Mat4 toWorld = o.transform().localToWorld();
    const float det = glm::determinant(glm::mat3(toWorld));
    if (!std::isfinite(det) || std::abs(det) < kMinDeterminant) return -1.0f;
    const Mat4 toLocal = glm::inverse(toWorld);
    const Vec3 origin = Vec3(toLocal * Vec4(ray.origin, 1.0f));
    const Vec3 dir = Vec3(toLocal * Vec4(ray.direction, 0.0f));
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::abs(dir[i]) < 1e-9f) {
            if (origin[i] < -0.5f || origin[i] > 0.5f) return -1.0f;
            continue;
        }
        float a = (-0.5f - origin[i]) / dir[i];
        float b = (0.5f - origin[i]) / dir[i];
        if (a > b) std::swap(a, b);
        near = std::max(near, a);
        far = std::min(far, b);
    }
    if (near > far || far < 0.0f) return -1.0f;
    // The local parameter is the world one: the direction was carried over unnormalised.
    return std::max(near, 0.0f);
}

// Returning on an inactive object skips its children too. Objects without a mesh are still
// searched below, and on equal distances the first one found stays.
void Pick(const SceneObject& o, const Ray& ray, const SceneObject*& best, float& bestDistance) {
    if (!o.activeInHierarchy()) return;
    if (o.GetComponent<MeshRenderer>()) {
        const float d = HitUnitBox(o, ray);
        if (d >= 0.0f && d < bestDistance) {
            bestDistance = d;
            best = &o;
        }
    }
    for (const SceneObject* child : o.children())
        Pick(*child, ray, best, bestDistance);
}

} // namespace

SceneObject* PickObject(const Scene& scene, const Ray& ray) {
    const SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const SceneObject* root : scene.roots())
        Pick(*root, ray, best, bestDistance);
    // The scene is only read here; the cast hands the caller an object it may change.
    return const_cast<SceneObject*>(best);
}

float AxisDrag(const RenderView& view, const Vec3& origin, const Vec3& axis, const Vec2& pixels,
               int width, int height) {
    // Nearly along the line of sight, an axis shows as a stub and a drag would fling the object.
    const Vec3 sight = origin - view.position;
    // The length tests come first because normalising a zero vector would divide by zero.
    if (glm::length(sight) < 1e-6f || glm::length(axis) < 1e-6f ||
        std::abs(glm::dot(glm::normalize(sight), glm::normalize(axis))) > kEndOnCosine)
        return 0.0f;
    const Vec3 a = view.WorldToPixel(origin, width, height);
    const Vec3 b = view.WorldToPixel(origin + axis, width, height);
    const Vec2 drawn(b.x - a.x, b.y - a.y);
    const float lengthSquared = glm::dot(drawn, drawn);
    if (lengthSquared < 1e-6f || a.z <= 0.0f) return 0.0f; // seen end-on or behind the camera
    // Projects the drag onto the drawn axis. With the axis drawn as (50, 0), a drag of (100, 20)
    // gives 5000 / 2500 = 2; movement across the axis counts for nothing.
    return glm::dot(pixels, drawn) / lengthSquared;
}

} // namespace pa::app
