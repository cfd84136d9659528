// The runner's rules on their own: the steering clamp, A and D together, the index search, the
// arc interpolation, the machine window and the cloth riding on its poles.
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/DescriptionCheck.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/ClothFollower.h"
#include "engine/ui/Image.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "games/common/Progress.h"
#include "games/runner/GM.h"
#include "games/runner/Gate.h"
#include "games/runner/Machine.h"
#include "games/runner/Player.h"
#include "games/runner/Registration.h"
#include "games/runner/RunRating.h"
#include "games/runner/UiController.h"
#include "tests/support/InputDriver.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Loomrun {
namespace {

// Fixture with a bare runner and a GM that steers it. The members initialise in declaration order,
// so the world must stay first and `player` must stay ahead of `gm`, whose initialiser takes its
// address.
struct Steering : ::testing::Test {
    pa::test::TestWorld w;
    pa::SceneObject& root = w->CreateObject("Runner");
    Player& player = root.AddComponent<Player>();
    pa::SceneObject& managerObject = w->CreateObject("GM");
    // The object is switched off while the GM is added and filled in, so whatever the GM does on
    // activation already sees test mode and the runner. Outside test mode, activation can request
    // a saved scene, as the Redirect test shows.
    GM& gm = [this]() -> GM& {
        managerObject.SetActive(false);
        GM& g = managerObject.AddComponent<GM>();
        g.m_isTestMode = true;
        g.m_player = &player;
        managerObject.SetActive(true);
        return g;
    }();
    void SetUp() override {
        player.m_angularSpeed = 0.3f;
        player.m_movementLimit = {-1.5f, 1.5f};
        player.SetIsActive(true);
        gm.m_isGameStarted = true;
        // One frame runs after the flags are set, so each test starts from a game already under
        // way.
        w.Frame();
    }
};

// Calls SetPosition directly, without input, so the step formula and the clamp are checked apart
// from the GM's key and touch handling.
TEST_F(Steering, StepsAreScaledByFrameTimeAndGainAndClampedOnXOnly) {
    struct Case {
        float startX;
        pa::Vec3 pos;
        pa::Vec3 expected;
    };
    // Travel per unit of input. With 60 frames a second it is 0.3 / 60 = 0.005, so an input of 10
    // moves 0.05, while 1000 from x = 1.4 would reach 6.4 and is cut to 1.5. The last case starts
    // on the limit and must still move inwards, to 1.495.
    const float k = pa::test::TestWorld::kFrame * 0.3f;
    for (const Case& c : {Case{0.0f, {10.0f, 0.0f, 0.0f}, {10.0f * k, 0.0f, 0.0f}},
                          Case{1.4f, {1000.0f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}},
                          Case{-1.4f, {-1000.0f, 0.0f, 0.0f}, {-1.5f, 0.0f, 0.0f}},
                          Case{0.0f, {0.0f, 5.0f, -5.0f}, {0.0f, 5.0f * k, -5.0f * k}},
                          Case{1.5f, {-1.0f, 0.0f, 0.0f}, {1.5f - k, 0.0f, 0.0f}}}) {
        // The position is reset for each case because SetPosition adds to where the runner stands;
        // otherwise the cases would build on each other.
        root.transform().SetLocalPosition({c.startX, 0.0f, 0.0f});
        player.SetPosition(c.pos);
        const pa::Vec3 at = root.transform().localPosition();
        EXPECT_NEAR(at.x, c.expected.x, 1e-5f) << c.startX << " by " << c.pos.x;
        EXPECT_NEAR(at.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-5f);
    }
    player.SetIsActive(false);
    root.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // At this gain an active runner would have moved by 100 times the frame step, well beyond
    // rounding error, so exact equality is a fair check.
    player.SetPosition({100.0f, 0.0f, 0.0f});
    EXPECT_EQ(root.transform().localPosition().x, 0.0f) << "an inactive runner does not steer";
}

TEST_F(Steering, AAndDTogetherApplyBothStepsAndTheClampCanLeaveANetMove) {
    pa::test::InputDriver input(w);
    // A held key counts as an input of 20 per frame, which at 60 frames a second is a step of 0.1.
    const float step = 20.0f * pa::test::TestWorld::kFrame * 0.3f;
    root.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    input.KeyDown(pa::Key::A);
    // Each KeyDown also advances a frame. The first moves the runner to -step with A alone; the
    // second applies -step and +step and leaves it there.
    input.KeyDown(pa::Key::D); // this frame applies both
    const float afterBoth = root.transform().localPosition().x;
    EXPECT_NEAR(afterBoth, -step, 1e-5f) << "the A-only frame moved left; the A+D frame nets 0";
    // At the left limit A is clamped away, D still moves right: the net is not zero.
    root.transform().SetLocalPosition({-1.5f, 0.0f, 0.0f});
    // Both keys are still held. This result fixes the order: A is applied and clamped first, then
    // D adds its step. With D first, A would take the step back and the runner would end at -1.5
    // again.
    w.Frame();
    EXPECT_NEAR(root.transform().localPosition().x, -1.5f + step, 1e-5f);
}

TEST_F(Steering, TouchTravelSinceTheLastFrameSteersAndStillFingersRecordOnly) {
    pa::test::InputDriver touch(w, pa::test::InputDriver::Source::Touch);
    root.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    touch.Press({200.0f, 300.0f});
    EXPECT_EQ(gm.startTouchPos, pa::Vec3(200.0f, 300.0f, 0.0f));
    // Only the 30 px in x count, at the same gain as the keys: 30 / 60 * 0.3 = 0.15 at 60 frames a
    // second.
    touch.DragTo({230.0f, 500.0f}); // 30 px right, vertical travel ignored
    EXPECT_NEAR(root.transform().localPosition().x, 30.0f * pa::test::TestWorld::kFrame * 0.3f,
                1e-5f);
    const float x = root.transform().localPosition().x;
    // The recorded position has to follow the finger. If it stayed at the press point, a finger
    // resting 30 px away would go on steering every frame.
    w.Frame(); // stationary: no step, position re-recorded
    EXPECT_EQ(root.transform().localPosition().x, x);
    EXPECT_EQ(gm.startTouchPos, pa::Vec3(230.0f, 500.0f, 0.0f));
}

TEST(IndexOfMin, FirstOfEqualMinimaWinsAndMissingOrEmptyListsAreRefused) {
    const std::vector<float> ties{3.0f, 1.0f, 2.0f, 1.0f};
    // The minimum 1.0 stands at indices 1 and 3. Getting 1 means a later equal value must not
    // replace the one already found.
    EXPECT_EQ(Gate::IndexOfMin(&ties), 1);
    const std::vector<float> one{7.0f};
    EXPECT_EQ(Gate::IndexOfMin(&one), 0);
    const std::vector<float> empty;
    // Caught by hand because both the argument name and the message are checked. An exception of
    // another type is not caught here and fails the test.
    try {
        Gate::IndexOfMin(&empty);
        ADD_FAILURE() << "an empty list was accepted";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.argument(), "self");
        EXPECT_STREQ(e.what(), "List is empty.");
    }
    try {
        Gate::IndexOfMin(nullptr);
        ADD_FAILURE() << "a missing list was accepted";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.argument(), "self");
    }
}

