#pragma once

#include "engine/core/CallbackOwner.h"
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

protected:
    TweenHandle() = default;
    TweenHandle(Tweener* tweener, TweenId id) : m_tweener(tweener), m_id(id) {}
    /// The live node of this handle, or nullptr.
    TweenNode* node() const;

    Tweener* m_tweener = nullptr;
    TweenId m_id;

    friend class Sequence;
};

} // namespace pa
