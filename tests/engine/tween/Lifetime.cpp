// Killing, completion order, callbacks that change the world, and targets that die.
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace pa {
namespace {

// Checks what becomes of tweens and their callbacks when they are killed, complete, throw, or lose
// their target or owner. Completion callbacks append "name@frame" to a log, and comparing the
// whole log shows which ran, in what order and when, and that no others did. Expected numbers
// follow from 60 frames a second, so 0.5 s ends at frame 30, and from the default out-quad ease,
// which is 0.75 of the way at half time. The world counts frames from 0, so a callback run before
// any step is marked @0.
class TweenLifetime : public ::testing::Test {
protected:
    TweenLifetime() : a(w->CreateObject("a")), b(w->CreateObject("b")) {}

    std::function<void()> Note(std::string what) {
        // The frame is read when the callback runs, not when it is built; the name is copied
        // because the closure outlives this call.
        return [this, what] { log.push_back(what + "@" + std::to_string(w->time().frameCount)); };
    }

    // Must stay above a and b, which are initialised from it in declaration order.
    test::TestWorld w;
    SceneObject& a;
    SceneObject& b;
    std::vector<std::string> log;
};

TEST_F(TweenLifetime, KillLeavesTheValueAndRunsNothing) {
    Tween t = Tween::LocalMoveX(a.transform(), 1.0f, 0.5f).OnComplete(w.world(), Note("complete"));
    w.RunFor(0.25f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    w.RunFor(1.0f);
    // Half of the duration was played: 1 - 0.5^2 = 0.75, and another second changes nothing.
    EXPECT_NEAR(a.transform().localPosition().x, 0.75f, 1e-4f);
    EXPECT_TRUE(log.empty());
    t.Kill(true); // already over: nothing
    EXPECT_TRUE(log.empty());
}

class Owner : public Component {};

TEST_F(TweenLifetime, CallbacksWhoseOwnerWasDestroyedAreDroppedWhileTheTweensFinish) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& object, Owner& owner)> destroy;
        std::vector<std::string> called; // by name, sorted
    };
    // Losing the object drops what it owns and what its component owns. Losing only the component
    // leaves the two sequence callbacks owned by the object, which therefore still run.
    const Case cases[] = {
        {"object at the end of the frame",
         [&](SceneObject& o, Owner&) { w->Destroy(o); },
         {"world"}},
        {"object at once", [&](SceneObject& o, Owner&) { w->DestroyImmediate(o); }, {"world"}},
        {"component at once",
         [&](SceneObject&, Owner& c) { w->DestroyImmediate(c); },
         {"appended", "inserted", "world"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world and one target, so log and position are reset; otherwise the
        // final position could be left over from the case before.
        log.clear();
        a.transform().SetLocalPosition(Vec3(0.0f));
        SceneObject& ownerObject = w->CreateObject("owner");
        // Tells at the end of the case whether the object still exists; only the case that
        // destroys just the component leaves it for cleanup.
        const Ref<SceneObject> kept(ownerObject);
        Owner& owner = ownerObject.AddComponent<Owner>();
        // Owned by the component (the last case destroys only it) or by its object.
        Tween::LocalMoveX(a.transform(), 1.0f, 0.5f).OnComplete(owner, Note("tween"));
        Sequence::Create(w.world())
            .InsertCallback(0.3f, ownerObject, Note("inserted"))
            .Append(Tween::LocalMoveY(a.transform(), 2.0f, 0.5f).OnComplete(owner, Note("member")))
            .AppendCallback(ownerObject, Note("appended"))
            .OnComplete(owner, Note("sequence"));
        Tween::LocalMoveZ(a.transform(), 3.0f, 0.5f).OnComplete(w.world(), Note("world"));
        // One frame starts the tweens while every callback is still to come; the earliest is due
        // at 0.3 s.
        w.Frame();
        c.destroy(ownerObject, owner);
        w.RunFor(1.0f);
        std::vector<std::string> called;
        // Only which callbacks ran matters here, so frame numbers are cut off and the names sorted
        // to match the sorted expectation.
        for (const std::string& line : log)
            called.push_back(line.substr(0, line.find('@')));
        std::sort(called.begin(), called.end());
        EXPECT_EQ(called, c.called) << "only callbacks of living owners run";
        EXPECT_EQ(a.transform().localPosition(), Vec3(1.0f, 2.0f, 3.0f)) << "the changes finish";
        if (kept) w->DestroyImmediate(*kept);
    }
}

TEST_F(TweenLifetime, KillCompletingJumpsToTheEndAndCompletesOnce) {
    Tween t = Tween::LocalMoveX(a.transform(), 1.0f, 0.5f)
                  .SetLoops(3, LoopType::Incremental)
                  .OnComplete(w.world(), Note("complete"));
    w.RunFor(0.25f);
    t.Kill(true);
    // Three incremental loops add 1 each, so the end is 3, not the 1 at which the current loop
    // would stop.
    EXPECT_EQ(a.transform().localPosition().x, 3.0f);
    EXPECT_FALSE(t.IsActive());
    w.RunFor(2.0f);
    // Killed after 0.25 s, hence frame 15; the two seconds that follow add no second completion.
    EXPECT_EQ(log, (std::vector<std::string>{"complete@15"}));
}

TEST_F(TweenLifetime, KillCompletingBeforeTheFirstFrameStartsFromTheCurrentValue) {
    a.transform().SetLocalPosition({0, 5, 0});
    Tween t = Tween::LocalMoveY(a.transform(), 1.0f, 0.5f)
                  .SetRelative()
                  .OnComplete(w.world(), Note("done"));
    // No frame has run, so Kill itself has to read the start value: 5, plus the relative 1, gives
    // 6.
    t.Kill(true);
    EXPECT_EQ(a.transform().localPosition().y, 6.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"done@0"}));
}

