// Animator clip timing and events in a headless world; triggers and booleans switch states.
#include "engine/visual/Animator.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace pa {
namespace {

using Kind = AnimatorController::ParameterKind;
using State = AnimatorController::State;
using Transition = AnimatorController::Transition;

// The hit must lie inside the clip, so kHit has to stay below kSwing. Looped swings then hit at
// 0.3, 1.1, 1.9 and 2.7 seconds after Attack is entered.
constexpr float kSwing = 0.8f; // attack clip length
constexpr float kHit = 0.3f;   // moment of the hit in the clip

// Receives the clip events. Damage keeps the world time of each call so that tests can check when
// it came as well as how often.
class Fighter : public Component {
public:
    std::vector<float> hits; // world time of every Damage call
    void Damage() { hits.push_back(world().time().time); }
    void Shout() { ++shouts; }
    int shouts = 0;
    // Events name their method by a string, so a method has to be registered here under that same
    // name to be called.
    static void Describe(TypeBuilder<Fighter>& t) {
        t.Method("Damage", &Fighter::Damage).Method("Shout", &Fighter::Shout);
    }
};

// A second kind of component with a Damage method of the same name, used to check that one event
// reaches both.
class Bystander : public Component {
public:
    int damaged = 0;
    void Damage() { ++damaged; }
    static void Describe(TypeBuilder<Bystander>& t) { t.Method("Damage", &Bystander::Damage); }
};

// Idle <-> Run on "Run"; any state -> Attack while "Attack"; Attack -> Idle when it clears;
// "Peck" plays a one-shot that returns to Idle at its end.
AnimatorController MakeController() {
    AnimatorController c;
    c.AddParameter("Run", Kind::Bool);
    c.AddParameter("Attack", Kind::Bool);
    c.AddParameter("Peck", Kind::Trigger);
    // No default state is set, and the tests find the animator in Idle, the first state added.
    c.AddState({"Idle", PoseKind::Idle, 1.0f, true, 1.0f, {}});
    c.AddState({"Run", PoseKind::Run, 0.5f, true, 1.0f, {}});
    c.AddState({"Attack", PoseKind::Attack, kSwing, true, 1.0f, {{kHit, "Damage"}}});
    // Does not loop, and has events at both ends of the clip, at 0 and at its full length of 0.4,
    // to cover the moments of entering and of finishing.
    c.AddState({"Peck", PoseKind::Peck, 0.4f, false, 1.0f, {{0.0f, "Shout"}, {0.4f, "Shout"}}});
    c.AddTransition({"Idle", "Run", {{"Run", true}}, false, 1.0f});
    c.AddTransition({"Run", "Idle", {{"Run", false}}, false, 1.0f});
    c.AddTransition({"Any", "Attack", {{"Attack", true}}, false, 1.0f});
    c.AddTransition({"Attack", "Idle", {{"Attack", false}}, false, 1.0f});
    c.AddTransition({"Idle", "Peck", {{"Peck", true}}, false, 1.0f});
    // Has no condition. The flag turns on the exit time, given as a fraction of the clip, so 1.0
    // leaves when the clip has played through.
    c.AddTransition({"Peck", "Idle", {}, true, 1.0f});
    return c;
}

struct AnimatorFixture : ::testing::Test {
    void SetUp() override {
        controller = MakeController();
        SceneObject& o = w->CreateObject("fighter");
        fighter = &o.AddComponent<Fighter>();
        animator = &o.AddComponent<Animator>();
        animator->SetController(&controller);
        // One frame lets the animator take up the controller, so every test using this fixture
        // begins in Idle.
        w.Frame();
    }
    test::TestWorld w;
    AnimatorController controller;
    Fighter* fighter = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorFixture, AttackSwingHitsOncePerSwingAtTheSetTime) {
    animator->SetBool("Attack", true);
    const float start = w->time().time; // the animator enters Attack in the next frame
    // 3.3 seconds cover the fourth hit at 2.7 but not a fifth at 3.5, with room on both sides for
    // the frame lost on entering.
    w.RunFor(4 * kSwing + 0.1f);
    ASSERT_EQ(fighter->hits.size(), 4u) << w.LogText();
    for (std::size_t i = 0; i < fighter->hits.size(); ++i) {
        float expected = start + kHit + static_cast<float>(i) * kSwing;
        // The hit lands in the frame whose clip time passes the set moment.
        EXPECT_NEAR(fighter->hits[i], expected, test::TestWorld::kFrame * 1.01f) << "swing " << i;
    }
    animator->SetBool("Attack", false);
    w.RunFor(2.0f);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(fighter->hits.size(), 4u) << "no hits once the attack is over";
}

TEST_F(AnimatorFixture, OneLongFrameFiresEveryHitItPasses) {
    animator->SetBool("Attack", true);
    // Enters Attack in a normal frame first, so the long step below is spent wholly inside the
    // looping clip.
    w.Frame();
    const std::size_t before = fighter->hits.size();
    // A single step of 2.4 seconds passes the clip times 0.3, 1.1 and 1.9, so the hits of all
    // three cycles must fire within one frame.
    w->Step(3 * kSwing);
    EXPECT_EQ(fighter->hits.size() - before, 3u);
}

TEST_F(AnimatorFixture, BooleansAndTriggersSwitchStates) {
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->SetBool("Run", true);
    // Setting a parameter only records it; the state changes when the next frame evaluates the
    // transitions.
    w.Frame();
    EXPECT_EQ(animator->currentState(), "Run");
    EXPECT_TRUE(animator->GetBool("Run"));
    animator->SetBool("Run", false);
    w.Frame();
    EXPECT_EQ(animator->currentState(), "Idle");

    animator->SetTrigger("Peck");
    // A trigger stays set until a transition takes it, so it can still be read before the frame
    // runs.
    EXPECT_TRUE(animator->IsTriggerSet("Peck"));
    w.Frame();
    EXPECT_EQ(animator->currentState(), "Peck");
    EXPECT_FALSE(animator->IsTriggerSet("Peck")) << "the transition used the trigger up";
    EXPECT_EQ(fighter->shouts, 1) << "an event at 0 fires on entering";
    // Longer than the 0.4 second clip, so the event at its end and the exit to Idle both fall
    // within this run.
    w.RunFor(0.5f);
    EXPECT_EQ(animator->currentState(), "Idle") << "the one-shot left at its exit time";
    EXPECT_EQ(fighter->shouts, 2) << "the event at the clip's end fires once";

    animator->SetTrigger("Peck");
    // Cleared before any frame has seen it, so the transition to Peck is not taken.
    animator->ResetTrigger("Peck");
    w.Frame();
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorFixture, EventsReachEveryComponentWithTheMethod) {
    Bystander& other = fighter->object().AddComponent<Bystander>();
    animator->SetBool("Attack", true);
    // One clip length contains the hit at 0.3 and ends well before the next at 1.1, so each
    // receiver is called once.
    w.RunFor(kSwing);
    EXPECT_EQ(fighter->hits.size(), 1u);
    EXPECT_EQ(other.damaged, 1);
}

TEST_F(AnimatorFixture, ADisabledAnimatorHoldsItsStateAndFiresNothing) {
    animator->SetBool("Attack", true);
    w.Frame();
    animator->SetEnabled(false);
    // Only one frame into Attack, so the hit at 0.3 is still ahead. Running on for 2 seconds would
    // have passed it several times.
    const float held = animator->stateTime();
    w.RunFor(2.0f);
    EXPECT_TRUE(fighter->hits.empty());
    EXPECT_EQ(animator->stateTime(), held);
    animator->SetEnabled(true);
    // The clip goes on from the held time, so 0.8 seconds pass the hit once.
    w.RunFor(kSwing);
    EXPECT_EQ(fighter->hits.size(), 1u);
}

TEST_F(AnimatorFixture, ThePoseIsADrawTimeValueNotAMove) {
    Transform& t = fighter->object().transform();
    t.SetPosition({1, 2, 3});
    animator->SetBool("Run", true);
    // The Run loop lasts 0.5 seconds, so this stops about 0.1 seconds into the second cycle, away
    // from its start.
    w.RunFor(0.6f);
    Pose pose = animator->pose();
    EXPECT_EQ(pose.kind, PoseKind::Run);
    EXPECT_GT(std::abs(pose.swing) + pose.bob, 0.0f);
    EXPECT_EQ(t.position(), Vec3(1, 2, 3));
    EXPECT_EQ(t.rotation(), Quat(1, 0, 0, 0));
}

TEST_F(AnimatorFixture, UnknownNamesAreLoggedOnceAndChangeNothing) {
    animator->SetBool("Jump", true);
    animator->SetBool("Jump", true);
    // Must not switch the boolean on either: the Idle state checked at the end would otherwise
    // have become Run.
    animator->SetTrigger("Run"); // a boolean, not a trigger
    w.Frame();
    EXPECT_EQ(w->log().Count("no parameter is called \"Jump\""), 1) << w.LogText();
    EXPECT_EQ(w->log().Count("\"Run\" is not a trigger"), 1) << w.LogText();
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorFixture, AnEventWithoutReceiverIsReported) {
    AnimatorController lonely;
    // The 0.5 second loop passes its event at 0.1, 0.6 and 1.1 seconds of the 1.2 second run, yet
    // the missing receiver is logged only once.
    lonely.AddState({"Wave", PoseKind::Happy, 0.5f, true, 1.0f, {{0.1f, "Wave"}}});
    animator->SetController(&lonely);
    w.RunFor(1.2f);
    EXPECT_EQ(w->log().Count("event \"Wave\" of state \"Wave\" has no receiver"), 1) << w.LogText();
}

TEST_F(AnimatorFixture, AnExitTimeALoopWrapsPastBetweenFramesIsTaken) {
    // At 60 frames a second a 0.1 s loop is seen at phases 0, 1/6, ... 5/6: never at 0.95.
    AnimatorController spin;
    spin.AddState({"Spin", PoseKind::Idle, 0.1f, true, 1.0f, {}});
    spin.AddState({"Done", PoseKind::Idle, 1.0f, true, 1.0f, {}});
    // The exit lies at 0.095 seconds, between the frames at about 0.083 and 0.1. By the second one
    // the loop has wrapped to 0, so comparing only the current phase with 0.95 would miss it.
    spin.AddTransition({"Spin", "Done", {}, true, 0.95f});
    animator->SetController(&spin);
    w.RunFor(0.5f);
    EXPECT_EQ(animator->currentState(), "Done");
    EXPECT_LT(animator->stateTime(), 0.45f) << "it left in the first cycle, not a later one";
}

TEST(AnimatorController, BrokenControllersSayWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<void(AnimatorController&)> breakIt;
        const char* error;
    };
    // The indices in the expected paths count from 0 in the controller of MakeController, which
    // has four states and six transitions. An added state is therefore number 4 and an added
    // transition number 6; extending that controller shifts them.
    const Case cases[] = {
        {"no states", [](AnimatorController& c) { c = AnimatorController(); },
         "at least one state"},
        {"unknown target",
         [](AnimatorController& c) {
             c.AddTransition({"Idle", "Fly", {{"Run", true}}, false, 1});
         },
         "/transitions/6/to: no state is called \"Fly\""},
        {"unknown parameter",
         [](AnimatorController& c) {
             c.AddTransition({"Idle", "Run", {{"Walk", true}}, false, 1});
         },
         "no parameter is called \"Walk\""},
        {"event after the clip",
         [](AnimatorController& c) {
             // The event at 0.7 lies after the end of the 0.5 second clip, where it could not be
             // reached.
             c.AddState({"Late", PoseKind::Idle, 0.5f, true, 1, {{0.7f, "Damage"}}});
         },
         "/states/4/events/0/time"},
        {"empty clip",
         [](AnimatorController& c) {
             c.AddState({"Zero", PoseKind::Idle, 0.0f, true, 1, {}});
         },
         "/states/4/length"},
        {"unconditional transition",
         [](AnimatorController& c) {
             c.AddTransition({"Any", "Run", {}, false, 1});
         },
         "needs a condition or an exit time"},
        {"unknown default", [](AnimatorController& c) { c.SetDefaultState("Sleep"); },
         "/defaultState"},
    };
    for (const Case& c : cases) {
        // Each case damages its own fresh controller, so one fault cannot hide or cause another.
        AnimatorController controller = MakeController();
        c.breakIt(controller);
        std::string error;
        EXPECT_FALSE(controller.Compile(error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(AnimatorController, ABrokenControllerLeavesTheAnimatorIdleWithAnError) {
    test::TestWorld w;
    AnimatorController broken = MakeController();
    broken.SetDefaultState("Sleep");
    Animator& animator = w->CreateObject("bird").AddComponent<Animator>();
    animator.SetController(&broken);
    // Setting a parameter on a broken controller must be harmless, and together with the frame
    // below it must still give a single log entry.
    animator.SetBool("Run", true);
    w.Frame();
    EXPECT_EQ(animator.currentState(), "");
    EXPECT_EQ(w->log().Count("is broken"), 1) << w.LogText();
}

} // namespace
} // namespace pa
