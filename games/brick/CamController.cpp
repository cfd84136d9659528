/*
 * Moves a camera rig towards its target frame by frame, and widens the camera's view on narrow
 * screens so the framed width stays visible. Start has to record the scene's own field of view
 * first, because FitView derives each fit from it and does nothing without it. FrameEndView
 * searches for the nearest eye position that shows a set of points and stores it as an ending
 * offset and a held x. Update uses the held x at once while x is frozen, but the offset only after
 * MoveToEndOffset.
 */
#include "games/brick/CamController.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"

#include <algorithm>
#include <cmath>

namespace Brick {

void CamController::Describe(pa::TypeBuilder<CamController>& t) {
    t.Field("m_offset", &CamController::offset, &CamController::SetOffset)
        .Field("m_endingOffset", &CamController::m_endingOffset)
        .Field("m_freezeXPos", &CamController::m_freezeXPos)
        .Field("m_target", &CamController::m_target)
        .Field("m_moveX", &CamController::m_moveX)
        .Field("m_frameAspect", &CamController::m_frameAspect);
}

// Half the visible width goes with the tangent of half the angle times the aspect, so keeping the
// width means scaling that tangent by frameAspect / aspect. For 60 degrees framed at aspect 1 and
// shown at 0.5, tan 30 = 0.577 becomes 1.155, or about 98 degrees. A frame aspect of 0 turns the
// widening off.
float CamController::FieldOfViewFor(float fieldOfView, float frameAspect, float aspect) {
    if (frameAspect <= 0.0f || aspect <= 0.0f || aspect >= frameAspect) return fieldOfView;
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * frameAspect / aspect;
    return glm::degrees(2.0f * std::atan(halfHeight));
}

namespace {
// Screen margin left beside what the ending view frames, in pixels.
constexpr float kFrameMargin = 16.0f;
// The view never comes nearer than this to the points it frames, and the search for the nearest
// view that shows them all stops within this much distance.
constexpr float kNearestFrame = 1.0f;
constexpr float kFarthestFrame = 200.0f;
constexpr float kFrameTolerance = 0.01f;
constexpr int kCentringSteps = 6;

// Where the points fall on a screen of size seen from eye (turned q), as pixel bounds; false when
// one lies behind the eye.
bool Project(const std::vector<pa::Vec3>& points, const pa::Vec3& eye, const pa::Quat& q,
             float tanHalf, float aspect, const pa::Vec2& size, pa::Vec2& lo, pa::Vec2& hi) {
    const pa::Quat inverse = glm::inverse(q);
    // The bounds start inverted so that the first point sets both ends.
    lo = pa::Vec2(1e30f);
    hi = pa::Vec2(-1e30f);
    for (const pa::Vec3& p : points) {
        const pa::Vec3 v = inverse * (p - eye);
        // The projection divides by depth, so a point half a unit or less in front of the eye is
        // refused too.
        if (v.z <= kNearestFrame * 0.5f) return false;
        const pa::Vec2 s{size.x * 0.5f * (1.0f + v.x / (v.z * tanHalf * aspect)),
                         size.y * 0.5f * (1.0f + v.y / (v.z * tanHalf))};
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return true;
}
} // namespace

bool CamController::FrameEndView(const std::vector<pa::Vec3>& points, pa::Vec2 lo, pa::Vec2 hi,
                                 const pa::Vec3& target) {
    pa::SceneObject* eye = object().child(0);
    const auto* camera = eye ? eye->GetComponent<pa::Camera>() : nullptr;
    if (!camera || points.empty() || camera->orthographic()) return false;
    // The fit comes first because the angle read below must suit the present screen.
    FitView();
    const pa::Vec2 size = camera->screenSize();
    lo += pa::Vec2(kFrameMargin);
    hi -= pa::Vec2(kFrameMargin);
    if (hi.x <= lo.x || hi.y <= lo.y) return false;
    const pa::Vec2 middle = (lo + hi) * 0.5f;
    const pa::Quat q = eye->transform().rotation();
    const pa::Vec3 forward = q * pa::Vec3(0.0f, 0.0f, 1.0f);
    const pa::Vec3 up = q * pa::Vec3(0.0f, 1.0f, 0.0f);
    const pa::Vec3 right = q * pa::Vec3(1.0f, 0.0f, 0.0f);
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView()) * 0.5f);
    const float aspect = camera->aspect();
    pa::Vec3 centre(0.0f);
    for (const pa::Vec3& p : points)
        centre += p;
    centre /= static_cast<float>(points.size());

