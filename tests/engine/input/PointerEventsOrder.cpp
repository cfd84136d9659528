// Pointer events over colliders: the order of down, drag, up, enter and exit for mouse and touch,
// UI claims, what can be picked, and colliders that vanish mid-press.
#include "engine/input/Camera.h"
#include "engine/input/PointerEvents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/InputDriver.h"

#include <gtest/gtest.h>
#include <map>

namespace pa {
namespace {

using Lines = std::vector<std::string>;
using Source = test::InputDriver::Source;

// Writes each pointer call it gets as a line of object name and event, such as "A down". Objects
// share one log, so the lines also show the order of calls between different objects.
class PointerLog : public Component {
public:
    // Not owned. It has to be set before the first pointer event, since Note uses it without a
    // check; Box points it at the fixture's log.
    Lines* log = nullptr;
    void OnPointerDown() override { Note("down"); }
    void OnPointerUp() override { Note("up"); }
    void OnPointerEnter() override { Note("enter"); }
    void OnPointerExit() override { Note("exit"); }
    void OnPointerDrag() override { Note("drag"); }

private:
    void Note(const char* what) { log->push_back(object().name() + " " + what); }
};

// Stands in for the UI: claims the pointer in every frame it is pressed while armed.
class Claimer : public WorldService {
public:
    // Ten below PointerEvents' own order, so this service runs first in the pointer phase and its
    // claim is already in place when PointerEvents looks.
    explicit Claimer(World& w) : WorldService(w, PointerEvents::kOrder - 10) {}
    bool armed = true;
    // Claims on the press and again while held, because a claim lasts for one frame only.
    void OnPointerPhase() override {
        Input& in = world().Service<Input>();
        if (armed && (in.pointerPressed() || in.pointerHeld())) in.ClaimPointer();
    }
};

class PointerScene : public ::testing::Test {
protected:
    // Builds three boxes in a row along x, seen from above, and stores where each appears on the
    // screen. The stored points hold only as long as neither camera nor boxes move.
    PointerScene() {
        SceneObject& cam = w->CreateObject("camera");
        cam.transform().SetPosition({0, 10, 0});
        cam.transform().SetEulerAngles({90, 0, 0}); // looking down, screen up = world +z
        camera = &cam.AddComponent<Camera>();
        for (auto [name, x] : {std::pair{"A", -2.0f}, {"B", 0.0f}, {"C", 2.0f}}) {
            SceneObject& o = Box(name, {x, 0, 0});
            screen[name] = Screen(o.transform().position());
        }
    }
    // Each box gets its own collider and log, so a test reads from the lines which object was
    // picked.
    SceneObject& Box(const std::string& name, const Vec3& at, SceneObject* parent = nullptr) {
        SceneObject& o = w->CreateObject(name, parent);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>();
        o.AddComponent<PointerLog>().log = &log;
        return o;
    }
    // Drops the depth and keeps the pixel position.
    Vec2 Screen(const Vec3& p) { return Vec2(camera->WorldToScreenPoint(p)); }
    // Hands out the lines and leaves the log empty, so each check sees only what came since the
    // last one.
    Lines Take() {
        Lines out;
        out.swap(log);
        return out;
    }
    test::TestWorld w;
    Camera* camera = nullptr;
    std::map<std::string, Vec2> screen;
    Lines log;
};

// Adds the input source as a parameter; tests on PointerScene itself run once, with the driver's
// default or a source they choose.
class PointerTest : public PointerScene, public ::testing::WithParamInterface<Source> {};

TEST_P(PointerTest, APressDragReleaseAcrossThreeColliders) {
    test::InputDriver in(w, GetParam());
    const bool mouse = GetParam() == Source::Mouse;
    if (mouse) {
        in.MoveTo(screen["A"]);
        EXPECT_EQ(Take(), Lines{"A enter"}) << "the mouse hovers before it presses";
    }
    in.Press(screen["A"]);
    // A finger has no position before it touches, so its enter comes with the press, and after the
    // down. The mouse already got its enter from the move.
    EXPECT_EQ(Take(), mouse ? Lines{"A down"} : (Lines{"A down", "A enter"}));
    in.DragTo(screen["B"], 2); // halfway lies the gap between A and B
    // Two frames. In the first, A gets its drag and then its exit over the gap; in the second, A
    // gets another drag and then B its enter. Drag goes to the collider pressed, not the one under
    // the pointer, and comes before the hover changes.
    EXPECT_EQ(Take(), (Lines{"A drag", "A exit", "A drag", "B enter"}));
    in.DragTo(screen["C"], 2);
    EXPECT_EQ(Take(), (Lines{"A drag", "B exit", "A drag", "C enter"}));
    w.Frame();
    EXPECT_EQ(Take(), Lines{"A drag"}) << "drag every frame while held, moving or not";
    in.Release();
    EXPECT_EQ(Take(), Lines{"A up"}) << "up goes to the collider pressed, and C is not left";
    w.Frames(3);
    // Idle frames repeat nothing. C stays hovered, even after a finger has lifted, which is why
    // the next press on it brings no enter.
    EXPECT_TRUE(Take().empty());
    in.Press(screen["C"]);
    EXPECT_EQ(Take(), Lines{"C down"}) << "a press where the pointer rests sends no enter";
    in.Release();
    EXPECT_EQ(Take(), Lines{"C up"});
    in.Press(screen["A"]);
    // The down is sent before the hover moves over, so A hears it before C hears its exit.
    EXPECT_EQ(Take(), (Lines{"A down", "C exit", "A enter"}));
    in.Release();
    EXPECT_EQ(Take(), Lines{"A up"});
}

TEST_P(PointerTest, AClaimedPressReachesNoCollider) {
    test::InputDriver in(w, GetParam());
    // The world owns the service; ui is only borrowed to switch it off later.
    Claimer& ui = w->InstallService(std::make_unique<Claimer>(w.world()));
    in.Press(screen["A"]);
    in.DragTo(screen["B"]);
    in.Release();
    EXPECT_EQ(Take(), (Lines{"A enter", "A exit", "B enter"})) << "hover still follows the pointer";
    // The pointer still rests on B from the drag, so the unclaimed press gives a down without an
    // enter.
    ui.armed = false;
    in.Press(screen["B"]);
    in.Release();
    EXPECT_EQ(Take(), (Lines{"B down", "B up"}));
}

TEST_P(PointerTest, APressOnAndReleaseInOneFrameStillSendsDownThenUp) {
    Input& input = w->Service<Input>();
    InputEvent down, up;
    const Vec2 p = screen["B"];
    const bool mouse = GetParam() == Source::Mouse;
    down.kind = mouse ? InputEvent::Kind::MouseDown : InputEvent::Kind::TouchDown;
    up.kind = mouse ? InputEvent::Kind::MouseUp : InputEvent::Kind::TouchUp;
    down.x = up.x = p.x;
    down.y = up.y = p.y;
    // Both events are queued before a frame runs. The press is delivered in the first frame and
    // the release in the second, for mouse and touch alike.
    input.Feed(down);
    input.Feed(up);
    w.Frame();
    EXPECT_EQ(Take(), (Lines{"B down", "B enter"}));
    w.Frame();
    EXPECT_EQ(Take(), Lines{"B up"});
}

TEST_P(PointerTest, AReleaseAndANewPressInOneFrameStillSendUpToTheOldPress) {
    test::InputDriver in(w, GetParam());
    in.Press(screen["A"]);
    // Throws away the lines of the first press; only the change from A to C matters here.
    Take();
    const bool mouse = GetParam() == Source::Mouse;
    auto feed = [&](InputEvent::Kind kind, Vec2 p) {
        InputEvent e;
        e.kind = kind;
        // This has to be the finger the driver pressed with, or Input would ignore the lift as
        // that of an unknown finger. The mouse events don't need it.
        e.touchId = 1;
        e.x = p.x;
        e.y = p.y;
        w->Service<Input>().Feed(e);
    };
    const auto up = mouse ? InputEvent::Kind::MouseUp : InputEvent::Kind::TouchUp;
    feed(up, screen["A"]);
    feed(mouse ? InputEvent::Kind::MouseMove : InputEvent::Kind::TouchMove, screen["C"]);
    feed(mouse ? InputEvent::Kind::MouseDown : InputEvent::Kind::TouchDown, screen["C"]);
    w.Frame();
    // The old press is closed before the new one opens, and the hover follows last.
    EXPECT_EQ(Take(), (Lines{"A up", "C down", "A exit", "C enter"}));
    feed(up, screen["C"]);
    w.Frame();
    EXPECT_EQ(Take(), Lines{"C up"}) << "and the new press ends on its own collider";
}

INSTANTIATE_TEST_SUITE_P(Sources, PointerTest, ::testing::Values(Source::Mouse, Source::Touch),
                         [](const auto& info) {
                             return info.param == Source::Mouse ? "Mouse" : "Touch";
                         });

TEST_F(PointerScene, PicksTheNearestColliderTriggersIncludedIgnoreRaycastExcluded) {
    // Over B: a trigger above it; over A: an "Ignore Raycast" box above it.
    SceneObject& glass = Box("glass", {-2, 2, 0});
    glass.SetLayer(Physics::kIgnoreRaycastLayer);
    SceneObject& cloud = Box("cloud", {0, 2, 0});
    // A trigger does not block bodies, but the pointer still picks it, so it hides B below it.
    cloud.GetComponent<Collider>()->SetTrigger(true);
    test::InputDriver in(w);
    in.Tap(screen["A"]);
    EXPECT_EQ(Take(), (Lines{"A down", "A enter", "A up"})) << "a press that moves the pointer";
    in.Tap(screen["B"]);
    EXPECT_EQ(Take(), (Lines{"cloud down", "A exit", "cloud enter", "cloud up"}));
    // FindService may answer null, hence the check before use.
    auto* pointer = w->FindService<PointerEvents>();
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->hovered(), cloud.GetComponent<Collider>());
}

TEST_F(PointerScene, ABodysObjectHearsItsChildCollidersAndVanishingCollidersAreSafe) {
    SceneObject& cart = w->CreateObject("cart");
    // Kinematic, so gravity does not pull the cart away from the screen point pressed below.
    cart.AddComponent<Rigidbody>().SetKinematic(true);
    cart.AddComponent<PointerLog>().log = &log;
    Box("wheel", {0, 0, 3}, &cart);
    test::InputDriver in(w);
    in.Press(Screen({0, 0, 3}));
    // The object with the collider hears each event first, then the object holding the body it
    // belongs to.
    EXPECT_EQ(Take(), (Lines{"wheel down", "cart down", "wheel enter", "cart enter"}));
    in.Release();
    Take();
    // The pressed collider is destroyed mid-drag: nothing more reaches it, nothing breaks.
    in.Press(screen["A"]);
    // Takes effect at once, while A is both pressed and hovered. No drag, exit or up follows for
    // it; the hover simply moves on to B.
    w->DestroyImmediate(*w->FindObject("A"));
    in.DragTo(screen["B"]);
    in.Release();
    // The wheel's exit stands between A's down and enter because the pointer still rested there
    // when A was pressed.
    EXPECT_EQ(Take(), (Lines{"A down", "wheel exit", "cart exit", "A enter", "B enter"}));
}

} // namespace
} // namespace pa