TEST_F(TweenLifetime, KillCompletingAnEndlessLoopEndsItsCurrentLoop) {
    Tween t = Tween::LocalMoveX(a.transform(), 1.0f, 0.5f)
                  .SetLoops(-1, LoopType::Incremental)
                  .OnComplete(w.world(), Note("done"));
    w.RunFor(1.25f); // in the third loop
    t.Kill(true);
    // An endless tween has no final end, so the loop under way is finished: 1.25 / 0.5 = 2.5 puts
    // it in the third, which ends at 3.
    EXPECT_EQ(a.transform().localPosition().x, 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"done@75"}));
}

TEST_F(TweenLifetime, EmptyAndStaleHandlesIgnoreEverything) {
    Tween empty;
    Sequence none;
    EXPECT_FALSE(empty.IsActive());
    // The setters return a handle even when it is empty, so the whole chain can run. The log
    // checked at the end shows that "x" was not called.
    empty.SetDelay(1).SetLoops(2).SetEase(Ease::Linear).OnComplete(w.world(), Note("x")).Kill(true);
    none.Append(empty).AppendInterval(1).Kill(true);
    EXPECT_FLOAT_EQ(none.Duration(), 0.0f);

    Tween old = Tween::LocalMoveX(a.transform(), 1.0f, 0.1f);
    w.RunFor(0.1f); // completes and is freed; its slot is used again below
    Tween fresh = Tween::LocalMoveX(b.transform(), 1.0f, 0.5f).OnComplete(w.world(), Note("fresh"));
    // The old handle must not reach the tween that now uses its slot: neither kill it nor replace
    // its completion.
    old.Kill(true);
    old.OnComplete(w.world(), Note("old"));
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    w.RunFor(0.5f);
    // 6 frames for the old tween plus 30 for the new one.
    EXPECT_EQ(log, (std::vector<std::string>{"fresh@36"}));
}