    // The eye at distance d before the points' centre, shifted until they sit in the middle of the
    // rectangle; whether they all fit there.
    const auto place = [&](float d, pa::Vec3& at) {
        at = centre - forward * d;
        pa::Vec2 from, to;
        // One shift is exact only for points at depth d; nearer ones move more on screen and
        // farther ones less, so the centring is repeated.
        for (int i = 0; i < kCentringSteps; ++i) {
            if (!Project(points, at, q, tanHalf, aspect, size, from, to)) return false;
            const float pixelsPerUnit = size.y * 0.5f / (d * tanHalf);
            const pa::Vec2 off = (from + to) * 0.5f - middle;
            at += up * (off.y / pixelsPerUnit) + right * (off.x / pixelsPerUnit);
        }
        if (!Project(points, at, q, tanHalf, aspect, size, from, to)) return false;
        return from.x >= lo.x - 1.0f && from.y >= lo.y - 1.0f && to.x <= hi.x + 1.0f &&
               to.y <= hi.y + 1.0f;
    };
    float nearD = kNearestFrame;
    float farD = kFarthestFrame;
    pa::Vec3 at;
    // From here on farD is a distance that fits, and halving the 199-unit span reaches the
    // tolerance in 15 steps.
    if (!place(farD, at)) return false;
    while (farD - nearD > kFrameTolerance) {
        const float mid = 0.5f * (nearD + farD);
        pa::Vec3 probe;
        if (place(mid, probe))
            farD = mid;
        else
            nearD = mid;
    }
    // Until now at holds the view from the farthest distance, so the eye is placed again at the
    // distance found.
    place(farD, at);
    // The rig carries the eye at the eye's own offset.
    const pa::Vec3 rig = at - (eye->transform().position() - transform().position());
    m_endingOffset = rig - target;
    // Update ignores the offset's x while x is frozen, so the rig's x is kept separately.
    m_moveX = rig.x;
    return true;
}

void CamController::Start() {
    if (pa::SceneObject* eye = object().child(0)) {
        if (const auto* camera = eye->GetComponent<pa::Camera>())
            m_authoredFieldOfView = camera->fieldOfView();
    }
}

// Starts from the recorded angle, not the camera's current one, or the widening would compound
// with each frame.
void CamController::FitView() {
    pa::SceneObject* eye = object().child(0);
    auto* camera = eye ? eye->GetComponent<pa::Camera>() : nullptr;
    if (!camera || m_authoredFieldOfView <= 0.0f) return;
    camera->SetFieldOfView(FieldOfViewFor(m_authoredFieldOfView, m_frameAspect, camera->aspect()));
}

void CamController::Update() {
    FitView();
    pa::SceneObject* target = m_target.get();
    if (!target) return;
    const pa::Vec3 at = target->transform().position();
    const pa::Vec3 desired{m_freezeXPos ? m_moveX : at.x + m_offset.x, at.y + m_offset.y,
                           at.z + m_offset.z};
    // At 60 frames a second t is about 0.083; a frame of 0.2 seconds or longer reaches the goal
    // without overshooting.
    const float t = std::clamp(world().time().deltaTime * kFollowRate, 0.0f, 1.0f);
    transform().SetPosition(SlerpPosition(transform().position(), desired, t));
}

} // namespace Brick
