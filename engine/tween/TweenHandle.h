#pragma once

#include "engine/core/CallbackOwner.h"
#include "engine/core/Routine.h"
#include "engine/core/SlotMap.h"
#include "engine/tween/LoopType.h"

#include <cstdint>
#include <functional>

namespace pa {

class Tweener;
class TweenNode;

/// Identity of one tween or sequence inside its Tweener; stale ids resolve to nothing.
using TweenId = SlotMap<TweenNode*>::Id;

/// The controls shared by tweens and sequences. A handle is a small value: copies name the same
/// tween, and a handle whose tween has ended (or a default-made one) ignores every call. A handle
/// must not be used after its world is gone.
namespace detail {
/// Suspends a routine until a tween or sequence has ended (see TweenDone).
struct TweenAwaiter {
    Tweener* tweener = nullptr;
    TweenId id;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
} // namespace detail

template <class Self> class TweenHandle {
public:
    /// Waits seconds before playing; only takes effect before the tween starts.
    Self& SetDelay(float seconds);
    /// Plays count loops of the given kind (-1 or any negative: forever; 0 counts as 1).
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Runs callback once, at the true end (never for an endless loop unless killed completing),
    /// unless owner was destroyed by then.
    Self& OnComplete(CallbackOwner owner, std::function<void()> callback);
    /// Stops the tween; with complete, first jumps to the end values (the end of the current loop
    /// when endless) and runs the completion callback.
    void Kill(bool complete = false);
    /// True until the tween completes, is killed or loses its target.
    bool IsActive() const;
    /// Lets a routine wait for the end of the tween (see TweenDone).
    detail::TweenAwaiter operator co_await() const { return {m_tweener, m_id}; }

protected:
    TweenHandle() = default;
    TweenHandle(Tweener* tweener, TweenId id) : m_tweener(tweener), m_id(id) {}
    /// The live node of this handle, or nullptr.
    TweenNode* node() const;

    Tweener* m_tweener = nullptr;
    TweenId m_id;

    friend class Sequence;
};

/// `co_await TweenDone(tween)` in a routine waits until the tween or sequence has ended. When it
/// completes, the routine resumes right after the completion callback, in the same call (the tween
/// phase, for a tween that plays to its end), so a step moved from the callback to after the await
/// runs in the same frame and the same order. A tween that is killed or loses its target (its
/// object destroyed) resumes the routine too, in the next routine phase; the routine checks what
/// it still has. A handle whose tween has already ended does not wait at all.
template <class Self> detail::TweenAwaiter TweenDone(const TweenHandle<Self>& tween) {
    return tween.operator co_await();
}

} // namespace pa
