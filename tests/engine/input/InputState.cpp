// Keys, mouse buttons, touches and the pointer as seen frame by frame after raw events.
#include "engine/input/Input.h"
#include "tests/support/InputDriver.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

// Feeds raw events to Input and checks what it reports frame by frame. Feed and Key only queue an
// event; w.Frame() makes it count, and the getters then show that frame's state. The tests
// therefore go round in the order feed, frame, read, and a read before the frame still shows the
// old state. Later tests let InputDriver feed the events and run the frames, with a component
// looking on from inside the world.
class InputTest : public ::testing::Test {
protected:
    Input& in() { return w->Service<Input>(); }
    // The defaults stand for finger 0 and mouse button 0, so a plain MouseDown is the primary
    // button. A Resize event carries the width in x and the height in y.
    void Feed(InputEvent::Kind kind, float x = 0, float y = 0, int id = 0, int button = 0) {
        InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.touchId = id;
        e.button = button;
        in().Feed(e);
    }
    // This method hides the enum of the same name inside the fixture, hence pa::Key for the
    // parameter. Key::Space still works in the tests, because a name before :: is looked up among
    // types and namespaces only.
    void Key(InputEvent::Kind kind, pa::Key key) {
        InputEvent e;
        e.kind = kind;
        e.key = key;
        in().Feed(e);
    }
    // held, pressed this frame, released this frame
    std::array<bool, 3> KeyState(pa::Key k) {
        return {in().GetKey(k), in().GetKeyDown(k), in().GetKeyUp(k)};
    }
    // Same order as KeyState: held, pressed this frame, released this frame.
    std::array<bool, 3> ButtonState(int b) {
        return {in().GetMouseButton(b), in().GetMouseButtonDown(b), in().GetMouseButtonUp(b)};
    }
    test::TestWorld w;
};

using State = std::array<bool, 3>;

TEST_F(InputTest, KeysAreHeldBetweenTheirPressedAndReleasedFrames) {
    Key(InputEvent::Kind::KeyDown, Key::Space);
    EXPECT_EQ(KeyState(Key::Space), (State{false, false, false})) << "events wait for a frame";
    w.Frame();
    EXPECT_EQ(KeyState(Key::Space), (State{true, true, false}));
    Key(InputEvent::Kind::KeyDown, Key::Space); // the platform's key repeat
    w.Frame();
    // A second KeyDown for a key already held gives no second pressed edge.
    EXPECT_EQ(KeyState(Key::Space), (State{true, false, false}));
    Key(InputEvent::Kind::KeyUp, Key::Space);
    w.Frame();
    // In the release frame the key already counts as not held, so held and released are not both
    // true.
    EXPECT_EQ(KeyState(Key::Space), (State{false, false, true}));
    w.Frame();
    EXPECT_EQ(KeyState(Key::Space), (State{false, false, false}));
    // Down and up in one frame: both edges, not held.
    Key(InputEvent::Kind::KeyDown, Key::A);
    Key(InputEvent::Kind::KeyUp, Key::A);
    w.Frame();
    EXPECT_EQ(KeyState(Key::A), (State{false, true, true}));
    EXPECT_EQ(KeyState(Key::D), (State{false, false, false}));
    // Unknown and Count are enum values without a key to hold; asking for them answers false and
    // does not throw.
    EXPECT_FALSE(in().GetKey(Key::Unknown));
    EXPECT_FALSE(in().GetKey(Key::Count));
}

