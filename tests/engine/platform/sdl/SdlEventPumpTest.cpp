/*
 * Feeds hand-built SDL events to the pump and checks the InputEvents it appends. Three small
 * builders fill the part of the SDL_Event union that belongs to the event type, and each test
 * passes the result to Translate with the same screen metrics and reads what arrived in the output
 * vector. Translate adds to that vector without clearing it, so a sequence of calls can be checked
 * as one list in order. The pump remembers which fingers are down between calls; tests of single
 * events therefore make a new pump per case, and the finger numbering test keeps one throughout.
 */
#include "engine/platform/sdl/SdlEventPump.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace pa {
namespace {

using Kind = InputEvent::Kind;

// A window of 100 x 200 points on a HiDPI screen: 200 x 400 drawable pixels.
constexpr ScreenMetrics kHiDpi{100, 200, 200, 400};

// SDL_Event is a union, so the position has to go into the member that matches the type: motion
// events carry no button, and for them the button argument is ignored. Coordinates are in window
// points with y counted downwards, as SDL reports them.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// Unlike mouse positions, finger positions are fractions of the window from 0 to 1, so the pump
// needs a different scaling for them.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A non-zero repeat marks a key press that comes from holding the key down rather than from a new
// press.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

TEST(SdlEventPump, PointerPositionsBecomeDrawablePixelsFromTheBottomLeft) {
    struct Case {
        const char* what;
        SDL_Event event;
        Kind kind;
        float x, y;
    };
    // Points are doubled here, then y is flipped against the last pixel row. The press at y = 20
    // is drawable row 40, and 400 - 1 - 40 = 359; the move at y = 199 gives 400 - 1 - 398 = 1, not
    // 0. The finger's 0.5 is taken of 400 directly: 400 - 1 - 200 = 199.
    const Case cases[] = {
        {"press", Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), Kind::MouseDown, 20.0f, 359.0f},
        {"release", Mouse(SDL_MOUSEBUTTONUP, 0, 0), Kind::MouseUp, 0.0f, 399.0f},
        {"move to the bottom row", Mouse(SDL_MOUSEMOTION, 50, 199), Kind::MouseMove, 100.0f, 1.0f},
        {"finger at the window's centre", Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Kind::TouchDown,
         100.0f, 199.0f},
    };
    for (const Case& c : cases) {
        SdlEventPump pump;
        std::vector<InputEvent> out;
        pump.Translate(c.event, kHiDpi, out);
        ASSERT_EQ(out.size(), 1u) << c.what;
        EXPECT_EQ(out[0].kind, c.kind) << c.what;
        EXPECT_FLOAT_EQ(out[0].x, c.x) << c.what;
        EXPECT_FLOAT_EQ(out[0].y, c.y) << c.what;
    }
}

TEST(SdlEventPump, DropsWhatTheGamesDoNotSee) {
    // Each case is turned away for a different reason. The second one matters for touch screens,
    // where SDL can send both a finger event and an imitated mouse event for one touch, which
    // would otherwise count twice.
    const std::pair<const char*, SDL_Event> cases[] = {
        {"side button", Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_X1)},
        {"mouse made up from a touch",
         Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
        {"key repeat", KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1)},
        {"key the games do not use", KeyEvent(SDL_KEYDOWN, SDLK_F7)},
        {"finger lifted that never went down", Finger(SDL_FINGERUP, 3, 0.1f, 0.1f)},
    };
    for (const auto& [what, event] : cases) {
        SdlEventPump pump;
        std::vector<InputEvent> out;
        pump.Translate(event, kHiDpi, out);
        EXPECT_TRUE(out.empty()) << what;
    }
}

TEST(SdlEventPump, RightAndMiddleButtonsAreNumberedAsInputCountsThem) {
    // The editor orbits with the right button and pans with the middle one; games see only
    // button 0 as a pointer.
    for (auto [button, number] : {std::pair{SDL_BUTTON_LEFT, 0}, std::pair{SDL_BUTTON_RIGHT, 1},
                                  std::pair{SDL_BUTTON_MIDDLE, 2}}) {
        SdlEventPump pump;
        std::vector<InputEvent> out;
        // A release with no press before it still comes through: the pump pairs up fingers, not
        // mouse buttons. SDL itself counts left 1, middle 2 and right 3, so subtracting one would
        // swap right and middle.
        pump.Translate(Mouse(SDL_MOUSEBUTTONUP, 1, 1, static_cast<Uint8>(button)), kHiDpi, out);
        ASSERT_EQ(out.size(), 1u) << number;
        EXPECT_EQ(out[0].kind, Kind::MouseUp);
        EXPECT_EQ(out[0].button, number);
    }
}

TEST(SdlEventPump, FingersAreNumberedFromZeroAndFreedNumbersAreReused) {
    SdlEventPump pump;
    std::vector<InputEvent> out;
    pump.Translate(Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f), kHiDpi, out);
    pump.Translate(Finger(SDL_FINGERDOWN, 1002, 0.2f, 0.2f), kHiDpi, out);
    pump.Translate(Finger(SDL_FINGERMOTION, 1002, 0.3f, 0.3f), kHiDpi, out);
    pump.Translate(Finger(SDL_FINGERUP, 1001, 0.1f, 0.1f), kHiDpi, out);
    // Finger 1001 has just given back number 0 while 1002 still holds 1, so 1003 gets 0 and not 2.
    // A finger keeps its number for as long as it stays down.
    pump.Translate(Finger(SDL_FINGERDOWN, 1003, 0.4f, 0.4f), kHiDpi, out);
    ASSERT_EQ(out.size(), 5u);
    const std::pair<Kind, int> expected[] = {{Kind::TouchDown, 0},
                                             {Kind::TouchDown, 1},
                                             {Kind::TouchMove, 1},
                                             {Kind::TouchUp, 0},
                                             {Kind::TouchDown, 0}};
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].kind, expected[i].first) << i;
        EXPECT_EQ(out[i].touchId, expected[i].second) << i;
    }
}

TEST(SdlEventPump, KeysResizeAndQuit) {
    SdlEventPump pump;
    std::vector<InputEvent> out;
    pump.Translate(KeyEvent(SDL_KEYDOWN, SDLK_SPACE), kHiDpi, out);
    pump.Translate(KeyEvent(SDL_KEYUP, SDLK_KP_ENTER), kHiDpi, out);
    // The event's own width and height stay zero, so the 200 x 400 expected below can come only
    // from the metrics passed to Translate.
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    pump.Translate(resize, kHiDpi, out);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pump.Translate(quit, kHiDpi, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].kind, Kind::KeyDown);
    EXPECT_EQ(out[0].key, Key::Space);
    EXPECT_EQ(out[1].kind, Kind::KeyUp);
    EXPECT_EQ(out[1].key, Key::Enter);
    EXPECT_EQ(out[2].kind, Kind::Resize);
    EXPECT_FLOAT_EQ(out[2].x, 200.0f); // drawable pixels, not points
    EXPECT_FLOAT_EQ(out[2].y, 400.0f);
    EXPECT_EQ(out[3].kind, Kind::Quit);
}

} // namespace
} // namespace pa
