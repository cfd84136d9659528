#pragma once

// A game's build opened the way the program opens it, stepped frame by frame and played through
// input alone (its bot, if one was made, feeding its input first). The game tests' kits derive
// from it; it needs the program's library (app/), which every game test links.
#include "app/Session.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/RectTransform.h"
#include "games/common/Bot.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <memory>

namespace pa::test {

class PlayedSession {
public:
    /// The running build's world.
    World& world() { return m_session->world(); }

    /// Steps one frame (the bot, if any, feeding its input first).
    void Frame() {
        if (m_bot) m_bot->BeforeFrame(world());
        world().Step(TestWorld::kFrame);
    }
    /// Steps n frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    /// Steps frames until done or maxSeconds pass; returns whether done became true.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        const int frames = static_cast<int>(maxSeconds / TestWorld::kFrame);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    /// Feeds one pointer event at a screen point, then steps a frame.
    void Feed(InputEvent::Kind kind, const Vec2& at) {
        InputEvent e;
        e.kind = kind;
        e.x = at.x;
        e.y = at.y;
        world().Service<Input>().Feed(e);
        Frame();
    }
    /// Taps a UI element with the mouse: move, press, release, a frame each.
    void Tap(const Component* c) {
        const Vec2 at = c->object().GetComponent<RectTransform>()->ScreenRect().center();
        Feed(InputEvent::Kind::MouseMove, at);
        Feed(InputEvent::Kind::MouseDown, at);
        Feed(InputEvent::Kind::MouseUp, at);
    }

protected:
    std::unique_ptr<app::Session> m_session;
    std::unique_ptr<games::Bot> m_bot;
};

} // namespace pa::test