TEST_F(TweenLifetime, KillAllOfATarget) {
    // A target of its own, so its tween can be killed separately from those on the object.
    Component& part = a.AddComponent<Component>();
    float value = 0.0f;
    Tween::LocalMoveX(a.transform(), 1.0f, 0.5f).OnComplete(w.world(), Note("a move"));
    Tween::Scale(a.transform(), 2.0f, 0.5f).OnComplete(w.world(), Note("a scale"));
    Tween::To(
        part, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
        .OnComplete(w.world(), Note("a part"));
    Sequence::Create(w.world())
        .Append(Tween::LocalMoveY(a.transform(), 1.0f, 0.5f))
        .Append(Tween::LocalMoveY(b.transform(), 1.0f, 0.5f)
                    .OnComplete(w.world(), Note("b in sequence")));
    Tween::LocalMoveX(b.transform(), 1.0f, 0.5f).OnComplete(w.world(), Note("b move"));
    w.RunFor(0.25f);

    // Completing kill: the value jumps to 1 and the callback runs at once, in frame 15.
    EXPECT_EQ(Tween::KillAll(part, true), 1);
    EXPECT_EQ(value, 1.0f);
    // The three are the x move, the scale and the y move inside the sequence; the one on the
    // component is already gone.
    EXPECT_EQ(Tween::KillAll(a), 3) << "its own tweens, including the one in the sequence";
    EXPECT_EQ(Tween::KillAll(a), 0);
    w.RunFor(1.0f);
    EXPECT_NEAR(a.transform().localPosition().x, 0.75f, 1e-4f);
    // The killed member leaves its time in the sequence: the one behind it still starts at 0.5 s
    // and ends at 1.0 s, frame 60.
    EXPECT_EQ(log, (std::vector<std::string>{"a part@15", "b move@30", "b in sequence@60"}));
}

TEST_F(TweenLifetime, CompletionsRunInCreationOrder) {
    Tween::LocalMoveX(b.transform(), 1.0f, 0.5f).OnComplete(w.world(), Note("first"));
    // Delay and duration add up to 0.5 s, so all three tweens are due in frame 30 and only
    // creation order can decide between them.
    Tween::LocalMoveX(a.transform(), 1.0f, 0.3f)
        .SetDelay(0.2f)
        .OnComplete(w.world(), Note("second"));
    Tween::To(
        w.world(), [] { return 0.0f; }, [](float) {}, 1.0f, 0.5f)
        .OnComplete(w.world(), Note("third"));
    w.RunFor(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"first@30", "second@30", "third@30"}));
}

TEST_F(TweenLifetime, TweenStartedByACompletionAdvancesFromTheNextFrame) {
    Transform& t = a.transform();
    Tween::LocalMoveX(t, 1.0f, 0.5f).OnComplete(w.world(), [&] {
        Note("first")();
        // Starts from x = 1, where the first tween ended, and needs 30 more frames after this one,
        // hence frame 60.
        Tween::LocalMoveX(t, 2.0f, 0.5f).OnComplete(w.world(), Note("second"));
        EXPECT_EQ(t.localPosition().x, 1.0f);
    });
    // Due in the same frame as the first completion, to show that a tween added during the pass
    // does not disturb those after it.
    Tween::LocalMoveY(b.transform(), 1.0f, 0.5f).OnComplete(w.world(), Note("made earlier"));
    w.RunFor(0.5f);
    EXPECT_EQ(t.localPosition().x, 1.0f) << "the new tween has not moved yet";
    w.RunFor(0.5f);
    EXPECT_EQ(t.localPosition().x, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"first@30", "made earlier@30", "second@60"}));
}

// Starts a tween in Update of its first frame.
class Mover : public Component {
public:
    void Update() override {
        // Update runs each frame; without this guard it would start a new tween each time.
        if (started) return;
        started = true;
        Tween::LocalMoveX(transform(), 1.0f, 0.5f).OnComplete(*this, [this] {
            doneAt = world().time().frameCount;
        });
    }
    bool started = false;
    std::int64_t doneAt = -1;
};

TEST_F(TweenLifetime, TweenStartedInUpdateAdvancesInTheSameFrame) {
    Mover& m = a.AddComponent<Mover>();
    w.Frame();
    // Tweens advance after Update, so the one started in this frame has already moved.
    EXPECT_GT(a.transform().localPosition().x, 0.0f);
    w.RunFor(0.5f);
    // The frame that started it counts as the first of its 30, so it ends at frame 30 and not 31.
    EXPECT_EQ(m.doneAt, 30);
}

