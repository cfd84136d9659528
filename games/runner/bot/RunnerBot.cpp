/*
 * Plays by feeding mouse, key and touch events before each frame. A pending mouse press is
 * released first, then the reaction delay runs down, then the start and win buttons are tried, and
 * steering happens only when neither can be tapped. Steering compares the runner's x with that of
 * the nearest target ahead: wide gaps hold a key, middling ones drag a finger, tiny ones are left
 * alone. The member flags remember what is held down between frames.
 */
#include "games/runner/bot/RunnerBot.h"

#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "games/common/BotInput.h"
#include "games/runner/GM.h"
#include "games/runner/Gate.h"
#include "games/runner/Machine.h"
#include "games/runner/Player.h"
#include "games/runner/UiController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Loomrun {

namespace {
using Kind = pa::InputEvent::Kind;

// The x of the nearest gate or correct machine still ahead of the runner (its own x if none).
float TargetX(pa::World& world, const GM& gm, const Player& runner) {
    const pa::Vec3 at = runner.transform().position();
    float bestZ = std::numeric_limits<float>::max();
    float x = at.x;
    auto consider = [&](const pa::Vec3& p) {
        // The margin keeps a target chosen until the runner is 0.2 past it: at z 10 a gate at 9.9
        // still counts, one at 9.7 does not.
        if (p.z > at.z - 0.2f && p.z < bestZ) {
            bestZ = p.z;
            x = p.x;
        }
    };
    for (const Gate* gate : world.FindAll<Gate>()) {
        // Logo gates count while their own flag is set, object gates only once the manager reports
        // a crossed machine.
        const bool acts =
            gate->Type == Gate::TYPE::StampLogo ? gate->m_isStampLogoActive : gm.m_isCrossMachine;
        if (acts) consider(gate->transform().position());
    }
    for (const pa::Ref<Machine>& m : gm.m_correctMachines) {
        if (m && !m->m_isEnterMachine) consider(m->transform().position());
    }
    return x;
}
} // namespace

void RunnerBot::Feed(pa::World& world, Kind kind, pa::Vec2 at, pa::Key key) {
    pa::games::FeedInput(world, kind, at, key, kFinger);
}

bool RunnerBot::TapButton(pa::World& world, const pa::Button* button) {
    if (!pa::games::IsPressable(button) || !button->object().GetComponent<pa::RectTransform>())
        return false;
    const pa::Vec2 at = pa::games::ScreenCentreOf(button);
    Feed(world, Kind::MouseMove, at);
    Feed(world, Kind::MouseDown, at);
    // The release is left to the next BeforeFrame, which returns before the countdown. A tap is
    // thus followed by one release frame and 20 waiting frames.
    m_mouseDown = true;
    m_wait = kReactionFrames;
    return true;
}

void RunnerBot::HoldKey(pa::World& world, pa::Key key) {
    // Events go out only on a change, and the old key is released before the new one is pressed,
    // so A and D are not held together.
    if (key == m_heldKey) return;
    if (m_heldKey != pa::Key::Unknown) Feed(world, Kind::KeyUp, {}, m_heldKey);
    if (key != pa::Key::Unknown) Feed(world, Kind::KeyDown, {}, key);
    m_heldKey = key;
}

void RunnerBot::BeforeFrame(pa::World& world) {
    if (m_mouseDown) {
        Feed(world, Kind::MouseUp, world.Service<pa::Input>().mousePosition());
        m_mouseDown = false;
        return;
    }
    GM* gm = world.FindFirst<GM>();
    UiController* ui = gm ? gm->m_ui.get() : nullptr;
    if (!gm || !ui) return;
    if (m_wait > 0) {
        --m_wait;
        return;
    }
    if (TapButton(world, ui->m_startBtn.get()) || TapButton(world, ui->m_winBtn.get())) return;
    Steer(world);
}

// Needs a GM in the world: BeforeFrame has just found one, and it is not checked again here.
void RunnerBot::Steer(pa::World& world) {
    GM* gm = world.FindFirst<GM>();
    Player* runner = gm->m_player.get();
    if (!runner || !runner->isActive()) {
        HoldKey(world, pa::Key::Unknown);
        if (m_fingerDown) Feed(world, Kind::TouchUp, m_finger);
        m_fingerDown = false;
        return;
    }
    const float dx = TargetX(world, *gm, *runner) - runner->transform().position().x;
    // Long moves on the keys, fine ones with the finger.
    HoldKey(world, dx > kKeyDistance    ? pa::Key::D
                   : dx < -kKeyDistance ? pa::Key::A
                                        : pa::Key::Unknown);
    const pa::Input& input = world.Service<pa::Input>();
    if (!m_fingerDown) {
        m_finger = {static_cast<float>(input.screenWidth()) * 0.5f,
                    static_cast<float>(input.screenHeight()) * 0.25f};
        Feed(world, Kind::TouchDown, m_finger);
        m_fingerDown = true;
        // Touching down takes a frame of its own; dragging starts on the next one.
        return;
    }
    if (std::abs(dx) <= kOnTarget || std::abs(dx) > kKeyDistance) return;
    // One pixel of travel moves the runner by frame time x steering gain.
    const float perPixel = world.time().deltaTime * runner->m_angularSpeed;
    // A zero frame time or gain would otherwise be divided by below.
    if (perPixel <= 0.0f) return;
    // With 0.02 units per pixel, a gap of 0.4 needs 20 pixels; a gap of 0.6 needs 30 and is cut to
    // 24, leaving the rest to later frames.
    const float pixels = std::clamp(dx / perPixel, -kMaxDragPixels, kMaxDragPixels);
    const auto width = static_cast<float>(input.screenWidth());
    m_finger.x = std::clamp(m_finger.x + pixels, 0.0f, width);
    if (m_finger.x <= 0.0f || m_finger.x >= width) {
        // Out of room: lift and put the finger down in the middle again.
        Feed(world, Kind::TouchUp, m_finger);
        m_fingerDown = false;
        return;
    }
    Feed(world, Kind::TouchMove, m_finger);
}

} // namespace Loomrun
