/*
 * Turns a movement and a phase into a few posture numbers, and those numbers into matrices.
 * Evaluate depends on its arguments alone, so a phase gives the same posture each time; the two
 * turn methods only read the stored fields.
 */
#include "engine/visual/Pose.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace pa {

namespace {
constexpr float kTau = 6.28318530718f;
} // namespace

Pose Pose::Evaluate(PoseKind kind, float phase) {
    Pose p;
    p.kind = kind;
    // Keeps the fraction, so the phase may grow without limit or be negative: 2.25 becomes 0.25
    // and -0.25 becomes 0.75.
    p.phase = phase - std::floor(phase);
    const float s = std::sin(kTau * p.phase);
    switch (kind) {
    case PoseKind::None:
        break;
    case PoseKind::Idle:
        p.bob = 0.02f * s;
        p.stretch = 1.0f + 0.015f * s;
        p.armRaise = 4.0f * s;
        break;
    case PoseKind::Walk:
        // The absolute value gives two rises a cycle, one for each forward swing of a leg.
        p.bob = 0.04f * std::abs(s);
        p.swing = 30.0f * s;
        p.lean = 4.0f;
        break;
    case PoseKind::Run:
        p.bob = 0.08f * std::abs(s);
        p.swing = 50.0f * s;
        p.lean = 12.0f;
        break;
    case PoseKind::Attack: {
        // Wind up over the first 40 % of the swing, strike until 60 %, recover to the end.
        float t = p.phase;
        // Runs from 0 to -1 at 0.4, up to 1.5 at 0.6 and back to 0, without jumps; the arms thus
        // go from 40 degrees to -30, 145 and back to 40.
        float strike = t < 0.4f   ? -t / 0.4f
                       : t < 0.6f ? -1.0f + 2.5f * (t - 0.4f) / 0.2f
                                  : 1.5f * (1.0f - (t - 0.6f) / 0.4f);
        p.armRaise = 70.0f * strike + 40.0f;
        p.lean = 10.0f * std::max(0.0f, strike);
        p.bob = -0.03f * std::max(0.0f, strike);
        break;
    }
    case PoseKind::Push:
        p.lean = 22.0f;
        p.armRaise = 80.0f;
        p.swing = 20.0f * s;
        p.bob = 0.02f * std::abs(s);
        break;
    case PoseKind::Happy: {
        // Two hops a cycle with the arms up.
        float hop = std::abs(std::sin(kTau * p.phase));
        p.bob = 0.25f * hop;
        p.stretch = 1.0f + 0.08f * (hop - 0.5f);
        p.armRaise = 150.0f + 20.0f * s;
        break;
    }
    case PoseKind::Peck:
        // Half a sine wave a cycle: the lean rises from 0 to 45 degrees at phase 0.5 and returns,
        // never tipping backwards.
        p.lean = 45.0f * std::sin(kTau * 0.5f * p.phase);
        break;
    }
    return p;
}

Mat4 Pose::BodyTurn() const {
    // The matrices act on a point in reverse order: stretch along the body's own axis, then lean,
    // then lift straight up.
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(0.0f, bob, 0.0f));
    m = glm::rotate(m, glm::radians(lean), kRight);
    return glm::scale(m, Vec3(1.0f, stretch, 1.0f));
}

Mat4 Pose::LimbTurn(LimbRole role) const {
    // A hanging limb swings forward (towards +z) when turned negatively about x.
    const bool left = role == LimbRole::LeftArm || role == LimbRole::LeftLeg;
    const bool arm = role == LimbRole::LeftArm || role == LimbRole::RightArm;
    const float side = left ? 1.0f : -1.0f;
    // Walking at phase 0.25 has a swing of 30: the left leg turns -30 (forward) and the left arm
    // +30 (back).
    const float angle = arm ? side * swing - armRaise : -side * swing;
    return glm::rotate(Mat4(1.0f), glm::radians(angle), kRight);
}

} // namespace pa
