// The stack lane shifter as the shipped scene places it: the table of five arrangements walked
// with D and A (or a swipe), one step at a time, the world +z drift, and the presses it ignores.
#include "games/prototypes/StackShift.h"

#include "app/GameModules.h"
#include "app/Session.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each stack's (y, z) relative to state 0, by state.
using Arrangement = std::array<std::array<float, 2>, 3>;
constexpr std::array<Arrangement, 5> kArrangements{{
    {{{0, 0}, {0, 0}, {0, 0}}},
    {{{0, 0}, {-1, -2}, {-1, -2}}},
    {{{0, 0}, {-1, -2}, {-2, -4}}},
    {{{1, -2}, {-1, -2}, {-2, -4}}},
    {{{2, -4}, {0, -4}, {-2, -4}}},
}};

// The shipped stack scene, opened headless, with the shifter and its stacks at state 0.
class StackScene : public ::testing::Test {
protected:
    void SetUp() override {
        pa::app::Options o;
        o.headless = true;
        o.game = "prototypes";
        o.scene = "StackShift";
        std::string error;
        int code = 0;
        m_session = pa::app::Session::Open(o, error, code);
        ASSERT_TRUE(m_session) << error;
        shift = world().FindFirst<StackShift>();
        ASSERT_NE(shift, nullptr);
        shift->m_forwardSpeed = 0.0f; // the stacks ride on the shifter: keep the table exact
        Frame();
        for (int i = 0; i < 3; ++i)
            start[i] = Stack(i).transform().position();
    }

    pa::World& world() { return m_session->world(); }
    pa::SceneObject& Stack(int i) { return *shift->m_stacks[static_cast<std::size_t>(i)].get(); }
    void Frame() { world().Step(kFrame); }
    // Feeds key downs (and ups) that land in one and the same frame, then steps it.
    void Press(std::initializer_list<pa::Key> keys) {
        auto& input = world().Service<pa::Input>();
        for (pa::Key k : keys)
            input.Feed({.kind = pa::InputEvent::Kind::KeyDown, .key = k});
        Frame();
        for (pa::Key k : keys)
            input.Feed({.kind = pa::InputEvent::Kind::KeyUp, .key = k});
    }
    void FinishStep() {
        for (int i = 0; i < 60 && !shift->m_canSwipe; ++i)
            Frame();
        ASSERT_TRUE(shift->m_canSwipe) << "the step never finished";
    }
    void ExpectArrangement(int state) {
        ASSERT_EQ(shift->state, state);
        for (int i = 0; i < 3; ++i) {
            const pa::Vec3 p = Stack(i).transform().position() - start[i];
            const auto& want = kArrangements[static_cast<std::size_t>(state)][i];
            EXPECT_NEAR(p.y, want[0], 1e-4f) << "stack " << i << " in state " << state;
            EXPECT_NEAR(p.z, want[1], 1e-4f) << "stack " << i << " in state " << state;
        }
    }

    StackShift* shift = nullptr;
    std::array<pa::Vec3, 3> start{};

private:
    std::unique_ptr<pa::app::Session> m_session;
};

TEST_F(StackScene, DWalksForwardThroughEveryArrangementAndAWalksBack) {
    ExpectArrangement(0);
    for (int s = 1; s <= 4; ++s) {
        Press({pa::Key::D});
        EXPECT_FALSE(shift->m_canSwipe) << "a step blocks presses until its tweens end";
        FinishStep();
        ExpectArrangement(s);
    }
    for (int s = 3; s >= 0; --s) {
        Press({pa::Key::A});
        FinishStep();
        ExpectArrangement(s);
    }
}

TEST_F(StackScene, APressDuringAStepIsLostNotQueued) {
    Press({pa::Key::D});
    Frame();
    Press({pa::Key::D}); // 2 frames into the 0.15 s step
    Press({pa::Key::A});
    FinishStep();
    ExpectArrangement(1);
    for (int i = 0; i < 30; ++i)
        Frame();
    ExpectArrangement(1);
}

TEST_F(StackScene, DAndAInOneFrameStartOnlyOneStep) {
    Press({pa::Key::D, pa::Key::A});
    FinishStep();
    ExpectArrangement(1); // D wins where it has a step
    for (int s = 2; s <= 4; ++s) {
        Press({pa::Key::D});
        FinishStep();
    }
    Press({pa::Key::D, pa::Key::A}); // D has nothing to do in state 4: A steps back
    FinishStep();
    ExpectArrangement(3);
}

