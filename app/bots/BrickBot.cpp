/*
 * Plays a brick level by feeding mouse and Space events to the world's Input. Each BeforeFrame
 * call does at most one thing: it releases the last press, counts down the wait, or makes a move
 * through PlayPixel or PlayClassic. Tap and PressSpace leave a flag behind that the next call
 * turns into the release, so a press always spans two calls.
 */
#include "app/bots/BrickBot.h"

#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "games/brick/BuildBtn.h"
#include "games/brick/GM.h"
#include "games/brick/GMPixel.h"

namespace pa::app {

namespace {
void Feed(World& world, InputEvent::Kind kind, Vec2 at = Vec2(0.0f), Key key = Key::Unknown) {
    InputEvent e;
    e.kind = kind;
    e.key = key;
    e.x = at.x;
    e.y = at.y;
    world.Service<Input>().Feed(e);
}

bool Shown(const Button* b) {
    return b && b->object().activeInHierarchy() && b->IsInteractive();
}
} // namespace

void BrickBot::Tap(World& world, Vec2 at) {
    Feed(world, InputEvent::Kind::MouseMove, at);
    Feed(world, InputEvent::Kind::MouseDown, at);
    m_mouseDown = true;
}

void BrickBot::PressSpace(World& world) {
    Feed(world, InputEvent::Kind::KeyDown, {}, Key::Space);
    m_spaceDown = true;
}

// Returns false without feeding anything when the button is null, hidden or not interactive, so
// callers can try one button after another.
bool BrickBot::TapButton(World& world, Button* button) {
    if (!Shown(button)) return false;
    auto* rect = button->object().GetComponent<RectTransform>();
    if (!rect) return false;
    Tap(world, rect->ScreenRect().center());
    m_wait = kReactionFrames;
    return true;
}

void BrickBot::BeforeFrame(World& world) {
    // Every press is released in the following frame.
    if (m_mouseDown) {
        Feed(world, InputEvent::Kind::MouseUp, world.Service<Input>().mousePosition());
        m_mouseDown = false;
        return;
    }
    if (m_spaceDown) {
        Feed(world, InputEvent::Kind::KeyUp, {}, Key::Space);
        m_spaceDown = false;
        return;
    }
    // The countdown starts after the release: with a wait of 3, the press is call 1, the release
    // call 2, calls 3 to 5 idle, and call 6 may move again.
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    if (world.FindFirst<Brick::GMPixel>())
        PlayPixel(world);
    else if (world.FindFirst<Brick::GM>())
        PlayClassic(world);
}

void BrickBot::PlayPixel(World& world) {
    Brick::GMPixel* gm = world.FindFirst<Brick::GMPixel>();
    // Another GMPixel means another level, so the count of deliberate mistakes starts again.
    if (gm != m_level) {
        m_level = gm;
        m_wrongSoFar = 0;
    }
    if (TapButton(world, gm->nextButton()) || TapButton(world, gm->reloadButton())) return;
    if (gm->m_isGameFinished || !gm->m_canPickBrick) return;
    const Brick::Brick* place = gm->currentLevelBrick();
    if (!place || !place->Data) return;
    const bool wrong = m_wrongSoFar < m_wrongPixels;
    for (Brick::BuildBtn* button : world.FindAll<Brick::BuildBtn>()) {
        // Skips the matching button while a mistake is still owed, and the others afterwards. With
        // m_wrongPixels at 2, the first two taps go to wrong buttons and the third to the right
        // one.
        if (!button->data() || (button->data() == place->Data.get()) == wrong) continue;
        const Camera* camera = Camera::Main(world);
        if (!camera) return;
        // Build buttons are placed in the world, so their position goes through the camera instead
        // of a RectTransform.
        const Vec3 at = camera->WorldToScreenPoint(button->object().transform().position());
        Tap(world, {at.x, at.y});
        if (wrong) ++m_wrongSoFar;
        m_wait = kReactionFrames;
        return;
    }
}

void BrickBot::PlayClassic(World& world) {
    Brick::GM* gm = world.FindFirst<Brick::GM>();
    for (Button* b : world.FindAll<Button>()) {
        if (b->object().name() == "Next" && TapButton(world, b)) return;
    }
    if (gm->m_isGameFinished || !gm->m_canPickBrick || !gm->m_cameraCanMove) return;
    const Brick::Brick* place = gm->currentLevelBrick();
    if (!place || !place->Data || place->Data->IsObs || !gm->m_isMoveToNext) return;
    // Mostly Space; every third drop is a tap in the middle of the screen.
    if (++m_drops % 3 == 0) {
        const Input& input = world.Service<Input>();
        Tap(world, {input.screenWidth() * 0.5f, input.screenHeight() * 0.45f});
    } else {
        PressSpace(world);
    }
    m_wait = kDropReactionFrames;
}

} // namespace pa::app
