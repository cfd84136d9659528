// The window's pacing without a window: real time turned into fixed world steps, and the cap on
// frames shown where vsync does or does not hold the swaps back.
#include "engine/platform/FixedSteps.h"
#include "engine/platform/FrameCap.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

constexpr double kStep = FixedSteps::kStep;

TEST(FixedSteps, RealTimeBecomesWholeStepsWhateverTheFrameRate) {
    // 220 frames a second for ten seconds: 600 steps, as many as headless runs make of ten
    // seconds, with most frames stepping nothing.
    FixedSteps fast;
    int steps = 0;
    int idle = 0;
    for (int i = 0; i < 2200; ++i) {
        const int due = fast.Advance(1.0 / 220.0);
        steps += due;
        idle += due == 0 ? 1 : 0;
    }
    EXPECT_NEAR(steps, 600, 1);
    EXPECT_GT(idle, 1000);

    // A steady 60 Hz display whose frames measure a hair short still steps once every frame.
    FixedSteps display;
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(display.Advance(kStep * 0.9999), 1) << "frame " << i;

    // 25 frames a second: two or three steps a frame, 60 a second all the same.
    FixedSteps slow;
    steps = 0;
    for (int i = 0; i < 250; ++i) {
        const int due = slow.Advance(1.0 / 25.0);
        EXPECT_TRUE(due == 2 || due == 3) << due;
        steps += due;
    }
    EXPECT_NEAR(steps, 600, 1);
}

TEST(FixedSteps, AStallIsDroppedNotReplayedInABurst) {
    FixedSteps steps;
    // Five seconds owed: only half a second of them is stepped, the rest is a stall.
    const int due = steps.Advance(5.0);
    EXPECT_EQ(due, static_cast<int>(FixedSteps::kMaxOwed / kStep + 0.5));
    EXPECT_EQ(steps.Advance(0.0), 0);
    EXPECT_EQ(steps.Advance(kStep), 1);
    EXPECT_EQ(steps.Advance(-1.0), 0); // a clock going back adds nothing
    steps.Reset();
    EXPECT_EQ(steps.pending(), 0.0);
    EXPECT_EQ(steps.Advance(kStep * 0.5), 0);
}

// A windowed loop on a clock of its own: each frame draws for `drawSeconds`, and each step costs
// `stepSeconds`. Returns the game seconds played in `wallSeconds` of real time.
double GameSecondsIn(double wallSeconds, double drawSeconds, double stepSeconds) {
    FixedSteps steps;
    double now = 0.0;
    double last = 0.0;
    int played = 0;
    const auto clock = [&] { return now; };
    while (now < wallSeconds) {
        const double elapsed = now - last;
        last = now;
        played += steps.Run(elapsed, clock, [&] {
            now += stepSeconds;
            return true;
        });
        now += drawSeconds;
    }
    return played * kStep;
}

TEST(FixedSteps, ASlowFrameRateStillPlaysAtFullSpeed) {
    struct Case {
        const char* what;
        double drawSeconds, stepSeconds, minGameShare, maxGameShare;
    };
    const Case cases[] = {
        {"60 frames a second", 1.0 / 60.0, 0.001, 0.97, 1.01},
        {"5 frames a second (--fps 5)", 0.2, 0.001, 0.97, 1.01},
        {"2.5 frames a second, steps cheap", 0.38, 0.002, 0.97, 1.01},
        // Steps that cost twice the time they cover: the game goes at the pace the machine can
        // afford (a step a frame), and the window still draws.
        {"steps slower than real time", 0.01, 2 * kStep, 0.3, 0.6},
    };
    for (const Case& c : cases) {
        const double share = GameSecondsIn(10.0, c.drawSeconds, c.stepSeconds) / 10.0;
        EXPECT_GE(share, c.minGameShare) << c.what;
        EXPECT_LE(share, c.maxGameShare) << c.what;
    }
}

TEST(FixedSteps, AStepThatAsksToStopEndsTheFrame) {
    FixedSteps steps;
    int run = 0;
    const int ran = steps.Run(
        10 * kStep, [] { return 0.0; }, [&] { return ++run < 3; });
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(run, 3);
    // The steps after the stop were this frame's; they are not owed to the next one.
    EXPECT_EQ(steps.Advance(0.0), 0);
}

// Shows frames that take `work` seconds each through the cap, on a clock that goes on from one
// call to the next; returns the frames a second.
double Rate(FrameCap& cap, double work, int frames, double swapBlocksUntilPeriod = 0.0) {
    static double now = 100.0;
    const double start = now;
    double vblank = now;
    for (int i = 0; i < frames; ++i) {
        now += work;
        now += cap.WaitBeforeShowing(now);
        if (swapBlocksUntilPeriod > 0.0) {
            // A working vsync: the swap returns at the next refresh.
            while (vblank <= now)
                vblank += swapBlocksUntilPeriod;
            now = vblank;
        }
    }
    return frames / (now - start);
}

TEST(FrameCap, WithoutVsyncTheCapHoldsTheRateOnABeat) {
    FrameCap cap(60);
    EXPECT_NEAR(Rate(cap, 0.001, 600), 60.0, 0.2);
    FrameCap uneven(60);
    // Work that takes most of a beat still gives the rate; work slower than the beat is not held.
    EXPECT_NEAR(Rate(uneven, 0.015, 600), 60.0, 0.2);
    FrameCap slow(60);
    EXPECT_NEAR(Rate(slow, 0.040, 100), 25.0, 0.1);
    FrameCap none(0);
    EXPECT_EQ(none.WaitBeforeShowing(1.0), 0.0);
    EXPECT_EQ(none.WaitBeforeShowing(1.0), 0.0);
}

TEST(FrameCap, AWorkingVsyncIsLeftToPaceAndOneThatDoesNotWaitIsCapped) {
    // A 60 Hz vsync that really blocks: every refresh shows a frame, and the cap stays out.
    FrameCap paced(60, 1.0 / 60.0);
    EXPECT_NEAR(Rate(paced, 0.002, 600, 1.0 / 60.0), 60.0, 0.2);
    EXPECT_TRUE(paced.vsyncPacing());
    // Vsync asked for but the swaps return at once (a software driver): the cap takes over.
    FrameCap claimed(60, 1.0 / 60.0);
    Rate(claimed, 0.001, FrameCap::kVsyncProbeFrames + 2);
    EXPECT_FALSE(claimed.vsyncPacing());
    EXPECT_NEAR(Rate(claimed, 0.001, 600), 60.0, 0.2);
}

} // namespace
} // namespace pa
