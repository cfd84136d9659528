// Routines, delayed calls and random numbers, and what of them a paused world runs.
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

// Records its hooks and routine steps in one list, so the tests can check their order as well as
// their frame numbers. Steps tagged with @ carry the frame on which the routine resumed.
class Runner : public Component {
public:
    std::vector<std::string> trace;
    int frameAt(const char*);
    void Update() override {
        trace.push_back("Update" + std::to_string(world().time().frameCount));
    }
    void LateUpdate() override {
        trace.push_back("Late" + std::to_string(world().time().frameCount));
    }
    // Passes through three kinds of wait in turn: a time, the next frame and the end of the
    // current frame.
    Routine Waits() {
        trace.push_back("begin");
        co_await Seconds(0.5f);
        trace.push_back("seconds@" + std::to_string(world().time().frameCount));
        co_await NextFrame();
        trace.push_back("next@" + std::to_string(world().time().frameCount));
        co_await EndOfFrame();
        trace.push_back("eof@" + std::to_string(world().time().frameCount));
    }
    Routine Inner() {
        trace.push_back("inner");
        co_await NextFrame();
        trace.push_back("inner-done@" + std::to_string(world().time().frameCount));
    }
    // Awaiting another routine runs it as a child: Outer goes on once Inner has ended, in that
    // same frame.
    Routine Outer() {
        co_await Inner();
        trace.push_back("outer@" + std::to_string(world().time().frameCount));
    }
    // Counts before it waits, so the start itself gives one tick and each frame after it one more.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine WaitFor(float seconds) {
        co_await Seconds(seconds);
        resumedAt = world().time().frameCount;
    }
    // -1 means not resumed yet; the frames in these tests start at 1.
    std::int64_t resumedAt = -1;
    int ticks = 0;
    int calls = 0;
    int beeps = 0;
    void Call() { ++calls; }
    void Beep() { ++beeps; }
    static void Describe(TypeBuilder<Runner>& t) {
        t.Method("Call", &Runner::Call).Method("Beep", &Runner::Beep);
    }
};

// Returns the entries that do not begin with skip, in their order. rfind from position 0 can match
// at the very start and nowhere else, so "Update" inside a longer entry would not drop it.
std::vector<std::string> Only(const std::vector<std::string>& all, const std::string& skip) {
    std::vector<std::string> out;
    for (const auto& s : all) {
        if (s.rfind(skip, 0) != 0) out.push_back(s);
    }
    return out;
}

TEST(Routines, WaitsResumeInTheirPhases) {
    test::TestWorld w;
    auto& r = w->CreateObject("r").AddComponent<Runner>();
    // Puts the world on frame 1 before the start, which the frame numbers below are counted from.
    w.Frame(); // frame 1
    r.trace.clear();
    r.StartRoutine(r.Waits());
    EXPECT_EQ(r.trace, (std::vector<std::string>{"begin"})) << "runs to its first wait at once";
    w.RunFor(0.6f);
    // Started at t = 1/60; 0.5 s later is frame 31; the next frame is 32, its end also 32.
    const auto events = Only(Only(r.trace, "Update"), "Late");
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "seconds@31", "next@32", "eof@32"}));
    // End of frame comes after LateUpdate.
    auto late = std::find(r.trace.begin(), r.trace.end(), "Late32");
    auto eof = std::find(r.trace.begin(), r.trace.end(), "eof@32");
    EXPECT_LT(late, eof);
}

TEST(Routines, ASecondsWaitResumesOnTheFrameThatReachesItsDeadline) {
    struct Case {
        float frame;
        float wait;
        int frames; // frames after the start that the routine resumes on
    };
    // Covers frame lengths that divide the wait exactly in binary, 0.25 s, and ones that do not,
    // such as 0.1 s, where rounding in the sum could end the wait a frame early or late.
    const Case cases[] = {
        {0.25f, 0.5f, 2}, {0.25f, 0.25f, 1}, {0.1f, 0.3f, 3}, {1 / 60.0f, 0.5f, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wait << " s in frames of " << c.frame << " s");
        test::TestWorld w;
        auto& r = w->CreateObject("r").AddComponent<Runner>();
        w->Step(c.frame);
        r.StartRoutine(r.WaitFor(c.wait));
        // Takes one frame fewer than the wait needs. For 0.5 s in frames of 0.25 s that is one
        // step, after which the routine must still be waiting.
        for (int i = 1; i < c.frames; ++i)
            w->Step(c.frame);
        EXPECT_EQ(r.resumedAt, -1) << "resumed before its deadline";
        w->Step(c.frame);
        // The step before the start made frame 1, so a wait of 2 frames resumes on frame 3.
        EXPECT_EQ(r.resumedAt, 1 + c.frames);
    }
}