TEST(SlerpPosition, TurnsAlongTheArcWithLinearLength) {
    // From (2, 0, 0) to (0, 4, 0) half way: 45 degrees turned, length 3.
    const pa::Vec3 mid = pa::SlerpPosition({2.0f, 0.0f, 0.0f}, {0.0f, 4.0f, 0.0f}, 0.5f);
    // A vector of length 3 turned 45 degrees has equal x and y of 3 * sqrt(0.5), about 2.12.
    const float c = 3.0f * std::sqrt(0.5f);
    EXPECT_NEAR(mid.x, c, 1e-5f);
    EXPECT_NEAR(mid.y, c, 1e-5f);
    EXPECT_NEAR(mid.z, 0.0f, 1e-5f);
    // A straight-line interpolation would give (1, 2, 0), of length 2.24.
    EXPECT_GT(glm::length(mid), 2.9f);
}

// Fixture for the time after a machine is crossed. The GM has no runner; tests raise the crossing
// event themselves. Neither machine is right or wrong in itself: that depends on the GM's
// m_correctMachines.
struct Window : ::testing::Test {
    pa::test::TestWorld w;
    GM& gm = [this]() -> GM& {
        pa::SceneObject& o = w->CreateObject("GM");
        o.SetActive(false);
        GM& g = o.AddComponent<GM>();
        g.m_isTestMode = true;
        o.SetActive(true);
        return g;
    }();
    Machine& good = w->CreateObject("Good").AddComponent<Machine>();
    Machine& other = w->CreateObject("Other").AddComponent<Machine>();
};

TEST_F(Window, ASecondMachineInsideTheWindowNeitherCountsNorExtendsIt) {
    gm.m_correctMachines = {&good};
    Machine::OnCrossMachine.Raise(w.world(), &good);
    EXPECT_TRUE(gm.m_isCrossMachine);
    w.RunFor(1.0f);
    Machine::OnCrossMachine.Raise(w.world(), &other);
    EXPECT_EQ(gm.m_correctCrossCount, 1);
    EXPECT_EQ(gm.m_wrongCrossCount, 0);
    // 1.95 s after the first crossing, just short of the 2 s limit; the next 0.1 s passes it. Had
    // the second crossing restarted the time, the window would stay open until 3 s.
    w.RunFor(0.95f);
    EXPECT_TRUE(gm.m_isCrossMachine);
    w.RunFor(0.1f);
    EXPECT_FALSE(gm.m_isCrossMachine) << "closes 2 s after the first crossing";
    Machine::OnCrossMachine.Raise(w.world(), &other);
    EXPECT_EQ(gm.m_wrongCrossCount, 1) << "a crossing after the window opens it again";
}

