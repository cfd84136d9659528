#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace pa {
class SceneObject;
}

/// Drifts its object along world +z and steps its three stacks through five arrangements: D (or a
/// swipe right) one state forward, A (or a swipe left) one back, one step at a time.
class StackShift : public pa::Component {
public:
    /// The stacks; indices 0, 1 and 2 are moved.
    std::vector<pa::Ref<pa::SceneObject>> m_stacks;
    /// Current arrangement, 0 to 4.
    int state = 0;
    /// A key press may start a step.
    bool m_canSwipe = true;
    /// Duration of every step tween, seconds.
    float m_swipeTime = 0.15f;
    /// Forward drift along world z, units per second.
    float m_forwardSpeed = 0.1f;

    /// Fewest stacks the steps use.
    static constexpr std::size_t kStackCount = 3;
    /// Shortest horizontal finger travel, in pixels, that counts as a swipe.
    static constexpr float kSwipeMinPixels = 60.0f;

    /// Drifts, then starts the step of a key press (or swipe) when swiping is allowed.
    void Update() override;

    static void Describe(pa::TypeBuilder<StackShift>& t);

private:
    /// One stack's move within a step: a world y change, then a world z change.
    struct Move {
        int stack;
        float dy;
        float dz;
    };
    /// The moves of one step, in order.
    struct Step {
        int count;
        Move moves[2];
    };
    /// forward[s] leads from state s to s + 1; backward[s] from s + 1 back to s.
    static const Step kForwardSteps[4];
    static const Step kBackwardSteps[4];

    /// Sets the new state and starts the step's tweens; the last z tween re-allows swiping.
    void StartStep(int newState, const Step& step);
    /// Which way a finger lifted this frame swiped: +1 right, -1 left, 0 none.
    int SwipeThisFrame();

    pa::Vec2 m_touchStart{0.0f};
    bool m_touchTracked = false;
};
