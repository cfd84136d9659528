/*
 * Plays by queueing pointer steps and feeding them to the input frame by frame. BeforeFrame
 * decides something new once the queue has run dry: it taps the button of a shown result panel or,
 * on a quiet board, plans from the present towers and hands the first move to Perform. Perform
 * turns that move into a press, four legs and a release, and Leg bends a leg around towers in its
 * way. The rest of a plan is dropped and worked out again at the next look.
 */
#include "games/towers/bot/TowersBot.h"

#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "games/common/BotInput.h"
#include "games/towers/GameController.h"
#include "games/towers/Tower.h"
#include "games/towers/UiController.h"
#include "games/towers/Unit.h"

#include <algorithm>
#include <functional>

namespace {
using pa::games::IsShown;
using pa::games::ScreenCentreOf;
constexpr int kPlayerTeam = 1;
// A drag keeps this many radii of a tower's centre away from towers it must not touch.
constexpr float kClearance = 1.6f;
// A leg at this depth goes straight even if a tower is in the way, which ends the recursion. One
// leg thus becomes at most 8 straight pieces.
constexpr int kMaxDetours = 3;
} // namespace

void TowersBot::Tap(const pa::Vec2& at) {
    m_steps.Tap(at);
}

void TowersBot::Leg(const pa::Vec2& from, const pa::Vec2& to, const std::vector<pa::Vec2>& avoid,
                    float radius, int depth) {
    // The nearest tower in the way, if any, is passed on its far side from the line.
    const pa::Vec2 d = to - from;
    const float len2 = glm::dot(d, d);
    const pa::Vec2* block = nullptr;
    float blockT = 2.0f;
    for (const pa::Vec2& c : avoid) {
        // Where along the leg the centre comes closest, held to the leg's ends. From (0,0) to
        // (10,0), a centre at (4,1) gives t = 0.4 and a distance of 1.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(c - from, d) / len2, 0.0f, 1.0f) : 0.0f;
        if (glm::distance(from + d * t, c) < radius * kClearance && t < blockT) {
            blockT = t;
            block = &c;
        }
    }
    if (block && depth < kMaxDetours && len2 > 0.0f) {
        const pa::Vec2 onLine = from + d * blockT;
        pa::Vec2 side = onLine - *block;
        // A centre lying on the line gives no direction to normalize, so the detour goes at right
        // angles to the leg.
        if (glm::length(side) < 1e-3f) side = pa::Vec2(-d.y, d.x);
        // The detour point is 1.6 * 1.3 = 2.08 radii from the centre, beyond the 1.6 that counts
        // as blocked.
        const pa::Vec2 via = *block + glm::normalize(side) * radius * kClearance * 1.3f;
        Leg(from, via, avoid, radius, depth + 1);
        Leg(via, to, avoid, radius, depth + 1);
        return;
    }
    // Starts at 1 because the pointer is already at from; the last step lands exactly on to.
    for (int k = 1; k <= kFramesPerLeg; ++k)
        m_steps.Push(from + d * (float(k) / kFramesPerLeg), Steps::Kind::Move);
}

void TowersBot::Perform(pa::World& world, const std::vector<Tower*>& towers,
                        const BoardSolver::Move& move) {
    const pa::Camera* camera = pa::Camera::Main(world);
    if (!camera) return;
    std::vector<pa::Vec2> screen;
    float radius = 1.0f;
    // The points keep the order of towers, because the move names its towers by index. One radius,
    // the largest on screen and at least 1, serves for every tower.
    for (const Tower* t : towers) {
        pa::Vec3 centre = t->transform().position();
        float half = 1.0f;
        if (const pa::BoxCollider* box = t->Collider()) {
            centre = t->transform().TransformPoint(box->center());
            half = 0.5f * box->size().x * t->transform().lossyScale().x;
        }
        const pa::Vec3 s = camera->WorldToScreenPoint(centre);
        const pa::Vec3 edge = camera->WorldToScreenPoint(centre + pa::Vec3(half, 0.0f, 0.0f));
        screen.emplace_back(s.x, s.y);
        radius = std::max(radius, glm::distance(pa::Vec2(s.x, s.y), pa::Vec2(edge.x, edge.y)));
    }
    const int order[] = {move.a, move.o, move.b, move.o, move.t};
    const pa::Vec2 start = screen[move.a];
    m_steps.Push(start, Steps::Kind::Move);
    m_steps.Push(start, Steps::Kind::Down);
    m_steps.Push(start, Steps::Kind::Move); // a held frame: the press becomes a drag
    for (int i = 1; i < 5; ++i) {
        std::vector<pa::Vec2> avoid;
        for (int k = 0; k < static_cast<int>(screen.size()); ++k) {
            // The two ends of a leg must be touched, so they are left out. From O to T, for
            // example, both A and B are avoided.
            if (k != order[i - 1] && k != order[i]) avoid.push_back(screen[k]);
        }
        Leg(screen[order[i - 1]], screen[order[i]], avoid, radius, 0);
    }
    m_steps.Push(screen[move.t], Steps::Kind::Up);
}

void TowersBot::BeforeFrame(pa::World& world) {
    auto& input = world.Service<pa::Input>();
    if (m_steps.FeedNext(input)) return;
    const float now = world.time().time;
    const UiController* hud = world.FindFirst<UiController>();
    if (hud) {
        const bool won = IsShown(hud->winPanel());
        if (won || IsShown(hud->losePanel())) {
            // A negative time means no panel is being waited on. A panel first seen at 10.0 is
            // pressed at 11.5; if it stays up, the wait starts over.
            if (m_resultSince < 0.0f) m_resultSince = now;
            if (now - m_resultSince < kResultPause) return;
            m_resultSince = -1.0f;
            Tap(ScreenCentreOf(won ? static_cast<const pa::Component*>(hud->nextButton())
                                   : static_cast<const pa::Component*>(hud->tryAgainButton())));
            return;
        }
    }
    const GameController* controller = world.FindFirst<GameController>();
    // Screen points are only good once the board is framed for the screen.
    if (!controller || controller->levelEnded() || !controller->boardFramed() || now < m_nextLook)
        return;
    m_nextLook = now + kLookEvery;
    if (controller->drawState() != GameController::DrawingState::SelectFirstTower) return;
    const std::vector<Tower*> towers = world.FindAll<Tower>();
    for (const Tower* t : towers) {
        // A tower still sending or a unit still walking would change the board after the plan was
        // made, so the bot waits for a later look.
        if (t->IsSending()) return;
    }
    for (const Unit* u : world.FindAll<Unit>()) {
        if (!u->object().destroyPending()) return;
    }
    // The board is quiet, so the world's towers are the board the plan starts from.
    const BoardSolver::Plan plan = BoardSolver(kPlayerTeam).Fastest(BoardSolver::Read(world));
    if (!plan.moves.empty()) Perform(world, towers, plan.moves.front());
}
