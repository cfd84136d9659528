// Sequences: layout on the timeline, callbacks, loops, killing and lost targets.
#include "engine/tween/Sequence.h"

#include "engine/core/World.h"
#include "engine/tween/Tweener.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pa {
namespace {

// Builds sequences from tweens, pauses and callbacks, runs the world to chosen moments and
// compares property values with results worked out by hand. Callbacks made by Note write a label
// and the current frame number to a shared log, so a single comparison checks both order and
// timing. A frame lasts 1/60 s, which makes 0.5 s equal to 30 frames. Sequences are put together
// before their first frame; the last tests cover what happens to members that come too late or
// already belong elsewhere.
class SequenceTest : public ::testing::Test {
protected:
    SequenceTest() : t(w->CreateObject("o").transform()) {}

    // Records what happened and in which frame.
    std::function<void()> Note(std::string what) {
        // The label is copied into the callback, which outlives this call, while the frame number
        // is read only when the callback runs.
        return [this, what] { log.push_back(what + "@" + std::to_string(w->time().frameCount)); };
    }

    // Members are initialised in the order of their declaration, so w has to stand before t, which
    // refers to an object created in it.
    test::TestWorld w;
    Transform& t;
    std::vector<std::string> log;
};

TEST_F(SequenceTest, AppendedTweensPlayOneAfterAnother) {
    Sequence s = Sequence::Create(w.world())
                     .Append(Tween::LocalMoveX(t, 1.0f, 0.5f).OnComplete(w.world(), Note("a")))
                     .AppendCallback(w.world(), Note("callback"))
                     .Append(Tween::LocalMoveX(t, 3.0f, 0.5f).OnComplete(w.world(), Note("b")))
                     .OnComplete(w.world(), Note("sequence"));
    // Two moves of 0.5 s make 1 s; the callback between them takes up no time.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    w.RunFor(0.25f);
    // Halfway through the first move the default out-quad ease gives 1 - 0.5 * 0.5 = 0.75 of the
    // way.
    EXPECT_NEAR(t.localPosition().x, 0.75f, 1e-4f);
    w.RunFor(0.5f);
    // The second move starts from where the first one ended: 1 + 2 * 0.75.
    EXPECT_NEAR(t.localPosition().x, 2.5f, 1e-4f);
    w.RunFor(0.25f);
    EXPECT_EQ(t.localPosition().x, 3.0f);
    // Within one frame the timeline's order holds: a member's completion comes before the callback
    // placed at its end, and the last member's before that of the sequence.
    EXPECT_EQ(log, (std::vector<std::string>{"a@30", "callback@30", "b@60", "sequence@60"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinInsertAndIntervalsShapeTheTimeline) {
    // The timeline: x and scale from 0 to 0.5 s, a pause until 1 s, y from 1 to 1.25 s. The
    // inserted z move runs from 0.25 to 0.75 s and the callback sits at 0.1 s; neither pushes the
    // end back or shifts what is appended.
    Sequence s = Sequence::Create(w.world())
                     .Append(Tween::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear))
                     .Join(Tween::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear))
                     .AppendInterval(0.5f)
                     .Append(Tween::LocalMoveY(t, 1.0f, 0.25f))
                     .Insert(0.25f, Tween::LocalMoveZ(t, 1.0f, 0.5f).SetEase(Ease::Linear))
                     .InsertCallback(0.1f, w.world(), Note("at 0.1"))
                     .OnComplete(w.world(), Note("end"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    w.RunFor(0.25f);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(t.localScale().x, 1.5f, 1e-4f) << "joined: runs alongside";
    EXPECT_NEAR(t.localPosition().z, 0.0f, 1e-6f) << "inserted at 0.25 s: only starting";
    // Now at 0.75 s, where the z move has just ended and the pause still has 0.25 s to go.
    w.RunFor(0.5f);
    EXPECT_EQ(t.localPosition().x, 1.0f);
    EXPECT_NEAR(t.localPosition().z, 1.0f, 1e-4f);
    EXPECT_EQ(t.localPosition().y, 0.0f) << "still in the interval";
    w.RunFor(0.5f);
    EXPECT_EQ(t.localPosition().y, 1.0f);
    // 0.1 s is frame 6 and 1.25 s is frame 75.
    EXPECT_EQ(log, (std::vector<std::string>{"at 0.1@6", "end@75"}));
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimelineAndItsCallbacks) {
    Sequence::Create(w.world())
        .InsertCallback(0.0f, w.world(), Note("start"))
        .Append(Tween::LocalMoveX(t, 1.0f, 0.5f).OnComplete(w.world(), Note("move")))
        .SetLoops(3)
        .OnComplete(w.world(), Note("done"));
    // 0.25 s into the second loop: x went back to 0 and has covered 0.75 of the way again by
    // out-quad.
    w.RunFor(0.75f);
    EXPECT_NEAR(t.localPosition().x, 0.75f, 1e-4f) << "back to the start, then halfway";
    w.RunFor(0.75f);
    EXPECT_EQ(t.localPosition().x, 1.0f);
    // The frame that ends a loop also begins the next, so "start" shares frames 30 and 60 with
    // "move". No fourth loop begins at frame 90, and "done" comes once, after the last loop.
    EXPECT_EQ(log, (std::vector<std::string>{"start@1", "move@30", "start@30", "move@60",
                                             "start@60", "move@90", "done@90"}));
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Sequence::Create(w.world())
        .Append(Tween::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::LocalMoveY(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback(w.world(), Note("end of timeline"))
        .SetLoops(2, LoopType::Yoyo);
    // The timeline is 1 s long, so 1.25 s in all means it stands at 0.75 s on the way back: y is
    // half undone and x has not begun to return.
    w.RunFor(1.25f); // a quarter back: y runs back first
    EXPECT_EQ(t.localPosition().x, 1.0f);
    EXPECT_NEAR(t.localPosition().y, 0.5f, 1e-4f);
    // 1.75 s in all puts the timeline at 0.25 s, in the middle of the x move.
    w.RunFor(0.5f);
    EXPECT_EQ(t.localPosition().y, 0.0f);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
    w.RunFor(0.25f);
    EXPECT_EQ(t.localPosition(), Vec3(0.0f));
    // The callback sits at the turning point and runs once there; the way back does not run it
    // again.
    EXPECT_EQ(log, (std::vector<std::string>{"end of timeline@60"}));
}

TEST_F(SequenceTest, EndlessYoyoVibrationUntilKilled) {
    // A dot's vibration: one punch, looped forever, yoyo.
    Sequence vibrate = Sequence::Create(w.world())
                           .Append(Tween::PunchPosition(t, {0, 0.25f, 0}, 0.2f, 1, 1.0f))
                           .SetLoops(-1, LoopType::Yoyo)
                           .OnComplete(w.world(), Note("never"));
    float high = 0.0f;
    // 120 frames are 2 s, ten plays of the 0.2 s punch, so the sequence has turned round many
    // times before it is killed.
    for (int i = 0; i < 120; ++i) {
        w.Frame();
        high = std::max(high, t.localPosition().y);
    }
    EXPECT_GT(high, 0.2f);
    EXPECT_TRUE(vibrate.IsActive());
    // Without an argument, Kill leaves the values where they are and runs no completion, so the
    // dot stays where the last frame put it.
    vibrate.Kill();
    EXPECT_FALSE(vibrate.IsActive());
    const Vec3 frozen = t.localPosition();
    w.RunFor(0.5f);
    EXPECT_EQ(t.localPosition(), frozen);
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, IncrementalLoopsCarryEveryValueOn) {
    Transform& u = w->CreateObject("u").transform();
    Sequence::Create(w.world())
        .Append(Tween::LocalMoveX(t, 1.0f, 0.25f).SetRelative())
        .Append(Tween::LocalMoveX(t, 1.0f, 0.25f).SetRelative())
        .Join(Tween::LocalMoveY(u, 2.0f, 0.25f))
        .SetLoops(3, LoopType::Incremental);
    // Three loops of 0.5 s. Each carries t on by its two relative moves, 2 in all, and u by the 2
    // between its start and end, so both arrive at 6.
    w.RunFor(1.5f);
    EXPECT_EQ(t.localPosition().x, 6.0f);
    EXPECT_EQ(u.localPosition().y, 6.0f);
}

TEST_F(SequenceTest, NestedSequencesAddUp) {
    Sequence inner =
        Sequence::Create(w.world())
            .Append(Tween::LocalMoveX(t, 1.0f, 0.25f).OnComplete(w.world(), Note("inner x")))
            .Append(Tween::LocalMoveY(t, 1.0f, 0.25f))
            .OnComplete(w.world(), Note("inner"));
    // A loop of the outer sequence is the 0.5 s pause plus the 0.5 s of inner, so its two loops
    // last 2 s.
    Sequence outer = Sequence::Create(w.world())
                         .AppendInterval(0.5f)
                         .Append(inner)
                         .AppendCallback(w.world(), Note("after inner"))
                         .SetLoops(2)
                         .OnComplete(w.world(), Note("outer"));
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
    w.RunFor(2.0f);
    EXPECT_EQ(t.localPosition(), Vec3(1, 1, 0));
    // The inner x move ends 0.75 s into each outer loop: frame 45, then 60 + 45 = 105. Inner
    // completions repeat with every outer loop, while the outer one comes once.
    EXPECT_EQ(log,
              (std::vector<std::string>{"inner x@45", "inner@60", "after inner@60", "inner x@105",
                                        "inner@120", "after inner@120", "outer@120"}));
}

TEST_F(SequenceTest, KillingASequenceKillsItsMembers) {
    // The handle is kept so the test can ask about the member after the sequence has taken it in.
    Tween move = Tween::LocalMoveX(t, 1.0f, 0.5f).OnComplete(w.world(), Note("member"));
    Sequence s = Sequence::Create(w.world()).Append(move).OnComplete(w.world(), Note("sequence"));
    w.RunFor(0.25f);
    EXPECT_TRUE(move.IsActive());
    s.Kill();
    // The member is over as soon as Kill returns, without waiting for a frame.
    EXPECT_FALSE(move.IsActive());
    w.RunFor(1.0f);
    // x stays at its out-quad value for half the time, 0.75, although a whole second has passed
    // since.
    EXPECT_NEAR(t.localPosition().x, 0.75f, 1e-4f);
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, KillCompletingRunsTheRestOfTheTimelineAtOnce) {
    Sequence s = Sequence::Create(w.world())
                     .Append(Tween::LocalMoveX(t, 1.0f, 0.5f).OnComplete(w.world(), Note("a")))
                     .AppendCallback(w.world(), Note("callback"))
                     .Append(Tween::LocalMoveY(t, 2.0f, 0.5f).OnComplete(w.world(), Note("b")))
                     .OnComplete(w.world(), Note("sequence"));
    w.RunFor(0.25f);
    s.Kill(true);
    EXPECT_EQ(t.localPosition(), Vec3(1, 2, 0));
    // Kill(true) plays out the rest inside the call, so all entries carry frame 15, yet their
    // order is the one normal playing would give.
    EXPECT_EQ(log, (std::vector<std::string>{"a@15", "callback@15", "b@15", "sequence@15"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, MemberWhoseTargetDiesDropsOutAndTheRestPlaysOn) {
    SceneObject& doomed = w->CreateObject("doomed");
    Sequence::Create(w.world())
        .Append(
            Tween::LocalMoveX(doomed.transform(), 1.0f, 0.5f).OnComplete(w.world(), Note("doomed")))
        .Join(Tween::LocalMoveX(t, 1.0f, 0.5f))
        .OnComplete(w.world(), Note("sequence"));
    w.RunFor(0.25f);
    w->DestroyImmediate(doomed);
    w.RunFor(0.25f);
    EXPECT_EQ(t.localPosition().x, 1.0f);
    // The lost member's completion never runs, but the sequence still ends at its planned time,
    // frame 30.
    EXPECT_EQ(log, (std::vector<std::string>{"sequence@30"}));
}

TEST_F(SequenceTest, SequenceStopsSilentlyWhenAllItsTargetsAreGone) {
    SceneObject& dot = w->CreateObject("dot");
    Sequence s = Sequence::Create(w.world())
                     .Append(Tween::PunchPosition(dot.transform(), {0, 0.25f, 0}, 0.2f, 1, 1.0f))
                     .AppendCallback(w.world(), Note("callback"))
                     .SetLoops(-1, LoopType::Yoyo);
    // Half of the 0.2 s punch, so the callback at its end has not been reached when the target
    // goes.
    w.RunFor(0.1f);
    w->Destroy(dot);
    EXPECT_TRUE(s.IsActive()) << "destruction waits for the end of the frame";
    w.Frame();
    EXPECT_FALSE(s.IsActive());
    w.RunFor(1.0f);
    EXPECT_TRUE(log.empty());
    // The Tweener must hold nothing afterwards: an endless sequence left behind would be counted
    // here.
    EXPECT_EQ(w->Service<Tweener>().activeCount(), 0u);
}

TEST_F(SequenceTest, RefusesMembersItCannotOwn) {
    Tween running = Tween::LocalMoveX(t, 1.0f, 0.5f);
    // One frame is enough for the tween to be playing on its own, after which no sequence may take
    // it.
    w.Frame();
    Sequence s = Sequence::Create(w.world());
    Sequence other = Sequence::Create(w.world());
    Tween spare = Tween::LocalMoveY(t, 1.0f, 0.5f);
    other.Append(spare);
    s.Append(running); // already playing
    s.Append(spare);   // belongs to another sequence
    s.Append(s);       // itself
    other.Append(s);   // fine: s goes inside other
    s.Append(other);   // would contain itself
    s.Append(Tween()); // empty handle
    // s ends up empty, so it adds nothing to other, whose length is that of spare alone.
    EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
    EXPECT_FLOAT_EQ(other.Duration(), 0.5f);
    // Of the five refused calls, at least four must leave a message with this text.
    EXPECT_GE(w->log().Count("Sequence: a member"), 4);
    w.RunFor(0.5f);
    EXPECT_EQ(t.localPosition(), Vec3(1, 1, 0)) << "both moves still play where they were";
}

TEST_F(SequenceTest, BuildingIsOverOnceTheSequencePlays) {
    Sequence s = Sequence::Create(w.world()).Append(Tween::LocalMoveX(t, 1.0f, 0.5f));
    w.Frame();
    s.Append(Tween::LocalMoveY(t, 1.0f, 0.5f)).AppendCallback(w.world(), Note("late"));
    // The refused additions leave the length as it was when playing began.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    w.RunFor(1.0f);
    // A refused callback is dropped altogether, unlike the refused tween, which exists without the
    // sequence.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(t.localPosition().y, 1.0f) << "the refused tween plays on its own";
}

} // namespace
} // namespace pa
