#include "games/shooter/bot/ShooterBot.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/visual/TextLabel.h"
#include "games/common/BotInput.h"
#include "games/shooter/Enemy.h"
#include "games/shooter/GM.h"
#include "games/shooter/Player.h"
#include "games/shooter/UIController.h"

#include <algorithm>
#include <cmath>

namespace Gustorb {

namespace {
using pa::games::IsShown;
using pa::games::ScreenCentreOf;
// Enemies closer than this sideways to a ball's line are in its way.
constexpr float kColumnHalfWidth = 0.7f;
// Close enough sideways to let go.
constexpr float kAimTolerance = 0.15f;
// The finger's fastest slide, pixels a frame, as a quick thumb would go.
constexpr float kMaxSlidePixels = 24.0f;
// Height of the finger on the screen: the lower part, clear of the HUD.
constexpr float kFingerHeight = 0.22f;
// A ball this strong is let go even when the column asks for more.
constexpr int kMostPower = 60;
// An enemy closer than this to the player (along the lane) is shot at with what the ball has.
constexpr float kUrgentDistance = 6.0f;

bool Alive(const pa::Ref<Enemy>& e) {
    return e && !e->object().destroyPending() && e->Health() > 0;
}

// Whether a ball in flight is already on its way to enemy.
bool Covered(const GM& gm, const Enemy& enemy) {
    const pa::Vec3 at = enemy.transform().position();
    return std::any_of(gm.balls().begin(), gm.balls().end(), [&](const auto& ball) {
        if (!ball) return false;
        const pa::Vec3 b = ball->transform().position();
        // Smaller z is nearer the player, so a ball counts only while it is short of the enemy: at
        // z 4 it covers an enemy at z 9 but not one at z 3.
        return std::abs(b.x - at.x) < kColumnHalfWidth && b.z < at.z;
    });
}

// No ball and an unreadable label both give 0, which is never enough for Aim to shoot.
int PowerOf(const Player& player) {
    const pa::SceneObject* ball = player.currentBall();
    const pa::TextLabel* label = ball ? Player::PowerLabel(*ball) : nullptr;
    return label ? Player::ParsePower(label->text()).value_or(0) : 0;
}
} // namespace

void ShooterBot::Send(pa::World& world, const Step& step) {
    pa::InputEvent e;
    e.x = step.at.x;
    e.y = step.at.y;
    e.kind = step.kind == Kind::Down ? pa::InputEvent::Kind::MouseDown
             : step.kind == Kind::Up ? pa::InputEvent::Kind::MouseUp
                                     : pa::InputEvent::Kind::MouseMove;
    world.Service<pa::Input>().Feed(e);
    m_at = step.at;
}

void ShooterBot::Tap(const pa::Vec2& at) {
    m_steps.push_back({at, Kind::Move});
    m_steps.push_back({at, Kind::Down});
    m_steps.push_back({at, Kind::Up});
}

const Enemy* ShooterBot::ChooseTarget(const GM& gm) const {
    const Enemy* best = nullptr;
    for (const pa::Ref<Enemy>& e : gm.enemies()) {
        if (!Alive(e) || Covered(gm, *e)) continue;
        if (!best || e->transform().position().z < best->transform().position().z) best = e.get();
    }
    return best;
}

int ShooterBot::ColumnHealth(const GM& gm, float x) const {
    int total = 0;
    for (const pa::Ref<Enemy>& e : gm.enemies()) {
        // Enemies that a flying ball already covers are left out, so the next ball is not charged
        // for them again.
        if (Alive(e) && std::abs(e->transform().position().x - x) < kColumnHalfWidth &&
            !Covered(gm, *e))
            total += e->Health();
    }
    return total;
}

void ShooterBot::Aim(pa::World& world, GM& gm) {
    Player& player = *gm.player();
    const auto& input = world.Service<pa::Input>();
    const float frame = world.time().deltaTime > 0.0f ? world.time().deltaTime : 1.0f / 60.0f;
    const float pixelsPerUnit =
        player.angularSpeed() > 0.0f ? 1.0f / (frame * player.angularSpeed()) : 0.0f;
    const Enemy* target = ChooseTarget(gm);
    const float playerX = player.transform().position().x;

    if (!m_holding) {
        if (!target) return;
        // The finger goes down where the player stands on the screen, so every slide stays on it.
        const pa::Vec2 at(static_cast<float>(input.screenWidth()) * 0.5f + playerX * pixelsPerUnit,
                          static_cast<float>(input.screenHeight()) * kFingerHeight);
        Send(world, {at, Kind::Move});
        m_steps.push_back({at, Kind::Down});
        m_holding = true;
        return;
    }
    if (!target) {
        Send(world, {m_at, Kind::Up});
        m_holding = false;
        return;
    }
    const float targetX = target->transform().position().x;
    const float gap = targetX - playerX;
    const int power = PowerOf(player);
    const int wanted = ColumnHealth(gm, targetX) + kSparePower;
    // An enemy this near the line cannot wait for the whole column's ball: a ball that fells it
    // is enough.
    const bool urgent =
        target->transform().position().z - player.transform().position().z < kUrgentDistance;
    const bool strongEnough =
        power >= wanted || power >= kMostPower || (urgent && power >= target->Health());
    if (std::abs(gap) < kAimTolerance && strongEnough) {
        Send(world, {m_at, Kind::Up});
        m_holding = false;
        return;
    }
    const float slide = std::clamp(gap * pixelsPerUnit, -kMaxSlidePixels, kMaxSlidePixels);
    Send(world, {m_at + pa::Vec2(slide, 0.0f), Kind::Move});
}

void ShooterBot::BeforeFrame(pa::World& world) {
    if (!m_steps.empty()) {
        const Step s = m_steps.front();
        m_steps.pop_front();
        Send(world, s);
        return;
    }
    GM* gm = world.FindFirst<GM>();
    const UIController* hud = world.FindFirst<UIController>();
    if (!gm || !hud || !gm->player()) {
        m_holding = false;
        return;
    }
    if (gm->isGameOver()) {
        // A press left over from play is let go first, so the tap on the panel's button begins
        // with a new press.
        if (m_holding) {
            Send(world, {m_at, Kind::Up});
            m_holding = false;
            return;
        }
        const bool won = IsShown(hud->winPanel());
        if (!won && !IsShown(hud->losePanel())) return;
        const float now = world.time().time;
        // A negative m_resultSince means no wait is running. A panel first seen at 40.0 s is
        // pressed from 41.5 s on, and the reset below makes a panel that stays open wait again.
        if (m_resultSince < 0.0f) m_resultSince = now;
        if (now - m_resultSince < kResultPause) return;
        m_resultSince = -1.0f;
        Tap(ScreenCentreOf(won ? hud->winButton() : hud->loseButton()));
        return;
    }
    if (hud->startButton() && IsShown(&hud->startButton()->object())) {
        Tap(ScreenCentreOf(hud->startButton()));
        return;
    }
    Aim(world, *gm);
}

} // namespace Gustorb