TEST_F(Window, WhileItIsOpenTheObjectPressesAreLitAndItsBarEmpties) {
    pa::Material purple;
    purple.SetColor({0.6f, 0.4f, 0.9f, 1.0f});
    // Builds a press with one child that carries the renderer. Both presses share the purple
    // material, so lighting one by changing that material would light the other too.
    auto gateOf = [&](const char* name, Gate::TYPE type) -> Gate& {
        pa::SceneObject& o = w->CreateObject(name);
        Gate& gate = o.AddComponent<Gate>();
        gate.Type = type;
        pa::SceneObject& head = w->CreateObject("Head");
        head.transform().SetParent(&o, false);
        head.AddComponent<pa::MeshRenderer>().SetMaterial(&purple);
        return gate;
    };
    Gate& objects = gateOf("Objects", Gate::TYPE::StampObj);
    Gate& logos = gateOf("Logos", Gate::TYPE::StampLogo);
    const auto* objectHead = objects.object().child(0)->GetComponent<pa::MeshRenderer>();
    UiController& ui = w->CreateObject("HUD").AddComponent<UiController>();
    pa::SceneObject& bar = w->CreateObject("Window Bar");
    // One object serves as both the group that is shown or hidden and the fill image, which is
    // enough to check visibility and amount.
    ui.m_windowGroup = &bar;
    ui.m_windowFill = &bar.AddComponent<pa::Image>();
    gm.m_ui = &ui;
    gm.m_crossMachineTime = 2;
    w.Frame();
    EXPECT_FALSE(bar.activeSelf()) << "no window, no bar";

    Machine::OnCrossMachine.Raise(w.world(), &other); // a red machine opens it too
    w.Frame();
    EXPECT_TRUE(objects.isLit());
    EXPECT_FALSE(logos.isLit()) << "logo presses do not act inside the window";
    // The glow must be in the material this renderer draws with, while the shared material keeps
    // no emission, as the next check requires.
    EXPECT_GT(objectHead->drawnMaterial(0)->emission().r, 0.1f);
    EXPECT_EQ(purple.emission(), pa::Color(0.0f)) << "the shared look stays";
    EXPECT_TRUE(bar.activeSelf());
    // One frame of the 2 s has already gone, so the bar is slightly below full; the tolerance
    // covers that.
    EXPECT_NEAR(ui.m_windowFill->fillAmount(), 1.0f, 0.02f);
    w.RunFor(1.0f);
    EXPECT_NEAR(ui.m_windowFill->fillAmount(), 0.5f, 0.02f) << "half the window is left";
    EXPECT_NEAR(gm.WindowLeft(), ui.m_windowFill->fillAmount(), 0.01f);

    // Together with the second already run this makes 2.05 s, past the 2 s set above.
    w.RunFor(1.05f);
    ASSERT_FALSE(gm.m_isCrossMachine);
    EXPECT_FALSE(objects.isLit());
    EXPECT_EQ(objectHead->drawnMaterial(0)->emission(), purple.emission());
    EXPECT_FALSE(bar.activeSelf()) << "the bar goes with the window";
}

// Stars start at three and never drop below one. Each missed green machine counts separately: two
// missed out of two give one star. A single filled slot is enough to avoid the fault for placing
// nothing.
TEST(RunRating, EveryFaultCostsAStarDownToOne) {
    struct Case {
        RunSummary run;
        int stars;
    };
    // correct crossings, correct machines, wrong crossings, filled slots, slots.
    const Case cases[] = {
        {{1, 1, 0, 3, 9}, 3}, {{2, 2, 0, 1, 9}, 3},
        {{0, 0, 0, 2, 9}, 3},                       // a level without green machines
        {{1, 2, 0, 4, 9}, 2},                       // one green machine missed
        {{1, 1, 1, 4, 9}, 2},                       // a red machine crossed
        {{1, 1, 0, 0, 9}, 2},                       // nothing placed
        {{0, 2, 0, 4, 9}, 1}, {{0, 1, 2, 0, 9}, 1}, // many faults still leave one star
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StarsFor(c.run), c.stars)
            << c.run.correctCrossings << " of " << c.run.correctMachines << " green, "
            << c.run.wrongCrossings << " red, " << c.run.filledSlots << " filled";
    }
}

