// Routines that wait for tweens: when they resume, and that a tween ending early never strands
// them.
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pa {
namespace {

// Checks in which frame, and in what order, a routine suspended on a tween or sequence goes on.
// Routines, completion callbacks and LateUpdate write "text@frame" lines to one shared log, so
// order is read from positions in it and timing from the number after the @. The tests start a
// routine with a handle, step the world and look for the line written after the co_await. The wait
// may end by completion, by either form of Kill, by loss of the target, or be cut off by stopping
// the routine.
class Waiter : public Component {
public:
    std::vector<std::string> log;
    void Note(const std::string& what) {
        log.push_back(what + "@" + std::to_string(world().time().frameCount));
    }
    // Both parameters are taken by value because the coroutine frame keeps its own copies; a
    // temporary string made from a literal is gone by the time the routine resumes.
    Routine AwaitThen(Tween t, std::string what) {
        co_await TweenDone(t);
        Note(what);
    }
    Routine AwaitTwice(Tween first, float secondTo) {
        co_await first;
        Note("first");
        // Created only after the first wait ends, so its start depends on the phase in which the
        // routine was resumed.
        co_await Tween::LocalMoveY(transform(), secondTo, 0.25f);
        Note("second");
    }
    // A per-frame marker: a line found before "late@N" with the same N was written before
    // LateUpdate of that frame.
    void LateUpdate() override { Note("late"); }
};

class TweenAwait : public ::testing::Test {
protected:
    TweenAwait() : r(w->CreateObject("r").AddComponent<Waiter>()), a(w->CreateObject("a")) {}
    // Must stay above r and a: members are initialised in declaration order, and both references
    // come from this world.
    test::TestWorld w;
    Waiter& r;
    SceneObject& a;
};

TEST_F(TweenAwait, ResumesRightAfterTheCompletionInItsFrame) {
    Tween t =
        Tween::LocalMoveX(a.transform(), 1.0f, 0.5f).OnComplete(r, [this] { r.Note("callback"); });
    Tween::LocalMoveZ(a.transform(), 1.0f, 0.5f).OnComplete(r, [this] {
        r.Note("next-callback");
    });
    r.StartRoutine(r.AwaitThen(t, "resumed"));
    w.RunFor(1.0f);
    std::vector<std::string> seen;
    // Drops the LateUpdate markers, leaving just the three lines whose order is compared by index.
    for (const std::string& s : r.log)
        if (s.rfind("late", 0) != 0) seen.push_back(s);
    ASSERT_EQ(seen.size(), 3u);
    const std::string frame = seen[0].substr(seen[0].find('@'));
    EXPECT_EQ(seen[0], "callback" + frame);
    // Same frame, after the callback and before the next tween's completion: the tween phase.
    EXPECT_EQ(seen[1], "resumed" + frame);
    EXPECT_EQ(seen[2], "next-callback" + frame);
    // Before that frame's LateUpdate.
    const auto at = std::find(r.log.begin(), r.log.end(), "resumed" + frame);
    ASSERT_NE(at, r.log.end());
    // The search begins at the resumed line, so a marker written earlier in the log would not
    // satisfy it.
    EXPECT_NE(std::find(at, r.log.end(), "late" + frame), r.log.end());
    EXPECT_NEAR(a.transform().localPosition().x, 1.0f, 1e-5f);
}

TEST_F(TweenAwait, ATweenStartedAfterTheAwaitKeepsTheCallbackTiming) {
    // The second tween, made where a completion callback would make it, ends on the same frame
    // as one chained through callbacks.
    std::int64_t chainedEnd = -1;
    Tween::LocalMoveX(a.transform(), 1.0f, 0.25f).OnComplete(r, [&] {
        Tween::LocalMoveY(a.transform(), 1.0f, 0.25f).OnComplete(r, [&] {
            chainedEnd = w->time().frameCount;
        });
    });
    // Same durations and same starting frame as the callback chain above. The ends match only if
    // the routine makes its second tween in the frame where the callback makes its own.
    r.StartRoutine(r.AwaitTwice(Tween::LocalMoveX(r.transform(), 1.0f, 0.25f), 1.0f));
    w.RunFor(1.0f);
    ASSERT_GT(chainedEnd, 0);
    ASSERT_EQ(std::count_if(r.log.begin(), r.log.end(),
                            [](const std::string& s) { return s.rfind("second", 0) == 0; }),
              1);
    EXPECT_NE(std::find(r.log.begin(), r.log.end(), "second@" + std::to_string(chainedEnd)),
              r.log.end());
    EXPECT_NEAR(r.transform().localPosition().y, 1.0f, 1e-5f);
}

TEST_F(TweenAwait, KillingTheTweenResumesTheRoutineNextRoutinePhase) {
    Tween t = Tween::LocalMoveX(a.transform(), 1.0f, 1.0f);
    RoutineHandle h = r.StartRoutine(r.AwaitThen(t, "resumed"));
    w.Frames(3);
    t.Kill();
    const std::int64_t killedAt = w->time().frameCount;
    // Kill without completing does not resume the routine from inside the call; it is still
    // counted as running until the next frame.
    EXPECT_EQ(w->scheduler().runningCount(), 1u);
    w.Frame();
    ASSERT_FALSE(r.log.empty());
    EXPECT_NE(std::find(r.log.begin(), r.log.end(), "resumed@" + std::to_string(killedAt + 1)),
              r.log.end());
    EXPECT_EQ(w->scheduler().runningCount(), 0u);
    (void)h;
}

TEST_F(TweenAwait, KillingCompletingResumesAtOnce) {
    Tween t =
        Tween::LocalMoveX(a.transform(), 1.0f, 1.0f).OnComplete(r, [this] { r.Note("callback"); });
    r.StartRoutine(r.AwaitThen(t, "resumed"));
    w.Frames(2);
    t.Kill(true);
    const std::string frame = "@" + std::to_string(w->time().frameCount);
    // No frame runs after Kill(true), so callback and resumption both happen inside that call and
    // are the last two lines, behind the marker of frame 2.
    ASSERT_GE(r.log.size(), 2u);
    EXPECT_EQ(r.log[r.log.size() - 2], "callback" + frame);
    EXPECT_EQ(r.log.back(), "resumed" + frame);
}

TEST_F(TweenAwait, ADestroyedTargetResumesTheRoutine) {
    Tween t =
        Tween::LocalMoveX(a.transform(), 1.0f, 1.0f).OnComplete(r, [this] { r.Note("callback"); });
    r.StartRoutine(r.AwaitThen(t, "resumed"));
    w.Frames(2);
    w->Destroy(a);
    // Destroy takes effect at the end of a frame, so several frames are run to cover both the
    // removal and the resumption after it.
    w.Frames(3);
    EXPECT_EQ(std::count_if(r.log.begin(), r.log.end(),
                            [](const std::string& s) { return s.rfind("resumed", 0) == 0; }),
              1);
    EXPECT_EQ(std::count_if(r.log.begin(), r.log.end(),
                            [](const std::string& s) { return s.rfind("callback", 0) == 0; }),
              0);
    EXPECT_EQ(w->scheduler().runningCount(), 0u);
}

TEST_F(TweenAwait, AnEndedOrEmptyTweenDoesNotWait) {
    Tween t = Tween::LocalMoveX(a.transform(), 1.0f, 0.1f);
    w.RunFor(0.5f);
    ASSERT_FALSE(t.IsActive());
    r.StartRoutine(r.AwaitThen(t, "ended"));
    r.StartRoutine(r.AwaitThen(Tween(), "empty"));
    // No frame is stepped after the two StartRoutine calls, so both lines must have been written
    // before those calls returned.
    const std::string frame = "@" + std::to_string(w->time().frameCount);
    EXPECT_NE(std::find(r.log.begin(), r.log.end(), "ended" + frame), r.log.end());
    EXPECT_NE(std::find(r.log.begin(), r.log.end(), "empty" + frame), r.log.end());
}

TEST_F(TweenAwait, AStoppedRoutineIsNotResumedWhenTheTweenEnds) {
    Tween t = Tween::LocalMoveX(a.transform(), 1.0f, 0.25f);
    RoutineHandle h = r.StartRoutine(r.AwaitThen(t, "resumed"));
    w.Frame();
    r.StopRoutine(h);
    w.RunFor(0.5f);
    // Stopping the routine leaves the tween alone: it still runs out its 0.25 s, with nobody left
    // to resume.
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(std::count_if(r.log.begin(), r.log.end(),
                            [](const std::string& s) { return s.rfind("resumed", 0) == 0; }),
              0);
    EXPECT_EQ(w->scheduler().runningCount(), 0u);
}

TEST_F(TweenAwait, ASequenceIsAwaitedLikeATween) {
    Sequence s = Sequence::Create(w.world())
                     .Append(Tween::LocalMoveX(a.transform(), 1.0f, 0.25f))
                     .Append(Tween::LocalMoveY(a.transform(), 1.0f, 0.25f));
    std::int64_t endAt = -1;
    s.OnComplete(r, [&] { endAt = w->time().frameCount; });
    // A static function with parameters, not a capturing lambda: captures live in the closure
    // object, which may be gone when the coroutine resumes, while parameters are kept in its
    // frame.
    struct Local {
        static Routine Run(Waiter& r, Sequence s) {
            co_await TweenDone(s);
            r.Note("sequence");
        }
    };
    r.StartRoutine(Local::Run(r, s));
    w.RunFor(1.0f);
    ASSERT_GT(endAt, 0);
    EXPECT_NE(std::find(r.log.begin(), r.log.end(), "sequence@" + std::to_string(endAt)),
              r.log.end());
}

} // namespace
} // namespace pa
