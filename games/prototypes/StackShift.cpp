/*
 * Turns key presses and finger swipes into tweened moves of three stacks, looked up in two step
 * tables. Update reads the input and picks a table row, and StartStep locks further steps, tweens
 * the stacks and unlocks when the last tween completes. The state number selects the row, so it
 * has to agree with where the stacks stand.
 */
#include "games/prototypes/StackShift.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"

#include <cmath>

namespace {
constexpr int kLastState = 4;
} // namespace

// Run in full, the four rows take each stack 4 back in z, while y changes by +2 for stack 0, 0 for
// stack 1 and -2 for stack 2.
const StackShift::Step StackShift::kForwardSteps[4] = {
    {2, {{2, -1.0f, -2.0f}, {1, -1.0f, -2.0f}}},
    {1, {{2, -1.0f, -2.0f}}},
    {1, {{0, +1.0f, -2.0f}}},
    {2, {{1, +1.0f, -2.0f}, {0, +1.0f, -2.0f}}},
};

// Each row negates the forward row of the same index, so a step there and back cancels out.
const StackShift::Step StackShift::kBackwardSteps[4] = {
    {2, {{2, +1.0f, +2.0f}, {1, +1.0f, +2.0f}}},
    {1, {{2, +1.0f, +2.0f}}},
    {1, {{0, -1.0f, +2.0f}}},
    {2, {{1, -1.0f, +2.0f}, {0, -1.0f, +2.0f}}},
};

void StackShift::Describe(pa::TypeBuilder<StackShift>& t) {
    t.Field("m_stacks", &StackShift::m_stacks)
        .Check(
            [](const StackShift& s) {
                if (s.m_stacks.size() < kStackCount) return false;
                for (std::size_t i = 0; i < kStackCount; ++i) {
                    if (!s.m_stacks[i]) return false;
                }
                return true;
            },
            "needs three stacks: entries 0, 1 and 2 must name objects");
    t.Field("state", &StackShift::state).Range(0.0f, static_cast<float>(kLastState));
    t.Field("m_canSwipe", &StackShift::m_canSwipe);
    t.Field("m_swipeTime", &StackShift::m_swipeTime).Range(0.0f, 10.0f);
    t.Field("m_forwardSpeed", &StackShift::m_forwardSpeed);
}

void StackShift::Update() {
    transform().Translate(pa::Vec3(0.0f, 0.0f, world().time().deltaTime * m_forwardSpeed));
    // Read before the lock is tested, so touch tracking goes on during a step and a swipe that
    // ends meanwhile is dropped, not kept for later.
    const int swipe = SwipeThisFrame();
    if (!m_canSwipe) return;
    const pa::Input& input = world().Service<pa::Input>();
    if ((input.GetKeyDown(pa::Key::D) || swipe > 0) && state >= 0 && state < kLastState)
        StartStep(state + 1, kForwardSteps[state]);
    // The lock is tested again because the forward branch may just have started a step. Going back
    // from state 2 uses row 1, the row that undoes 1 to 2.
    if (m_canSwipe && (input.GetKeyDown(pa::Key::A) || swipe < 0) && state > 0 &&
        state <= kLastState)
        StartStep(state - 1, kBackwardSteps[state - 1]);
}

void StackShift::StartStep(int newState, const Step& step) {
    // A scene that names too few stacks was refused at load; one whose stack died since skips it.
    m_canSwipe = false;
    // Changes when the step starts, so during the tweens it already names the arrangement being
    // moved to.
    state = newState;
    pa::Tween last;
    for (int i = 0; i < step.count; ++i) {
        const Move& m = step.moves[i];
        if (static_cast<std::size_t>(m.stack) >= m_stacks.size()) continue;
        pa::SceneObject* stack = m_stacks[static_cast<std::size_t>(m.stack)].get();
        if (!stack) continue;
        const pa::Vec3 p = stack->transform().position();
        pa::Tween::MoveY(stack->transform(), p.y + m.dy, m_swipeTime);
        // The tweens of a step share one duration, so the last one started can stand for the end
        // of the whole step.
        last = pa::Tween::MoveZ(stack->transform(), p.z + m.dz, m_swipeTime);
    }
    if (last.IsActive())
        last.OnComplete(*this, [this] { m_canSwipe = true; });
    else
        m_canSwipe = true; // nothing moved, so nothing can finish: never block later presses
}

int StackShift::SwipeThisFrame() {
    const pa::Input& input = world().Service<pa::Input>();
    if (input.touchCount() == 0) return 0;
    const pa::Touch& t = input.GetTouch(0);
    if (t.phase == pa::TouchPhase::Began) {
        m_touchStart = t.position;
        m_touchTracked = true;
        return 0;
    }
    if (t.phase != pa::TouchPhase::Ended || !m_touchTracked) return 0;
    m_touchTracked = false;
    const pa::Vec2 travel = t.position - m_touchStart;
    // A swipe must be long enough and more sideways than vertical: travel (80, 30) gives 1, (80,
    // 90) gives 0 and (-60, 0) gives -1.
    if (std::abs(travel.x) < kSwipeMinPixels || std::abs(travel.x) <= std::abs(travel.y)) return 0;
    return travel.x > 0.0f ? 1 : -1;
}