TEST_F(InputTest, MouseButtonsAndPosition) {
    Feed(InputEvent::Kind::MouseMove, 10, 20);
    w.Frame();
    EXPECT_EQ(in().mousePosition(), Vec2(10, 20));
    // The last argument is button 1. A button event carries a position too, so the mouse ends up
    // at (30, 40) without a MouseMove.
    Feed(InputEvent::Kind::MouseDown, 30, 40, 0, 1);
    w.Frame();
    EXPECT_EQ(ButtonState(1), (State{true, true, false}));
    EXPECT_EQ(ButtonState(0), (State{false, false, false}));
    EXPECT_EQ(in().mousePosition(), Vec2(30, 40));
    EXPECT_FALSE(in().pointerHeld()) << "only the primary button presses the pointer";
    Feed(InputEvent::Kind::MouseUp, 30, 40, 0, 1);
    // Two buttons change in the same frame; each keeps its own edges.
    Feed(InputEvent::Kind::MouseDown, 31, 41);
    w.Frame();
    EXPECT_EQ(ButtonState(1), (State{false, false, true}));
    EXPECT_EQ(ButtonState(0), (State{true, true, false}));
    // A button number that was not fed, even a high one, reads as not held.
    EXPECT_FALSE(in().GetMouseButton(7));
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
    using P = TouchPhase;
    // Collects id and phase in the order Input keeps the touches. That is the order of arrival,
    // not of ids: finger 5 stays ahead of finger 2 below.
    auto phases = [&] {
        std::vector<std::pair<int, P>> out;
        for (int i = 0; i < in().touchCount(); ++i)
            out.emplace_back(in().GetTouch(i).fingerId, in().GetTouch(i).phase);
        return out;
    };
    using List = std::vector<std::pair<int, P>>;
    Feed(InputEvent::Kind::TouchDown, 100, 100, 5);
    w.Frame();
    EXPECT_EQ(phases(), (List{{5, P::Began}}));
    Feed(InputEvent::Kind::TouchDown, 300, 300, 2);
    w.Frame();
    EXPECT_EQ(phases(), (List{{5, P::Stationary}, {2, P::Began}}));
    Feed(InputEvent::Kind::TouchMove, 110, 90, 5);
    Feed(InputEvent::Kind::TouchMove, 300, 300, 2); // no movement
    w.Frame();
    // The phase follows the change of position, not the arrival of an event: finger 2 got a move
    // to where it already was and stays Stationary.
    EXPECT_EQ(phases(), (List{{5, P::Moved}, {2, P::Stationary}}));
    // The delta is the new position less the last frame's: (110 - 100, 90 - 100) = (10, -10).
    EXPECT_EQ(in().FindTouch(5)->deltaPosition, Vec2(10, -10));
    EXPECT_EQ(in().FindTouch(5)->position, Vec2(110, 90));
    // The lift brings its own position, x = 120, which the ended touch takes over although no move
    // was fed.
    Feed(InputEvent::Kind::TouchUp, 120, 90, 5);
    Feed(InputEvent::Kind::TouchCancel, 300, 300, 2);
    w.Frame();
    EXPECT_EQ(phases(), (List{{5, P::Ended}, {2, P::Canceled}})) << "still seen when they end";
    EXPECT_EQ(in().FindTouch(5)->position, Vec2(120, 90));
    // An ended or cancelled touch lives for one frame, so code that polls once a frame gets to see
    // it, and is then dropped.
    w.Frame();
    EXPECT_EQ(in().touchCount(), 0);
    EXPECT_EQ(in().FindTouch(5), nullptr);
    // An index must be below touchCount(), or GetTouch throws; FindTouch answers null for an id
    // that is not down.
    EXPECT_THROW(in().GetTouch(0), std::out_of_range);
    // A tap shorter than a frame is seen beginning, then ending.
    Feed(InputEvent::Kind::TouchDown, 50, 60, 1);
    Feed(InputEvent::Kind::TouchUp, 50, 60, 1);
    w.Frame();
    // A touch has one phase per frame, so the lift is held back until the next frame instead of
    // replacing Began.
    EXPECT_EQ(phases(), (List{{1, P::Began}}));
    w.Frame();
    EXPECT_EQ(phases(), (List{{1, P::Ended}}));
    w.Frame();
    EXPECT_EQ(in().touchCount(), 0);
    // Moves and ends of unknown fingers are ignored.
    Feed(InputEvent::Kind::TouchMove, 1, 1, 9);
    Feed(InputEvent::Kind::TouchUp, 1, 1, 9);
    w.Frame();
    EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(InputTest, FingersBeyondTheCapAreIgnoredUntilOneLifts) {
    // Far more fingers than Input keeps go down within one frame. Their x equals their id, so the
    // pointer position below tells which finger drives it.
    const int flood = Input::kMaxTouches * 100;
    for (int id = 1; id <= flood; ++id)
        Feed(InputEvent::Kind::TouchDown, static_cast<float>(id), 0, id);
    w.Frame();
    ASSERT_EQ(in().touchCount(), Input::kMaxTouches);
    for (int i = 0; i < Input::kMaxTouches; ++i)
        EXPECT_EQ(in().GetTouch(i).fingerId, i + 1) << "the first fingers down are kept";
    EXPECT_EQ(in().pointerPosition(), Vec2(1, 0));
    // A refused finger's moves and lift change nothing; the primary finger still drives.
    Feed(InputEvent::Kind::TouchMove, 5, 5, flood);
    Feed(InputEvent::Kind::TouchUp, 5, 5, flood);
    w.Frame();
    EXPECT_TRUE(in().pointerHeld());
    EXPECT_EQ(in().FindTouch(flood), nullptr);
    // Once a finger has lifted, a new one is taken.
    Feed(InputEvent::Kind::TouchUp, 3, 0, 3);
    // Fed together with the lift of finger 3, this press finds the list still full, since an ended
    // touch keeps its place for its last frame.
    Feed(InputEvent::Kind::TouchDown, 7, 7, flood + 1);
    w.Frame();
    EXPECT_EQ(in().FindTouch(flood + 1), nullptr) << "finger 3 is still seen ending this frame";
    // A refused press is forgotten, not queued, so it has to be fed again once the place is free.
    Feed(InputEvent::Kind::TouchDown, 7, 7, flood + 1);
    w.Frame();
    ASSERT_NE(in().FindTouch(flood + 1), nullptr);
    EXPECT_EQ(in().FindTouch(flood + 1)->phase, TouchPhase::Began);
    EXPECT_EQ(in().touchCount(), Input::kMaxTouches);
}

TEST_F(InputTest, TheMouseActsAsFingerZeroUnlessTurnedOff) {
    ASSERT_TRUE(in().mouseAsTouch());
    Feed(InputEvent::Kind::MouseMove, 5, 5);
    w.Frame();
    EXPECT_EQ(in().touchCount(), 0) << "hovering is not touching";
    // The default button 0 turns the mouse into a touch with finger id 0, which then goes through
    // the same phases as a real finger.
    Feed(InputEvent::Kind::MouseDown, 10, 10);
    w.Frame();
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().GetTouch(0).fingerId, 0);
    EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Began);
    Feed(InputEvent::Kind::MouseMove, 20, 10);
    w.Frame();
    EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in().GetTouch(0).position, Vec2(20, 10));
    w.Frame();
    EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Stationary);
    Feed(InputEvent::Kind::MouseUp, 20, 10);
    w.Frame();
    EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Ended);
    w.Frame();
    EXPECT_EQ(in().touchCount(), 0);
    // Turned off while no touch is alive. The next press makes no touch, but the button state
    // still reports it.
    in().SetMouseAsTouch(false);
    Feed(InputEvent::Kind::MouseDown, 10, 10);
    w.Frame();
    EXPECT_EQ(in().touchCount(), 0);
    EXPECT_TRUE(in().GetMouseButton(0));
}

