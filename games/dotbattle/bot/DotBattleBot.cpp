/*
 * Plays by queueing pointer steps and handing them to the input one frame at a time. BeforeFrame
 * feeds the queue first, and only when nothing is left does it look at the scene and pick one
 * action: tap Play, tap a result button, or search the board and draw a chain. The search is
 * depth-first over the links between cells and skips dots that are still moving. Two game-time
 * marks pace the bot, one for the result panel and one for the next look at the board.
 */
#include "games/dotbattle/bot/DotBattleBot.h"

#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "games/common/BotInput.h"
#include "games/dotbattle/Board.h"
#include "games/dotbattle/Dot.h"
#include "games/dotbattle/DotHolder.h"
#include "games/dotbattle/UI.h"

#include <algorithm>

namespace Mathc3 {

namespace {
using pa::games::IsShown;
using pa::games::ScreenCentreOf;
constexpr int kFramesPerCell = 5;
constexpr float kLookEvery = 0.25f;
// A person needs a moment between two chains; so does the bot.
constexpr float kPauseAfterChain = 0.9f;
constexpr float kSettledDistance = 0.05f;

} // namespace

void DotBattleBot::Tap(const pa::Vec2& at) {
    m_steps.Tap(at);
}

void DotBattleBot::Draw(pa::World& world, const std::vector<DotHolder*>& chain) {
    const pa::Camera* camera = pa::Camera::Main(world);
    if (!camera || chain.empty()) return;
    auto screen = [&](const DotHolder* h) {
        const pa::Vec3 s = camera->WorldToScreenPoint(h->transform().position());
        return pa::Vec2(s.x, s.y);
    };
    // A chain of four cells queues 3 + 3 * 5 + 1 = 19 steps.
    pa::Vec2 at = screen(chain.front());
    m_steps.Push(at, Steps::Kind::Move);
    m_steps.Push(at, Steps::Kind::Down);
    m_steps.Push(at, Steps::Kind::Move);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const pa::Vec2 to = screen(chain[i]);
        // The start point stays fixed while k runs, so the steps land at 0.2, 0.4, 0.6, 0.8 and
        // exactly 1.0 of the way to the next cell.
        for (int k = 1; k <= kFramesPerCell; ++k)
            m_steps.Push(at + (to - at) * (float(k) / kFramesPerCell), Steps::Kind::Move);
        at = to;
    }
    m_steps.Push(at, Steps::Kind::Up);
}

// Draw aims at the cells, not at the dots, so a dot counts only once it lies on its cell.
bool DotBattleBot::Settled(const DotHolder& cell) {
    const Dot* dot = cell.GetDot();
    return dot && !dot->object().destroyPending() &&
           glm::distance(dot->transform().position(), cell.transform().position()) <
               kSettledDistance;
}

// Backtracking search: path is the same again on return, and best changes only for a strictly
// longer path. The last cell of path must hold a dot, since its Type is read.
void DotBattleBot::Extend(std::vector<DotHolder*>& path, std::vector<DotHolder*>& best,
                          int longest) {
    if (path.size() > best.size()) best = path;
    if (static_cast<int>(best.size()) >= longest) return;
    const DotHolder* last = path.back();
    for (const pa::Ref<DotHolder>* link :
         {&last->m_upDot, &last->m_rightDot, &last->m_downDot, &last->m_leftDot,
          &last->m_upRightDot, &last->m_upLeftDot, &last->m_downRightDot, &last->m_downleftDot}) {
        DotHolder* next = link->get();
        if (!next || !Settled(*next) || next->GetDot()->Type != last->GetDot()->Type) continue;
        // Without this, two linked cells of one colour would be visited in turn until the limit.
        if (std::find(path.begin(), path.end(), next) != path.end()) continue;
        path.push_back(next);
        Extend(path, best, longest);
        path.pop_back();
        // Once the limit is reached, every level unwinds without trying further links.
        if (static_cast<int>(best.size()) >= longest) return;
    }
}

std::vector<DotHolder*> DotBattleBot::FindChain(const Board& board, int longest) {
    std::vector<DotHolder*> best;
    for (int c = 0; c < board.columns(); ++c) {
        for (int r = 0; r < board.rows(); ++r) {
            DotHolder* start = board.Cell(c, r);
            if (!start || !Settled(*start)) continue;
            std::vector<DotHolder*> path{start}, found;
            Extend(path, found, longest);
            if (found.size() > best.size()) best = found;
            if (static_cast<int>(best.size()) >= longest) return best;
        }
    }
    return best;
}

void DotBattleBot::BeforeFrame(pa::World& world) {
    auto& input = world.Service<pa::Input>();
    if (m_steps.FeedNext(input)) return;

    const float now = world.time().time;
    const UI* hud = world.FindFirst<UI>();
    Board* board = nullptr;
    for (Board* b : world.FindAll<Board>()) {
        if (!b->isAI()) board = b;
    }
    if (!hud || !board) return;

    if (hud->playButton() && IsShown(&hud->playButton()->object())) {
        Tap(ScreenCentreOf(hud->playButton()));
        return;
    }
    const bool won = IsShown(hud->winPanel());
    if (won || IsShown(hud->losePanel())) {
        // A negative mark means no result is being timed; resetting it after the tap gives the
        // next result its own full wait.
        if (m_resultSince < 0.0f) m_resultSince = now;
        if (now - m_resultSince < kResultPause) return;
        m_resultSince = -1.0f;
        Tap(ScreenCentreOf(won ? static_cast<const pa::Component*>(hud->continueButton())
                               : static_cast<const pa::Component*>(hud->tryAgainButton())));
        return;
    }
    if (board->isGameEnd() || now < m_nextLook) return;
    // Set before the search, so a board without a long enough chain is searched again only after
    // 0.25 s.
    m_nextLook = now + kLookEvery;
    const auto chain = FindChain(*board, kChainLength);
    if (static_cast<int>(chain.size()) < Board::kMinChain) return;
    Draw(world, chain);
    // Replaces the short delay: 19 queued steps at 60 per second add about 0.32 s to the 0.9 s
    // pause.
    m_nextLook = now + kPauseAfterChain + static_cast<float>(m_steps.size()) / 60.0f;
}

} // namespace Mathc3