TEST(RunnerCloth, StaysOnItsPolesAndFiniteOverALongSteeredRun) {
    RegisterTypes();
    pa::test::TestWorld w;
    pa::SceneObject& runner =
        w->Instantiate(pa::TemplateRef{&w->Service<pa::AssetDatabase>().LoadTemplate(
                           "templates/runner/Runner.json")},
                       pa::Vec3(0.0f), pa::Quat(1, 0, 0, 0));
    Player& player = *runner.GetComponent<Player>();
    player.SetIsActive(true);
    const pa::Cloth& cloth = *player.Cloth()->GetComponent<pa::Cloth>();
    // Nodes are as of the last physics step; the runner may have moved one frame since.
    const float frameTravel =
        pa::test::TestWorld::kFrame * std::hypot(player.m_moveSpeed, 20.0f * player.m_angularSpeed);
    const float slack = frameTravel + 0.02f;
    for (int second = 0; second < 40; ++second) {
        // Weave from side to side as a player would.
        for (int f = 0; f < 60; ++f) {
            player.SetPosition({(second % 2 ? 20.0f : -20.0f), 0.0f, 0.0f});
            w.Frame();
        }
        // All nodes are checked, not only the pinned ones, so a simulation that blows up in the
        // middle of the cloth is caught within a second of play.
        for (const pa::Vec3& p : cloth.positions())
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        for (const pa::ClothPin& pin : cloth.pins()) {
            // The pin's offset is in its target's local space, so it must be transformed before it
            // is compared with the node's position.
            const pa::Vec3 tip = pin.target->transform().TransformPoint(pin.offset);
            ASSERT_LT(glm::distance(cloth.positions()[static_cast<std::size_t>(pin.node)], tip),
                      slack)
                << "pin " << pin.node << " after " << second << " s";
        }
    }
    // Guards against a pass by standing still: 200 units in 40 s needs an average of more than 5
    // units a second.
    EXPECT_GT(runner.transform().position().z, 200.0f);
    // The slots ride on the cloth.
    for (const auto& slot : player.StampLogoPoses()) {
        const auto* f = slot->GetComponent<pa::ClothFollower>();
        // A slot belongs at the cloth point for its uv, raised along the surface normal by its
        // lift. Both sides are read in the same frame, so the tolerance can be much tighter than
        // for the pins.
        const pa::ClothPoint p = cloth.PointAt(f->uv);
        EXPECT_LT(glm::distance(slot->transform().position(), p.position + p.normal * f->lift),
                  1e-3f);
    }
}

} // namespace
} // namespace Loomrun

namespace Loomrun {
namespace {

TEST(Redirect, TestModeIgnoresTheSavedSceneOtherwiseItIsOpened) {
    for (const bool testMode : {true, false}) {
        pa::test::TestWorld w;
        auto& scenes = w->Service<pa::SceneManager>();
        scenes.SetBuild(pa::BuildList::Load(w->Service<pa::AssetDatabase>(), "runner"));
        // The build list and the saved scene name must be in place before the GM is activated,
        // since activation is what triggers the redirect.
        Progress(w.world()).SetSceneName("Level3");
        pa::SceneObject& o = w->CreateObject("GM");
        o.SetActive(false);
        o.AddComponent<GM>().m_isTestMode = testMode;
        o.SetActive(true);
        // No frame is stepped, so this checks only that a load was requested, not that Level3
        // opened.
        EXPECT_EQ(scenes.loadPending(), !testMode) << (testMode ? "test mode" : "play");
    }
}

} // namespace
} // namespace Loomrun

namespace Loomrun {
namespace {

TEST(LevelRules, ShortLimitsMissingSlotsAndASmallCharacterAreReported) {
    pa::test::TestWorld w;
    Player& player = w->CreateObject("Runner").AddComponent<Player>();
    player.m_cloth = &w->CreateObject("Cloth");
    // One limit where a lower and an upper one are needed. The slot list is left unset as well,
    // and a single check must report both faults rather than stop at the first.
    player.m_movementLimit = {-1.0f};
    EXPECT_TRUE(pa::ReportBrokenDescription(player));
    EXPECT_NE(w.LogText().find("m_movementLimit"), std::string::npos) << w.LogText();
    EXPECT_NE(w.LogText().find("m_stampLogoPoses"), std::string::npos) << w.LogText();

    pa::SceneObject& character = w->CreateObject("Character");
    // Three parts, one fewer than the four the GM's check asks for.
    for (int i = 0; i < 3; ++i)
        w->CreateObject("Part", &character).AddComponent<pa::SkinnedMeshRenderer>();
    pa::SceneObject& manager = w->CreateObject("GM");
    // The manager is never switched back on: the description check works on an inactive object, so
    // no game needs to start.
    manager.SetActive(false);
    GM& gm = manager.AddComponent<GM>();
    gm.m_character = &character;
    EXPECT_TRUE(pa::ReportBrokenDescription(gm));
    EXPECT_NE(w.LogText().find("four skinned parts"), std::string::npos) << w.LogText();
}

} // namespace
} // namespace Loomrun
