#pragma once

#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

#include <functional>

namespace pa {

class World;

/// Handle of a sequence: tweens, nested sequences, intervals and callbacks laid out on one
/// timeline that plays as a whole, with its own delay, loops and completion. A sequence is
/// built in the frame it is made and starts playing at the next tween phase, like a tween.
///
/// Members are taken over by the sequence: they must not have started yet, their own delay and
/// loops play inside their slot (an endless member plays one loop), and their completion
/// callbacks run each time the sequence plays them to their end. Callbacks on the timeline run
/// when it passes them going forwards (yoyo loops play the timeline backwards without them).
/// Killing the sequence kills its members. A member whose target is destroyed drops out; when
/// every member that has a target has lost it, the sequence stops silently.
class Sequence : public TweenHandle<Sequence> {
public:
    /// An empty handle: never active.
    Sequence() = default;

    /// Makes an empty sequence in world.
    static Sequence Create(World& world);

    /// Places tween at the end of the timeline.
    Sequence& Append(const Tween& tween);
    /// Places a sequence at the end of the timeline.
    Sequence& Append(const Sequence& sequence);
    /// Places tween at the start time of the member added last.
    Sequence& Join(const Tween& tween);
    /// Places a sequence at the start time of the member added last.
    Sequence& Join(const Sequence& sequence);
    /// Places tween at time seconds from the start of the timeline.
    Sequence& Insert(float time, const Tween& tween);
    /// Places a sequence at time seconds from the start of the timeline.
    Sequence& Insert(float time, const Sequence& sequence);
    /// Lengthens the timeline by seconds of nothing.
    Sequence& AppendInterval(float seconds);
    /// Runs callback at the end of the timeline as it stands now, unless owner is gone by then.
    Sequence& AppendCallback(CallbackOwner owner, std::function<void()> callback);
    /// Runs callback at time seconds from the start of the timeline, unless owner is gone by then.
    Sequence& InsertCallback(float time, CallbackOwner owner, std::function<void()> callback);

    /// Length of one loop of the timeline in seconds.
    float Duration() const;

private:
    using TweenHandle<Sequence>::TweenHandle;
    Sequence& Place(TweenNode* member, double time, bool join);
};

} // namespace pa