TEST(Routines, ChildRoutinesAndStopping) {
    test::TestWorld w;
    auto& r = w->CreateObject("r").AddComponent<Runner>();
    w.Frame();
    r.trace.clear();
    r.StartRoutine(r.Outer());
    w.Frames(2);
    // Started on frame 1, Inner runs to its wait at once and ends on frame 2, and Outer follows on
    // that frame.
    EXPECT_EQ(Only(Only(r.trace, "Update"), "Late"),
              (std::vector<std::string>{"inner", "inner-done@2", "outer@2"}));

    RoutineHandle h = r.StartRoutine(r.Forever());
    w.Frames(3);
    // One tick from the start and three from the frames.
    EXPECT_EQ(r.ticks, 4);
    r.StopRoutine(h);
    // Stopping also empties the handle, so it no longer tests as a running routine.
    EXPECT_FALSE(h);
    w.Frames(3);
    EXPECT_EQ(r.ticks, 4);
    EXPECT_EQ(w->scheduler().runningCount(), 0u);
}

// Counts live copies, so a test sees whether a routine frame holding one was freed.
struct FrameProbe {
    static inline int alive = 0;
    FrameProbe() { ++alive; }
    // Copies must count too: a coroutine copies its by-value parameters into its frame, and that
    // copy is the one the test watches.
    FrameProbe(const FrameProbe&) { ++alive; }
    ~FrameProbe() { --alive; }
};

class SelfStopper : public Component {
public:
    // Takes the probe by value so that it lives as long as this routine's frame.
    Routine Child(FrameProbe) { co_await NextFrame(); }
    // Stops itself halfway and still goes on to await a child. That child starts under a parent
    // that is already stopped, so its frame must be freed although nothing will resume the parent.
    Routine DeactivateThenAwait() {
        co_await NextFrame();
        object().SetActive(false); // stops this very routine while it runs
        co_await Child(FrameProbe{});
    }
};

TEST(Routines, StoppedWhileRunningFreesTheChildItThenAwaits) {
    {
        // The inner block checks that the frames are freed while the world still runs; the check
        // after it covers the world's own teardown.
        test::TestWorld w;
        auto& s = w->CreateObject("s").AddComponent<SelfStopper>();
        s.StartRoutine(s.DeactivateThenAwait());
        w.Frames(3);
        EXPECT_EQ(w->scheduler().runningCount(), 0u);
        EXPECT_EQ(FrameProbe::alive, 0) << "the awaited child's frame was never freed";
    }
    EXPECT_EQ(FrameProbe::alive, 0);
}

TEST(Routines, EndWithTheirObject) {
    test::TestWorld w;
    auto& r = w->CreateObject("r").AddComponent<Runner>();
    r.StartRoutine(r.Forever());
    w.Frames(2);
    r.object().SetActive(false);
    w.Frames(2);
    // Taken while inactive, so a routine that came back to life on reactivation would raise the
    // count.
    const int ticks = r.ticks;
    r.object().SetActive(true);
    w.Frames(2);
    EXPECT_EQ(r.ticks, ticks) << "deactivation stops routines for good";

    r.StartRoutine(r.Forever());
    w->Destroy(r.object());
    w.Frames(2);
    EXPECT_EQ(w->scheduler().runningCount(), 0u);

    auto& off = w->CreateObject("off").AddComponent<Runner>();
    off.object().SetActive(false);
    // On an inactive object the start is refused and logged, and no routine may be left running.
    EXPECT_FALSE(off.StartRoutine(off.Forever()).id != 0 && w->scheduler().runningCount() > 0);
    EXPECT_TRUE(w->log().Contains("cannot start a routine"));
}

TEST(DelayedCalls, FireWhenDueAndCancelByName) {
    test::TestWorld w;
    TypeRegistry::Global().AddComponent<Runner>("Test.Runner");
    auto& r = w->CreateObject("r").AddComponent<Runner>();
    r.Invoke("Call", 0.5f);
    // Stops just short of the 0.5 s delay; the next 0.05 s goes past it.
    w.RunFor(0.49f);
    EXPECT_EQ(r.calls, 0);
    EXPECT_TRUE(r.IsInvoking("Call"));
    w.RunFor(0.05f);
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.IsInvoking());

    r.InvokeRepeating("Call", 0.1f, 0.1f);
    w.RunFor(0.5f);
    // One call from before plus five from the repeat, due at 0.1, 0.2, 0.3, 0.4 and 0.5 s.
    EXPECT_EQ(r.calls, 6);
    r.CancelInvoke("Call");
    w.RunFor(0.5f);
    EXPECT_EQ(r.calls, 6);

    r.Invoke("Missing", 0.1f);
    // The missing name is reported when Invoke is called, not when the delay runs out.
    EXPECT_TRUE(w->log().Contains("has no method 'Missing'"));
    r.Invoke("Call", 0.1f);
    w->Destroy(r.object());
    w.RunFor(0.3f); // must not touch the destroyed component
}