TEST_F(TweenLifetime, CompletionMayKillOthersDueInTheSameFrame) {
    // Declared before the callback that captures them by reference; they are filled in below, well
    // before it runs.
    Tween later, endless;
    Tween::LocalMoveX(a.transform(), 1.0f, 0.5f).OnComplete(w.world(), [&] {
        Note("first")();
        later.Kill();
        endless.Kill(true);
    });
    // Made after the first one, so due after it in the same frame.
    later = Tween::LocalMoveX(b.transform(), 1.0f, 0.5f).OnComplete(w.world(), Note("later"));
    endless = Tween::Scale(b.transform(), 2.0f, 0.2f).SetLoops(-1);
    w.RunFor(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"first@30"}));
    // The completing kill ends the endless loop on its target scale.
    EXPECT_EQ(b.transform().localScale(), Vec3(2.0f));
    // Killed before its last step in frame 30, so it stops just short of 1.
    EXPECT_LT(b.transform().localPosition().x, 1.0f);
}

TEST_F(TweenLifetime, CompletionMayDestroyTheTargetOfALaterTweenAtOnce) {
    // Held as a pointer so that the callback can destroy the object it points to while later
    // tweens still refer to it.
    SceneObject* victim = &w->CreateObject("victim");
    Tween::LocalMoveX(a.transform(), 1.0f, 0.5f).OnComplete(w.world(), [&] {
        Note("killer")();
        w->DestroyImmediate(*victim);
    });
    // Made after the killer: due in the same frame, but their object is gone by then.
    Tween doomed =
        Tween::LocalMoveX(victim->transform(), 1.0f, 0.5f).OnComplete(w.world(), Note("victim"));
    // Its completion is owned by the world, which lives on, yet it must not run either, as the
    // only member has lost its target.
    Sequence::Create(w.world())
        .Append(Tween::Scale(victim->transform(), 3.0f, 0.5f))
        .OnComplete(w.world(), Note("victim sequence"));
    w.RunFor(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"killer@30"}));
    EXPECT_FALSE(doomed.IsActive());
    // The tweener holds nothing any more, so the tweens of the destroyed object were removed and
    // not merely skipped.
    EXPECT_EQ(w->Service<Tweener>().activeCount(), 0u);
}