TEST_F(InputTest, ThePointerFollowsTheMouseOrAppearsAtATouch) {
    EXPECT_FALSE(in().pointerPresent());
    Feed(InputEvent::Kind::MouseMove, 5, 6);
    w.Frame();
    EXPECT_TRUE(in().pointerPresent());
    EXPECT_FALSE(in().pointerIsTouch());
    EXPECT_EQ(in().pointerPosition(), Vec2(5, 6));

    // The first world already has a pointer from the mouse, so a fresh one is needed to see it
    // appear at a touch.
    test::TestWorld tw;
    Input& touch = tw->Service<Input>();
    // Feeds one event and runs the frame at once, so each call below is one frame.
    auto feed = [&](InputEvent::Kind kind, float x, float y, int id) {
        InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.touchId = id;
        touch.Feed(e);
        tw.Frame();
    };
    feed(InputEvent::Kind::TouchDown, 40, 50, 3);
    EXPECT_TRUE(touch.pointerPresent());
    EXPECT_TRUE(touch.pointerIsTouch());
    EXPECT_TRUE(touch.pointerPressed());
    EXPECT_TRUE(touch.pointerHeld());
    feed(InputEvent::Kind::TouchDown, 400, 500, 4); // a second finger does not take the pointer
    EXPECT_EQ(touch.pointerPosition(), Vec2(40, 50));
    EXPECT_FALSE(touch.pointerPressed());
    feed(InputEvent::Kind::TouchMove, 60, 70, 3);
    EXPECT_EQ(touch.pointerPosition(), Vec2(60, 70));
    feed(InputEvent::Kind::TouchUp, 61, 71, 3);
    // Released and held swap in the frame of the lift itself; the released edge is gone one frame
    // later, while the position stays.
    EXPECT_TRUE(touch.pointerReleased());
    EXPECT_FALSE(touch.pointerHeld());
    tw.Frame();
    EXPECT_TRUE(touch.pointerPresent()) << "the lifted pointer rests where it was";
    EXPECT_EQ(touch.pointerPosition(), Vec2(61, 71));
    EXPECT_FALSE(touch.pointerReleased());
}

