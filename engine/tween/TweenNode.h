#pragma once

// Engine-internal: the timeline record behind a Tween or Sequence handle.

#include "engine/core/Handles.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <vector>

namespace pa {

class Component;
class SceneObject;
class Tweener;
class World;

/// One tween or sequence on a timeline: its delay, loops and completion, and the playhead that the
/// Tweener (at the top level) or the owning sequence (for a member) moves. Local time runs from 0
/// through the delay and then the loops; a subclass turns (loop, time in loop) into values.
class TweenNode {
public:
    enum class State { Running, Completed, Killed };

    /// Slack for float frame sums: a boundary this close counts as reached.
    static constexpr double kEpsilon = 1e-6;

    /// A node whose loops last duration seconds each.
    explicit TweenNode(float duration);
    virtual ~TweenNode();
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    /// Moves the playhead to local time t and then, unless killed on the way, runs what is due:
    /// a pending completion request, or the completion when t reached the end.
    void Drive(double t, bool fire);
    /// Jumps to the end (of the current loop when endless), stops and runs the completion.
    void CompleteNow();
    /// Stops (Killed or Completed) without running anything; sequences pass it to their members.
    virtual void SetState(State state);

    /// Sets the loop count (negative: endless; 0 counts as 1) and kind.
    void SetLoops(int count, LoopType type);
    /// Length of one loop in seconds.
    virtual double CycleDuration() const { return m_duration; }
    /// Delay plus every loop; infinite when endless.
    double FullDuration() const;

    /// False once the target (if any) is destroyed.
    virtual bool TargetAlive() const;
    /// True when something destroyed would stop this node.
    virtual bool HasTarget() const { return static_cast<bool>(m_hasTarget); }
    /// Adds the ids of this node and of its members that animate object (or its components,
    /// when withComponents) or component.
    virtual void CollectTargeting(const Object* target, bool withComponents,
                                  std::vector<TweenId>& out) const;

    /// True until completed or killed.
    bool running() const { return m_state == State::Running; }
    /// True once the start values have been read.
    bool begun() const { return m_begun; }
    /// Local time of the playhead, delay included.
    double position() const { return m_position; }
    /// The sequence this node plays in, or nullptr at the top level.
    TweenNode* parent() const { return m_parent; }
    /// The id handles know this node by.
    TweenId id() const { return m_id; }
    /// The Tweener that owns this node.
    Tweener* tweener() const { return m_tweener; }

    // Settings, written through the handles before the node starts.
    float m_delay = 0.0f;
    int m_loops = 1;
    LoopType m_loopType = LoopType::Restart;
    Ease m_ease = kDefaultEase;
    float m_overshoot = kDefaultOvershoot;
    bool m_relative = false;
    std::function<void()> m_onComplete;

    /// Wakes wake once this node has ended (see TweenDone).
    void AddWaiter(RoutineWake wake) { m_waiters.push_back(std::move(wake)); }
    /// Wakes the routines waiting for this node: now resumes them on the spot.
    void WakeWaiters(bool now);

    /// Sets the object or component whose destruction stops this node.
    void SetTarget(Ref<Object> target);

protected:
    /// Reads start values; false when the target is gone.
    virtual bool Begin() = 0;
    /// Reads start values again, keeping the change (incremental sequences replay this way).
    virtual bool Rebase() { return Begin(); }
    /// Shows the state at time cycleTime of loop cycle; fire says whether timeline callbacks run.
    virtual void MoveTo(int cycle, double cycleTime, bool fire) = 0;

    /// Eased progress for loop cycle at cycleTime, mirrored on the way back of a yoyo.
    float Progress(int cycle, double cycleTime) const;
    /// How many whole changes the loops have added before loop cycle (incremental only).
    int Accumulated(int cycle) const { return m_loopType == LoopType::Incremental ? cycle : 0; }
    /// Runs callback, logging instead of letting an exception stop the frame.
    void Call(const std::function<void()>& callback);
    /// Makes the node start afresh, with Rebase, when next reached.
    void PrepareRebase();
    /// The world the node runs in.
    World& world() const;

    Ref<Object> m_target;
    int m_cycle = 0;

private:
    friend class Tweener;
    friend class SequenceNode;

    /// Moves the playhead; true when this call reached the end.
    bool GoTo(double t, bool fire);
    /// Runs Begin (or Rebase); kills the node when the target is gone.
    bool StartPlaying();
    /// Runs the completion callback once for this pass.
    void FireComplete();

    struct Busy {
        explicit Busy(TweenNode& n) : node(n) { ++node.m_busy; }
        ~Busy() { --node.m_busy; }
        TweenNode& node;
    };

    float m_duration;
    std::vector<RoutineWake> m_waiters;
    Tweener* m_tweener = nullptr;
    TweenNode* m_parent = nullptr;
    TweenId m_id;
    std::size_t m_listIndex = 0; // place in the Tweener's top-level list
    State m_state = State::Running;
    double m_position = 0.0;
    int m_busy = 0;
    bool m_hasTarget = false;
    bool m_begun = false;
    bool m_finished = false;
    bool m_rebase = false;
    bool m_completeRequested = false;
};

} // namespace pa