TEST(DelayedCalls, CancelInvokeWithoutANameCancelsEveryCallOfThatComponentOnly) {
    test::TestWorld w;
    TypeRegistry::Global().AddComponent<Runner>("Test.Runner");
    auto& r = w->CreateObject("r").AddComponent<Runner>();
    auto& other = w->CreateObject("other").AddComponent<Runner>();
    // Two calls under one name and a repeating one under another, so cancelling must clear more
    // than a single entry or name.
    r.Invoke("Call", 0.2f);
    r.Invoke("Call", 0.3f);
    r.InvokeRepeating("Beep", 0.1f, 0.1f);
    other.Invoke("Beep", 0.2f);
    r.CancelInvoke();
    EXPECT_FALSE(r.IsInvoking());
    EXPECT_TRUE(other.IsInvoking("Beep"));
    w.RunFor(0.5f);
    EXPECT_EQ(r.calls + r.beeps, 0);
    EXPECT_EQ(other.beeps, 1);
}

TEST(DelayedCalls, ARepeatingCallKeepsARateThatIsNoWholeNumberOfFrames) {
    test::TestWorld w;
    TypeRegistry::Global().AddComponent<Runner>("Test.Runner");
    auto& r = w->CreateObject("r").AddComponent<Runner>();
    r.InvokeRepeating("Beep", 0.11f, 0.11f); // 6.6 frames at 60 fps
    w.Frames(60);
    EXPECT_EQ(r.beeps, 9) << "0.11, 0.22 ... 0.99 s; rounding to 7 frames would give 8";
    w.Frames(60);
    // The 18th call is due at 1.98 s and the 19th at 2.09 s. Timing each call from the frame that
    // ran the last would lose the fraction every time.
    EXPECT_EQ(r.beeps, 18) << "no drift in the second second either";
}

TEST(RandomSource, SeededRangesAndBounds) {
    Random a(42), b(42), c(7);
    bool differs = false;
    // a and b share a seed and must agree draw by draw, while c has another seed and must differ
    // at least once. Whole-number ranges leave out their upper end; float ranges may reach it.
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 10);
        EXPECT_EQ(x, b.Range(0, 10));
        differs |= x != c.Range(0, 10);
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
        const float f = a.Range(-1.0f, 1.0f);
        // The result is dropped; the draw keeps b in step with a, or the next comparison would
        // fail.
        b.Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(differs);
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 3000; ++i)
        ++seen[static_cast<std::size_t>(a.Range(0, 3))];
    // An even spread puts about 1000 in each of the three; 800 leaves wide room for chance.
    for (int n : seen)
        EXPECT_GT(n, 800);
}

// Paused, the game's hooks, routines, delayed calls and clock stand still while a tree kept running
// (the pause panel) goes on; resumed, every wait ends after exactly the time it had left.
TEST(Pause, OnlyTheKeptTreeRunsAndWaitsResumeWithTheirTimeLeft) {
    test::TestWorld w;
    auto& game = w->CreateObject("game").AddComponent<Runner>();
    SceneObject& panelRoot = w->CreateObject("panel");
    auto& panel = w->CreateObject("button", &panelRoot).AddComponent<Runner>();
    // The Runner sits on a child of this root, so the test shows that the whole tree keeps
    // running, not just the object named.
    w->KeepRunningWhilePaused(panelRoot);
    w.Frame();
    game.StartRoutine(game.Waits());
    game.StartRoutine(game.Forever());
    game.Invoke("Call", 0.25f);
    panel.StartRoutine(panel.Forever());
    w.Frames(6); // 0.1 s of the 0.5 s wait

    w->SetPaused(true);
    // Copied, not referenced, so that it can be compared with the trace after the pause.
    const auto trace = game.trace;
    const int ticks = game.ticks;
    const double clock = w->time().timeExact;
    const int panelTicks = panel.ticks;
    w.Frames(120);
    EXPECT_EQ(game.trace, trace);
    EXPECT_EQ(game.ticks, ticks);
    EXPECT_EQ(game.calls, 0);
    EXPECT_EQ(w->time().timeExact, clock);
    EXPECT_EQ(panel.ticks, panelTicks + 120);
    EXPECT_EQ(panel.trace.back(), "Late" + std::to_string(w->time().frameCount));

    w->SetPaused(false);
    // The number of the first frame after the pause.
    const auto resumedAt = w->time().frameCount + 1;
    // 9 frames are 0.15 s, just enough for the delayed call.
    w.Frames(9);
    EXPECT_EQ(game.calls, 1) << "0.15 s were left of the 0.25 s call";
    EXPECT_EQ(game.ticks, ticks + 9);
    w.Frames(15);
    // 0.4 s is 24 frames, the 9 above and these 15. The first is resumedAt itself, so the 24th is
    // resumedAt + 23.
    EXPECT_EQ(Only(Only(game.trace, "Update"), "Late").back(),
              "seconds@" + std::to_string(resumedAt + 23))
        << "0.4 s were left of the 0.5 s wait";
}

} // namespace
} // namespace pa