TEST_F(StackScene, DInState4AndAInState0NeitherMoveNorBlock) {
    Press({pa::Key::A});
    EXPECT_TRUE(shift->m_canSwipe);
    ExpectArrangement(0);
    shift->state = 4;
    Press({pa::Key::D});
    EXPECT_TRUE(shift->m_canSwipe);
    EXPECT_EQ(shift->state, 4);
    Press({pa::Key::A});
    EXPECT_FALSE(shift->m_canSwipe) << "a press right after the ignored one still counts";
}

TEST_F(StackScene, HoldingAKeyStepsOnce) {
    auto& input = world().Service<pa::Input>();
    input.Feed({.kind = pa::InputEvent::Kind::KeyDown, .key = pa::Key::D});
    for (int i = 0; i < 60; ++i)
        Frame();
    ExpectArrangement(1);
}

TEST_F(StackScene, ObjectDriftsAlongWorldZWhileTheStepEndsWhereThePressSaid) {
    pa::SceneObject& mover = shift->object();
    mover.transform().SetEulerAngles(pa::Vec3(0.0f, 90.0f, 0.0f)); // its own forward is world +x
    shift->m_forwardSpeed = 3.0f;
    const pa::Vec3 before = mover.transform().position();
    const pa::Vec3 stack2 = Stack(2).transform().position();
    Press({pa::Key::D});
    int frames = 1;
    for (; frames < 60 && !shift->m_canSwipe; ++frames)
        Frame();
    const pa::Vec3 moved = mover.transform().position() - before;
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
    EXPECT_NEAR(moved.z, frames * kFrame * 3.0f, 1e-4f) << "the drift never pauses";
    // The stacks ride on the drifting object, but their tween targets were fixed at the press
    // (after that frame's drift): one unit down and two back of where they stood then.
    const pa::Vec3 p = Stack(2).transform().position();
    EXPECT_NEAR(p.y, stack2.y - 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, stack2.z + kFrame * 3.0f - 2.0f, 1e-4f);
}

TEST_F(StackScene, ASwipeRightStandsForDAndLeftForA) {
    auto& input = world().Service<pa::Input>();
    auto swipe = [&](float fromX, float toX) {
        input.Feed({.kind = pa::InputEvent::Kind::TouchDown, .touchId = 3, .x = fromX, .y = 400});
        Frame();
        input.Feed({.kind = pa::InputEvent::Kind::TouchMove, .touchId = 3, .x = toX, .y = 410});
        Frame();
        input.Feed({.kind = pa::InputEvent::Kind::TouchUp, .touchId = 3, .x = toX, .y = 410});
        Frame();
    };
    swipe(100, 400);
    FinishStep();
    ExpectArrangement(1);
    swipe(400, 380); // too short to count
    FinishStep();
    ExpectArrangement(1);
    swipe(400, 100);
    FinishStep();
    ExpectArrangement(0);
}

TEST_F(StackScene, TheBotShiftsThereAndBackThenNextOpensTheFloorAndLeadsBack) {
    auto bot = pa::app::MakeBot("prototypes");
    ASSERT_NE(bot, nullptr);
    auto& scenes = world().Service<pa::SceneManager>();
    std::vector<int> states;
    std::vector<std::string> visited{scenes.activeName()};
    for (int frame = 0; frame < 60 * 30 && visited.size() < 3; ++frame) {
        bot->BeforeFrame(world());
        Frame();
        if (scenes.activeName() != visited.back()) {
            visited.push_back(scenes.activeName());
            continue;
        }
        if (visited.size() == 1 && (states.empty() || states.back() != shift->state))
            states.push_back(shift->state);
    }
    EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 3, 4, 3, 2, 1, 0}))
        << "keys and swipes walk every arrangement there and back, one step at a time";
    EXPECT_EQ(visited, (std::vector<std::string>{"StackShift", "Ground", "StackShift"}));
    for (const auto& l : world().log().lines())
        EXPECT_NE(l.level, pa::Log::Level::Error) << l.text;
}

} // namespace
