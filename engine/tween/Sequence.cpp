/*
 * Lays out tweens, nested sequences, intervals and callbacks on the SequenceNode behind a handle.
 * The public calls choose a time, and Place checks the member, takes it out of the Tweener and
 * gives its ownership to the node. Building guards these calls, so once the sequence has begun or
 * ended they leave the timeline unchanged.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/World.h"
#include "engine/tween/SequenceNode.h"
#include "engine/tween/Tweener.h"

namespace pa {

namespace {

/// The sequence behind node when it can still be built.
SequenceNode* Building(TweenNode* node) {
    // The cast gives null for a null node as well as for a node of another kind, so callers need
    // just one test.
    auto* s = dynamic_cast<SequenceNode*>(node);
    return s && s->running() && !s->begun() ? s : nullptr;
}

} // namespace

Sequence Sequence::Create(World& world) {
    Tweener& tweener = world.Service<Tweener>();
    return Sequence(&tweener, tweener.Add(std::make_unique<SequenceNode>()));
}

Sequence& Sequence::Place(TweenNode* member, double time, bool join) {
    SequenceNode* self = Building(node());
    if (!self || !member) return *this;
    // Before the first member this is 0. Intervals and callbacks do not change it, so a join after
    // an interval still lines up with the last member.
    if (join) time = self->lastStart();
    // A member must be new, free and from this world, and must not contain this sequence.
    bool ok = member->running() && !member->begun() && !member->parent() &&
              member->tweener() == m_tweener;
    // Starting at self refuses a sequence added to itself. Going up through the parents refuses an
    // outer sequence, which has no parent and so passes the test above; accepting it would close
    // an ownership loop.
    for (const TweenNode* n = self; ok && n; n = n->parent())
        ok = n != member;
    if (!ok) {
        m_tweener->world().log().Warn(
            "Sequence: a member must be a tween of this world that has not started and is in no "
            "other sequence");
        return *this;
    }
    std::unique_ptr<TweenNode> owned = m_tweener->Detach(*member);
    if (owned) self->Place(std::move(owned), time);
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    SequenceNode* self = Building(node());
    // The length is read before the member is placed, so the new member starts at the old end.
    return self ? Place(tween.node(), self->Length(), false) : *this;
}

Sequence& Sequence::Append(const Sequence& sequence) {
    SequenceNode* self = Building(node());
    return self ? Place(sequence.node(), self->Length(), false) : *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    return Place(tween.node(), 0.0, true);
}

Sequence& Sequence::Join(const Sequence& sequence) {
    return Place(sequence.node(), 0.0, true);
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    // A time past the present end leaves a gap, and a negative time is raised to 0 by the node.
    return Place(tween.node(), time, false);
}

Sequence& Sequence::Insert(float time, const Sequence& sequence) {
    return Place(sequence.node(), time, false);
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceNode* self = Building(node())) self->AddInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(CallbackOwner owner, std::function<void()> callback) {
    if (SequenceNode* self = Building(node()))
        self->PlaceCallback(self->Length(), WhileOwned(owner, std::move(callback)));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, CallbackOwner owner,
                                   std::function<void()> callback) {
    if (SequenceNode* self = Building(node()))
        self->PlaceCallback(time, WhileOwned(owner, std::move(callback)));
    return *this;
}

float Sequence::Duration() const {
    // A handle without a sequence node reports 0; before the start the value still grows as
    // members are added.
    const auto* self = dynamic_cast<const SequenceNode*>(node());
    return self ? static_cast<float>(self->CycleDuration()) : 0.0f;
}

} // namespace pa
