#include "games/towers/BoardFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Turns world offsets from the eye into the frame of the camera tilted by tilt degrees, which
// looks along its +z with +y up.
pa::Quat ToCamera(const pa::Vec3& euler, float tilt) {
    return glm::inverse(pa::EulerToQuat(euler + pa::Vec3(tilt, 0.0f, 0.0f)));
}

bool Overlap(const pa::UiRect& a, const pa::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
} // namespace

bool BoardFrame::FitInside(const pa::Vec3& eye, const pa::Vec3& euler,
                           const std::vector<pa::Vec3>& points, pa::Vec2 screen,
                           const pa::UiRect& free, View& view) {
    // The free rectangle in normalised screen coordinates (-1 .. 1 on both axes).
    const pa::Vec2 lo = free.min / screen * 2.0f - 1.0f;
    const pa::Vec2 hi = free.max / screen * 2.0f - 1.0f;
    const float aspect = screen.x / screen.y;
    // h is the tangent of half the vertical view that the points ask for at a tilt (infinite
    // when they cannot all be shown in the free rectangle).
    auto need = [&](float tilt) {
        float h = 0.0f;
        const pa::Quat toCamera = ToCamera(euler, tilt);
        for (const pa::Vec3& p : points) {
            const pa::Vec3 c = toCamera * (p - eye);
            if (c.z <= 0.0f) return std::numeric_limits<float>::infinity();
            // A point at tangents (tx, ty) lands at (tx / (h aspect), ty / h); it must land
            // within the free span low .. high on both axes.
            auto ask = [&](float t, float low, float high) {
                if (t > 0.0f) {
                    if (high <= 0.0f) return false;
                    h = std::max(h, t / high);
                } else if (t < 0.0f) {
                    if (low >= 0.0f) return false;
                    h = std::max(h, t / low);
                }
                return true;
            };
            if (!ask(c.y / c.z, lo.y, hi.y) || !ask(c.x / c.z / aspect, lo.x, hi.x))
                return std::numeric_limits<float>::infinity();
        }
        return h > 0.0f ? h : std::numeric_limits<float>::infinity();
    };
    // A coarse look over every tilt, then a fine one around the best.
    float best = std::numeric_limits<float>::infinity();
    for (float tilt = -kMaxTilt; tilt <= kMaxTilt; tilt += kTiltStep) {
        if (const float h = need(tilt); h < best) {
            best = h;
            view.pitch = tilt;
        }
    }
    const float coarse = view.pitch;
    for (float tilt = coarse - kTiltStep; tilt <= coarse + kTiltStep; tilt += kTiltStep / 16.0f) {
        if (const float h = need(tilt); h < best) {
            best = h;
            view.pitch = std::clamp(tilt, -kMaxTilt, kMaxTilt);
        }
    }
    if (!std::isfinite(best)) return false;
    view.fieldOfView =
        std::clamp(glm::degrees(2.0f * std::atan(best)), kMinFieldOfView, kMaxFieldOfView);
    return true;
}

pa::UiRect BoardFrame::Outline(const pa::Vec3& eye, const pa::Vec3& euler, const View& view,
                               const std::vector<pa::Vec3>& points, pa::Vec2 screen) {
    const float h = std::tan(glm::radians(view.fieldOfView) * 0.5f);
    const float aspect = screen.x / screen.y;
    pa::UiRect r{pa::Vec2(std::numeric_limits<float>::max()),
                 pa::Vec2(std::numeric_limits<float>::lowest())};
    const pa::Quat toCamera = ToCamera(euler, view.pitch);
    for (const pa::Vec3& p : points) {
        const pa::Vec3 c = toCamera * (p - eye);
        if (c.z <= 0.0f) continue;
        const pa::Vec2 ndc(c.x / c.z / (h * aspect), c.y / c.z / h);
        const pa::Vec2 s = (ndc + 1.0f) * 0.5f * screen;
        r.min = glm::min(r.min, s);
        r.max = glm::max(r.max, s);
    }
    return r;
}

BoardFrame::View BoardFrame::Fit(const pa::Vec3& eye, const pa::Vec3& euler,
                                 const std::vector<pa::Vec3>& points, pa::Vec2 screen,
                                 const std::vector<pa::UiRect>& clear) {
    View view;
    if (points.empty() || screen.x <= 0.0f || screen.y <= 0.0f) return view;
    const float margin = kMargin * std::min(screen.x, screen.y);
    pa::UiRect free{pa::Vec2(margin), screen - margin};
    // Fit, then step the free rectangle's edge past the HUD elements the board still meets: first
    // those in the lower half lift the bottom edge; once none of them is met, those in the upper
    // half lower the top edge (a board that has shrunk above the hint may pass between the
    // corners of the top band).
    for (std::size_t round = 0; round <= clear.size(); ++round) {
        View next;
        if (!FitInside(eye, euler, points, screen, free, next)) break;
        view = next;
        const pa::UiRect board = Outline(eye, euler, view, points, screen);
        bool moved = false;
        for (const bool lower : {true, false}) {
            for (const pa::UiRect& e : clear) {
                if ((e.center().y < 0.5f * screen.y) != lower || !Overlap(board, e)) continue;
                if (lower)
                    free.min.y = std::max(free.min.y, e.max.y + margin);
                else
                    free.max.y = std::min(free.max.y, e.min.y - margin);
                moved = true;
            }
            if (moved) break;
        }
        if (!moved || free.min.y >= free.max.y) break;
    }
    return view;
}