TEST_F(TweenLifetime, DestroyedTargetsStopSilently) {
    Component& part = b.AddComponent<Component>();
    float value = 0.0f;
    Tween onObject =
        Tween::LocalMoveX(a.transform(), 1.0f, 0.5f).OnComplete(w.world(), Note("object"));
    Tween onPart = Tween::To(
                       part, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
                       .OnComplete(w.world(), Note("part"));
    // Same component as the tween above, but passed as a Ref, so both ways of naming a target are
    // covered.
    Tween onRef =
        Tween::To(
            Ref<Component>(&part), [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
            .OnComplete(w.world(), Note("ref"));
    Tween worldOnly = Tween::To(
                          w.world(), [] { return 0.0f; }, [](float) {}, 1.0f, 0.5f)
                          .OnComplete(w.world(), Note("world"));
    w.RunFor(0.25f);
    w->Destroy(a);
    w->Destroy(part);
    w.Frame(); // both go at the end of this frame
    EXPECT_FALSE(onObject.IsActive());
    EXPECT_FALSE(onPart.IsActive());
    EXPECT_FALSE(onRef.IsActive());
    EXPECT_TRUE(worldOnly.IsActive());
    // Both setters write this variable, so any later call from a dead target's tween would show as
    // a change.
    const float frozen = value;
    w.RunFor(1.0f);
    EXPECT_EQ(value, frozen);
    EXPECT_EQ(log, (std::vector<std::string>{"world@30"}));
    // A completing kill through the old handle must not bring back the callback that was dropped.
    onObject.Kill(true);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TweenLifetime, TweenForADeadReferenceIsNeverActive) {
    // Taken while the object is alive, so the tween is given a reference that has died, not one
    // that was empty from the start.
    Ref<SceneObject> gone(&b);
    w->DestroyImmediate(b);
    Tween t = Tween::To(
        gone, [] { return 0.0f; }, [](float) {}, 1.0f, 0.5f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenLifetime, SequenceKillingItselfCompletingFromItsOwnCallback) {
    // Declared first and assigned below, so that the callback, which captures it by reference,
    // sees the finished handle.
    Sequence s;
    s = Sequence::Create(w.world())
            .Append(Tween::LocalMoveX(a.transform(), 1.0f, 0.5f))
            .AppendCallback(w.world(), [&] { s.Kill(true); })
            .Append(
                Tween::LocalMoveY(a.transform(), 1.0f, 0.5f).OnComplete(w.world(), Note("second")))
            .OnComplete(w.world(), Note("sequence"));
    w.RunFor(0.5f);
    // The kill at 0.5 s carries the second move to its end at once, so y is 1 without its own half
    // second having passed.
    EXPECT_EQ(a.transform().localPosition(), Vec3(1, 1, 0));
    // Member first, then sequence, both in the frame of the kill and once each.
    EXPECT_EQ(log, (std::vector<std::string>{"second@30", "sequence@30"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenLifetime, CallbackSettingItsOwnCompletionIsSafe) {
    Sequence s = Sequence::Create(w.world());
    Tween member = Tween::LocalMoveX(a.transform(), 1.0f, 0.25f);
    // The callback replaces itself while it is running. The handle is captured by copy, and
    // mutable lets that copy be used for the call.
    member.OnComplete(w.world(), [&, member]() mutable {
        Note("member")();
        member.OnComplete(w.world(), Note("replaced"));
    });
    s.Append(member).SetLoops(2);
    w.RunFor(0.5f);
    // The first loop ends at frame 15 with the original callback, the second at frame 30 with the
    // one set by it.
    EXPECT_EQ(log, (std::vector<std::string>{"member@15", "replaced@30"}));
}

TEST_F(TweenLifetime, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    Tween::LocalMoveX(a.transform(), 1.0f, 0.5f).OnComplete(w.world(), [] {
        throw std::runtime_error("boom");
    });
    // Throws in the middle of its run: out-quad passes 0.5 after about 0.29 of the time, in frame
    // 9.
    Tween::To(
        w.world(), [] { return 0.0f; },
        [](float v) {
            if (v > 0.5f) throw std::runtime_error("bad setter");
        },
        1.0f, 0.5f);
    // Made last, so it is advanced after the two that throw; finishing on time shows that an
    // exception does not cut the pass short.
    Tween::LocalMoveX(b.transform(), 1.0f, 0.5f).OnComplete(w.world(), Note("after"));
    w.RunFor(1.0f);
    EXPECT_TRUE(w->log().Contains("boom"));
    EXPECT_TRUE(w->log().Contains("bad setter"));
    EXPECT_EQ(log, (std::vector<std::string>{"after@30"}));
    // Neither the throwing completion nor the throwing setter leaves a tween behind.
    EXPECT_EQ(w->Service<Tweener>().activeCount(), 0u);
}

TEST_F(TweenLifetime, WorldTeardownWithRunningTweensAndHeldHandles) {
    // A second world on the heap, so that it can be torn down while the handles t and s are still
    // in scope.
    auto world = std::make_unique<test::TestWorld>();
    SceneObject& o = (*world)->CreateObject("o");
    Tween t = Tween::Rotate(o.transform(), Vec3{-15, 0, 0}, 0.1f, RotateMode::Full)
                  .SetLoops(-1, LoopType::Incremental);
    // Endless like the rotation, so both are certain to be running when the world goes.
    Sequence s = Sequence::Create(world->world())
                     .Append(Tween::PunchScale(o.transform(), Vec3(0.2f), 0.2f))
                     .SetLoops(-1, LoopType::Yoyo);
    world->Frames(3);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(s.IsActive());
    world.reset(); // under the sanitizers: nothing leaks, nothing touches freed memory
}

} // namespace
} // namespace pa
