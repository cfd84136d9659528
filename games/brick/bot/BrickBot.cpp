/*
 * Plays both brick walls by feeding mouse and Space events, reading the level manager's state to
 * decide when to act. BeforeFrame is the single entry: it first finishes a press begun on the
 * previous frame, then counts down the reaction wait, and only then hands over to the pixel or the
 * classic player. The press flags and the wait counter carry the bot's state from one frame to the
 * next.
 */
#include "games/brick/bot/BrickBot.h"

#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "games/brick/BuildBtn.h"
#include "games/brick/GM.h"
#include "games/brick/GMPixel.h"
#include "games/common/BotInput.h"

namespace Brick {

namespace {
using pa::games::FeedInput;
} // namespace

// Moves first so the pointer already stands on the target when the press arrives; the flag makes
// the next BeforeFrame send the release.
void BrickBot::Tap(pa::World& world, pa::Vec2 at) {
    FeedInput(world, pa::InputEvent::Kind::MouseMove, at);
    FeedInput(world, pa::InputEvent::Kind::MouseDown, at);
    m_mouseDown = true;
}

void BrickBot::PressSpace(pa::World& world) {
    FeedInput(world, pa::InputEvent::Kind::KeyDown, {}, pa::Key::Space);
    m_spaceDown = true;
}

bool BrickBot::TapButton(pa::World& world, pa::Button* button) {
    // A button without a RectTransform is refused, since ScreenCentreOf would answer (0, 0) and
    // the tap would land in the corner.
    if (!pa::games::IsPressable(button) || !button->object().GetComponent<pa::RectTransform>())
        return false;
    Tap(world, pa::games::ScreenCentreOf(button));
    m_wait = kReactionFrames;
    return true;
}

void BrickBot::BeforeFrame(pa::World& world) {
    // Every press is released in the following frame.
    if (m_mouseDown) {
        FeedInput(world, pa::InputEvent::Kind::MouseUp, world.Service<pa::Input>().mousePosition());
        m_mouseDown = false;
        return;
    }
    if (m_spaceDown) {
        FeedInput(world, pa::InputEvent::Kind::KeyUp, {}, pa::Key::Space);
        m_spaceDown = false;
        return;
    }
    // The release frame returns before this countdown, so a wait of 4 set on frame 0 is released
    // on frame 1, counted on frames 2 to 5 and over on frame 6.
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    if (world.FindFirst<GMPixel>())
        PlayPixel(world);
    else if (world.FindFirst<GM>())
        PlayClassic(world);
}

void BrickBot::PlayPixel(pa::World& world) {
    GMPixel* gm = world.FindFirst<GMPixel>();
    // A different manager object means a new level, which gets its own quota of wrong taps.
    if (gm != m_level) {
        m_level = gm;
        m_wrongSoFar = 0;
    }
    if (TapButton(world, gm->nextButton()) || TapButton(world, gm->reloadButton())) return;
    if (gm->m_isGameFinished || !gm->m_canPickBrick) return;
    const Brick* place = gm->currentLevelBrick();
    if (!place || !place->Data) return;
    const bool wrong = m_wrongSoFar < m_wrongPixels;
    for (BuildBtn* button : world.FindAll<BuildBtn>()) {
        // With wrong set, the matching colour is skipped and the first other one is tapped;
        // without it, the reverse.
        if (!button->data() || (button->data() == place->Data.get()) == wrong) continue;
        const pa::Camera* camera = pa::Camera::Main(world);
        if (!camera) return;
        const pa::Vec3 at = camera->WorldToScreenPoint(button->object().transform().position());
        Tap(world, {at.x, at.y});
        if (wrong) ++m_wrongSoFar;
        m_wait = kReactionFrames;
        return;
    }
}

void BrickBot::PlayClassic(pa::World& world) {
    GM* gm = world.FindFirst<GM>();
    for (pa::Button* b : world.FindAll<pa::Button>()) {
        if (b->object().name() == "Next" && TapButton(world, b)) return;
    }
    if (gm->m_isGameFinished || !gm->m_canPickBrick || !gm->m_cameraCanMove) return;
    const Brick* place = gm->currentLevelBrick();
    // Obstacle places get no drop; the bot waits until the current place is free and the brick has
    // moved to it.
    if (!place || !place->Data || place->Data->IsObstacle() || !gm->m_isMoveToNext) return;
    // Mostly Space; every third drop is a tap in the middle of the screen.
    if (++m_drops % 3 == 0) {
        const pa::Input& input = world.Service<pa::Input>();
        Tap(world, {input.screenWidth() * 0.5f, input.screenHeight() * 0.45f});
    } else {
        PressSpace(world);
    }
    m_wait = kDropReactionFrames;
}

} // namespace Brick
