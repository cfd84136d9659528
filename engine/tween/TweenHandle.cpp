/*
 * Turns calls on a handle into changes to the node it names. Each call finds the node again by id
 * through the Tweener, so no node pointer is kept between calls. The chained setters skip a node
 * that is no longer running and return the handle either way, so a chain carries on. The member
 * templates are defined here rather than in the header, so the explicit instantiations at the end
 * must name each handle type that uses them.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/Tweener.h"

#include <algorithm>

namespace pa {

bool detail::TweenAwaiter::await_ready() const noexcept {
    const TweenNode* n = tweener ? tweener->Find(id) : nullptr;
    return !n || !n->running();
}

void detail::TweenAwaiter::await_suspend(Routine::Handle h) const {
    auto& promise = h.promise();
    promise.wait = RoutineWait::Signal;
    // Looks the node up again, since it may have ended after await_ready; wake(false) then keeps
    // the routine from waiting for an end that has already passed.
    promise.subscribe = [t = tweener, id = id](RoutineWake wake) {
        TweenNode* n = t ? t->Find(id) : nullptr;
        if (n && n->running())
            n->AddWaiter(std::move(wake));
        else
            wake(false);
    };
}

template <class Self> TweenNode* TweenHandle<Self>::node() const {
    return m_tweener ? m_tweener->Find(m_id) : nullptr;
}

template <class Self> Self& TweenHandle<Self>::SetDelay(float seconds) {
    // begun() stays false while the delay runs down, so the delay can still be changed during that
    // time.
    if (TweenNode* n = node(); n && n->running() && !n->begun())
        n->m_delay = std::max(0.0f, seconds);
    return static_cast<Self&>(*this);
}

template <class Self> Self& TweenHandle<Self>::SetLoops(int count, LoopType type) {
    if (TweenNode* n = node(); n && n->running()) n->SetLoops(count, type);
    return static_cast<Self&>(*this);
}

template <class Self>
Self& TweenHandle<Self>::OnComplete(CallbackOwner owner, std::function<void()> callback) {
    if (TweenNode* n = node(); n && n->running())
        n->m_onComplete = WhileOwned(owner, std::move(callback));
    return static_cast<Self&>(*this);
}

template <class Self> void TweenHandle<Self>::Kill(bool complete) {
    TweenNode* n = node();
    if (!n || !n->running()) return;
    if (complete)
        n->CompleteNow();
    else
        n->SetState(TweenNode::State::Killed);
}

template <class Self> bool TweenHandle<Self>::IsActive() const {
    const TweenNode* n = node();
    return n && n->running() && n->TargetAlive();
}

template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

} // namespace pa