// Reads what Input shows each frame while a driver acts.
class Watcher : public Component {
public:
    // One entry per frame, even an empty one, so the length counts frames and an empty string
    // means that neither Space nor a touch was seen.
    std::vector<std::string> seen;
    // The touch phase is written as its enum number. In the strings expected below 0 is Began, 1
    // is Moved and 3 is Ended.
    void Update() override {
        Input& in = world().Service<Input>();
        std::string frame;
        if (in.GetKey(Key::Space)) frame += "space ";
        for (int i = 0; i < in.touchCount(); ++i)
            frame += "touch" + std::to_string(static_cast<int>(in.GetTouch(i).phase)) + " ";
        seen.push_back(frame);
    }
};

TEST_F(InputTest, TheDriverHoldsKeysAndDragsAlongAPathFrameByFrame) {
    auto& watcher = w->CreateObject("watcher").AddComponent<Watcher>();
    test::InputDriver keys(w);
    // HoldKey runs the frames itself. At 60 frames a second, 0.5 s makes 0.5 * 60 = 30 frames with
    // the key held, and the key is up again when the call returns.
    keys.HoldKey(Key::Space, 0.5f);
    int held = 0;
    for (const auto& f : watcher.seen)
        held += f.find("space") != std::string::npos;
    EXPECT_EQ(held, 30) << "half a second of frames";
    EXPECT_FALSE(in().GetKey(Key::Space));
    // Drops the entries of the key test, so that the list below starts with the drag.
    watcher.seen.clear();
    test::InputDriver finger(w, test::InputDriver::Source::Touch, 4);
    finger.Drag({{10, 10}, {50, 10}, {50, 90}}, 2);
    // One more frame after the lift shows the touch gone, as the empty last entry: 1 begun + 4
    // moved + 1 ended + 1 empty = 7.
    w.Frame();
    // Began, four moves (two frames a leg), then the lift: Ended.
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"touch0 ", "touch1 ", "touch1 ", "touch1 ",
                                                      "touch1 ", "touch3 ", ""}));
    EXPECT_EQ(in().pointerPosition(), Vec2(50, 90));
}

TEST_F(InputTest, ScreenSizeClaimsAndQuit) {
    EXPECT_EQ(in().screenWidth(), 540);
    EXPECT_EQ(in().screenHeight(), 960);
    Feed(InputEvent::Kind::Resize, 1280, 720);
    w.Frame();
    EXPECT_EQ(in().screenWidth(), 1280);
    EXPECT_EQ(in().screenHeight(), 720);
    // Called directly, the size changes without a frame. A width of 0 is raised to 1.
    in().SetScreenSize(0, -5);
    EXPECT_EQ(in().screenWidth(), 1);
    // A claim counts at once, unlike fed events, and the next frame clears it. Whoever wants to
    // keep the pointer has to claim it again each frame.
    in().ClaimPointer();
    EXPECT_TRUE(in().pointerClaimed());
    w.Frame();
    EXPECT_FALSE(in().pointerClaimed()) << "a claim lasts one frame";
    EXPECT_FALSE(in().quitRequested());
    // Quit only sets a flag to be polled; the frame still runs to its end.
    Feed(InputEvent::Kind::Quit);
    w.Frame();
    EXPECT_TRUE(in().quitRequested());
}

} // namespace
} // namespace pa
