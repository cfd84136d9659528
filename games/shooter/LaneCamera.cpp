#include "games/shooter/LaneCamera.h"

#include "engine/core/TypeBuilder.h"
#include "engine/input/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Gustorb {

namespace {
constexpr float kLowestPitch = 10.0f;
constexpr float kSteepestPitch = 80.0f;
// Halvings of the search for the nearest distance; far below a millimetre.
constexpr int kSearchSteps = 48;
} // namespace

void LaneCamera::Describe(pa::TypeBuilder<LaneCamera>& t) {
    t.Group("Level Design")
        .Field("m_frameMin", &LaneCamera::m_frameMin)
        .Field("m_frameMax", &LaneCamera::m_frameMax)
        .Check(
            [](const LaneCamera& c) {
                return c.m_frameMin.x < c.m_frameMax.x && c.m_frameMin.y <= c.m_frameMax.y &&
                       c.m_frameMin.z < c.m_frameMax.z;
            },
            "the box to frame needs m_frameMin below m_frameMax on every axis")
        .Field("m_uprightPitch", &LaneCamera::m_uprightPitch)
        .Range(kLowestPitch, kSteepestPitch)
        .Field("m_widePitch", &LaneCamera::m_widePitch)
        .Range(kLowestPitch, kSteepestPitch)
        .Field("m_sideMargin", &LaneCamera::m_sideMargin)
        .Range(0.0f, 0.4f)
        .Field("m_bottomMargin", &LaneCamera::m_bottomMargin)
        .Range(0.0f, 0.4f)
        .Field("m_topMargin", &LaneCamera::m_topMargin)
        .Range(0.0f, 0.4f);
}

void LaneCamera::Start() {
    if (pa::Camera* camera = GetComponent<pa::Camera>()) Apply(*camera);
}

void LaneCamera::LateUpdate() {
    pa::Camera* camera = GetComponent<pa::Camera>();
    if (camera && camera->aspect() != m_framedAspect) Apply(*camera);
}

void LaneCamera::Apply(pa::Camera& camera) {
    m_framedAspect = camera.aspect();
    if (camera.orthographic() || !(m_framedAspect > 0.0f)) return;
    const Framing f = FrameFor(m_framedAspect, camera.fieldOfView());
    transform().SetPosition(f.position);
    transform().SetEulerAngles(pa::Vec3(f.pitch, 0.0f, 0.0f));
}

float LaneCamera::PitchFor(float aspect) const {
    const float t = (std::log(aspect) - std::log(kUprightAspect)) /
                    (std::log(kWideAspect) - std::log(kUprightAspect));
    return std::clamp(m_uprightPitch + (m_widePitch - m_uprightPitch) * t, kLowestPitch,
                      kSteepestPitch);
}

LaneCamera::Framing LaneCamera::FrameFor(float aspect, float fieldOfView) const {
    // In the camera's axes (right, up, forward) a point p seen from the camera at
    // centre + a * up - b * forward stands at (x, y - a, z + b). It is inside the margins when
    // |x| <= (z + b) * tanX and -(z + b) * tanDown <= y - a <= (z + b) * tanUp: a nearest
    // distance b and a height a that hold for every corner of the box.
    Framing out;
    out.pitch = PitchFor(aspect);
    const float p = glm::radians(out.pitch);
    const pa::Vec3 right(1.0f, 0.0f, 0.0f);
    const pa::Vec3 up(0.0f, std::cos(p), std::sin(p));
    const pa::Vec3 forward(0.0f, -std::sin(p), std::cos(p));
    const float tanY = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float tanX = tanY * aspect * (1.0f - m_sideMargin);
    const float tanUp = tanY * (1.0f - m_topMargin);
    const float tanDown = tanY * (1.0f - m_bottomMargin);
    const pa::Vec3 centre = (m_frameMin + m_frameMax) * 0.5f;

    std::array<pa::Vec3, 8> corners{};
    for (int i = 0; i < 8; ++i) {
        const pa::Vec3 c((i & 1) ? m_frameMax.x : m_frameMin.x,
                         (i & 2) ? m_frameMax.y : m_frameMin.y,
                         (i & 4) ? m_frameMax.z : m_frameMin.z);
        const pa::Vec3 d = c - centre;
        corners[static_cast<std::size_t>(i)] =
            pa::Vec3(glm::dot(d, right), glm::dot(d, up), glm::dot(d, forward));
    }
    // The span of heights a that keeps every corner between the top and bottom margins.
    auto heights = [&](float b) {
        float lowest = -1e30f, highest = 1e30f;
        for (const pa::Vec3& c : corners) {
            lowest = std::max(lowest, c.y - (c.z + b) * tanUp);
            highest = std::min(highest, c.y + (c.z + b) * tanDown);
        }
        return std::pair(lowest, highest);
    };
    float near = 0.0f;
    for (const pa::Vec3& c : corners)
        near = std::max(near, std::abs(c.x) / tanX - c.z);
    float far = near + 1.0f;
    for (int i = 0; i < kSearchSteps && heights(far).first > heights(far).second; ++i)
        far = near + (far - near) * 2.0f;
    for (int i = 0; i < kSearchSteps; ++i) {
        const float mid = (near + far) * 0.5f;
        const auto [lowest, highest] = heights(mid);
        (lowest <= highest ? far : near) = mid;
    }
    const auto [lowest, highest] = heights(far);
    const float a = (lowest + highest) * 0.5f;
    out.position = centre + up * a - forward * far;
    return out;
}

} // namespace Gustorb
