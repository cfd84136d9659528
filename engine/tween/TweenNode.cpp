/*
 * Moves the playhead of a timeline node and decides when the node ends. Drive gives a local time
 * to GoTo, which has the start values read once the delay is over, splits the remaining time into
 * a loop and a time within it, and passes both to MoveTo. When the end is newly reached, a
 * top-level node first leaves the Running state, then its completion callback runs, then its
 * waiters wake. Callbacks may kill the node, so running() is checked again after each step that
 * can run them.
 */
#include "engine/tween/TweenNode.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pa {

TweenNode::TweenNode(float duration) : m_duration(std::max(0.0f, duration)) {}

TweenNode::~TweenNode() {
    if (m_tweener) m_tweener->Release(m_id);
}

void TweenNode::SetTarget(Ref<Object> target) {
    // Remembers that a target was given, because an empty m_target alone could mean either no
    // target or a destroyed one.
    m_hasTarget = static_cast<bool>(target);
    m_target = target;
}

bool TweenNode::TargetAlive() const {
    return !m_hasTarget || static_cast<bool>(m_target);
}

void TweenNode::CollectTargeting(const Object* target, bool withComponents,
                                 std::vector<TweenId>& out) const {
    const Object* mine = m_target.get();
    if (!mine || !running()) return;
    bool match = mine == target;
    if (!match && withComponents) {
        const auto* c = dynamic_cast<const Component*>(mine);
        match = c && static_cast<const Object*>(&c->object()) == target;
    }
    if (match) out.push_back(m_id);
}

void TweenNode::SetLoops(int count, LoopType type) {
    m_loops = count < 0 ? -1 : std::max(1, count);
    m_loopType = type;
}

// With a delay of 0.5, loops of 2 seconds and a count of 3 this gives 6.5. Infinity for endless
// loops leaves the clamp in GoTo without an upper bound.
double TweenNode::FullDuration() const {
    if (m_loops < 0) return std::numeric_limits<double>::infinity();
    return m_delay + CycleDuration() * m_loops;
}

World& TweenNode::world() const {
    return m_tweener->world();
}

void TweenNode::SetState(State state) {
    // The first end state is final: a killed node can't become Completed later.
    if (m_state != State::Running) return;
    m_state = state;
    // A top-level node that completes wakes its waiters after its completion callback.
    if (state == State::Killed || m_parent) WakeWaiters(false);
}

void TweenNode::WakeWaiters(bool now) {
    if (m_waiters.empty()) return;
    // Emptied before waking, since a resumed routine may add a new waiter to this node.
    std::vector<RoutineWake> waiters = std::move(m_waiters);
    m_waiters.clear();
    for (RoutineWake& wake : waiters)
        wake(now);
}

void TweenNode::PrepareRebase() {
    if (!running()) return;
    m_begun = false;
    m_rebase = true;
    m_finished = false;
    m_position = 0.0;
    m_cycle = 0;
}

float TweenNode::Progress(int cycle, double cycleTime) const {
    const double d = CycleDuration();
    // A loop of no length counts as fully played. Mirroring comes before easing: 0.5 seconds into
    // a 2-second yoyo loop gives 0.25, which becomes 0.75 in odd cycles.
    float f = d > 0.0 ? static_cast<float>(std::clamp(cycleTime / d, 0.0, 1.0)) : 1.0f;
    if (m_loopType == LoopType::Yoyo && (cycle & 1)) f = 1.0f - f;
    return Eased(m_ease, f, m_overshoot);
}

void TweenNode::Call(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        world().log().Error(std::string("tween callback: ") + e.what());
    }
}

bool TweenNode::StartPlaying() {
    m_begun = true;
    m_cycle = 0;
    m_finished = false;
    const bool ok = m_rebase ? Rebase() : Begin();
    m_rebase = false;
    if (!ok) SetState(State::Killed);
    return ok && running();
}

bool TweenNode::GoTo(double t, bool fire) {
    if (!running()) return false;
    Busy busy(*this);
    t = std::clamp(t, 0.0, FullDuration());
    m_position = t;
    if (t + kEpsilon < m_delay) {
        // Only a sequence moving backwards brings a started node back into its delay.
        if (m_begun) MoveTo(0, 0.0, false);
        // m_begun stays set, so playing forward again reuses the start values already read.
        m_cycle = 0;
        m_finished = false;
        return false;
    }
    if (!m_begun && !StartPlaying()) return false;

    const double d = CycleDuration();
    const double p = std::max(0.0, t - m_delay);
    int cycle = 0;
    double cycleTime = 0.0;
    bool finished = false;
    // The end belongs to the last loop: with 3 loops of 2 seconds, p = 6 gives cycle 2 at time 2,
    // not cycle 3 at time 0, while p = 5 gives cycle 2 at time 1.
    if (m_loops >= 0 && p + kEpsilon >= d * m_loops) {
        cycle = m_loops - 1;
        cycleTime = d;
        finished = true;
    } else if (d > 0.0) {
        cycle = static_cast<int>(std::floor((p + kEpsilon) / d));
        // The slack can round p up into the next cycle, which would make the difference slightly
        // negative.
        cycleTime = std::max(0.0, p - cycle * d);
    } else {
        // An endless loop of no length holds its end value.
        cycleTime = 0.0;
    }
    MoveTo(cycle, cycleTime, fire);
    if (!running()) return false;
    m_cycle = cycle;
    // True only on the pass that arrives at the end; staying there doesn't report it again.
    const bool reached = finished && !m_finished;
    m_finished = finished;
    return reached;
}

void TweenNode::Drive(double t, bool fire) {
    const bool reached = GoTo(t, fire);
    if (!running()) return;
    if (m_completeRequested) {
        m_completeRequested = false;
        CompleteNow();
        return;
    }
    if (!reached) return;
    // A sequence member stays Running here, so its sequence can play it again.
    if (!m_parent) SetState(State::Completed);
    if (fire) FireComplete();
    if (!m_parent && !running()) WakeWaiters(true);
}

void TweenNode::CompleteNow() {
    if (!running()) return;
    if (m_busy > 0) {
        // Asked from a callback of this very node: finish once the playhead is free again.
        m_completeRequested = true;
        return;
    }
    if (!TargetAlive()) {
        SetState(State::Killed);
        return;
    }
    bool fire = true;
    if (m_loops < 0) {
        // An endless node still in its delay reads its start values now, then jumps to the end of
        // its first loop.
        if (!m_begun && !StartPlaying()) return;
        Busy busy(*this);
        MoveTo(m_cycle, CycleDuration(), true);
    } else {
        fire = GoTo(FullDuration(), true);
    }
    if (!running()) return;
    m_completeRequested = false;
    SetState(State::Completed);
    if (fire) FireComplete();
    WakeWaiters(true);
}

void TweenNode::FireComplete() {
    if (!m_onComplete) return;
    // Moved out while it runs: the callback may set a new one on this very node.
    std::function<void()> callback = std::move(m_onComplete);
    m_onComplete = nullptr;
    Call(callback);
    // A node that is still running keeps its callback for the next pass, unless the callback has
    // set another.
    if (running() && !m_onComplete) m_onComplete = std::move(callback);
}

} // namespace pa
