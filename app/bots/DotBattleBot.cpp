/*
 * Plays the non-AI board by turning each decision into a queue of mouse steps and feeding one step
 * per BeforeFrame call. While the queue holds anything, no new decision is made. Once it is empty,
 * the Play button comes first, then a result panel, then a search of the board for a chain of
 * equal dots, which Draw turns into a drag.
 */
#include "app/bots/DotBattleBot.h"

#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "games/dotbattle/Board.h"
#include "games/dotbattle/Dot.h"
#include "games/dotbattle/DotHolder.h"
#include "games/dotbattle/UI.h"

#include <algorithm>

namespace pa::app {

namespace {
constexpr int kFramesPerCell = 5;
constexpr float kLookEvery = 0.25f;
// A person needs a moment between two chains; so does the bot.
constexpr float kPauseAfterChain = 0.9f;
constexpr float kSettledDistance = 0.05f;

Vec2 CentreOf(const Component* c) {
    const auto* rect = c ? c->object().GetComponent<RectTransform>() : nullptr;
    return rect ? rect->ScreenRect().center() : Vec2(0.0f);
}

bool Shown(const SceneObject* o) {
    return o && o->activeInHierarchy();
}
} // namespace

void DotBattleBot::Tap(const Vec2& at) {
    m_steps.push_back({at, Step::Kind::Move});
    m_steps.push_back({at, Step::Kind::Down});
    m_steps.push_back({at, Step::Kind::Up});
}

// Cell positions are projected once, when the chain is queued. A chain of n cells gives 3 + 5 * (n
// - 1) + 1 steps, so four cells take 19 calls.
void DotBattleBot::Draw(World& world, const std::vector<Mathc3::DotHolder*>& chain) {
    const Camera* camera = Camera::Main(world);
    if (!camera || chain.empty()) return;
    auto screen = [&](const Mathc3::DotHolder* h) {
        const Vec3 s = camera->WorldToScreenPoint(h->transform().position());
        return Vec2(s.x, s.y);
    };
    Vec2 at = screen(chain.front());
    m_steps.push_back({at, Step::Kind::Move});
    m_steps.push_back({at, Step::Kind::Down});
    m_steps.push_back({at, Step::Kind::Move});
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const Vec2 to = screen(chain[i]);
        // Walks to the next cell in equal parts: from x 100 to 150 the moves land on 110, 120,
        // 130, 140 and 150.
        for (int k = 1; k <= kFramesPerCell; ++k)
            m_steps.push_back({at + (to - at) * (float(k) / kFramesPerCell), Step::Kind::Move});
        at = to;
    }
    m_steps.push_back({at, Step::Kind::Up});
}

// A cell counts when its dot exists, is not about to be destroyed and has come to rest on it.
// Extend reads GetDot()->Type without a null check because each cell in a path has passed this
// test.
bool DotBattleBot::Settled(const Mathc3::DotHolder& cell) {
    const Mathc3::Dot* dot = cell.GetDot();
    return dot && !dot->object().destroyPending() &&
           glm::distance(dot->transform().position(), cell.transform().position()) <
               kSettledDistance;
}

// Depth-first search that grows path from its last cell and copies it to best when strictly
// longer, so the first of equally long chains stays. The path must not be empty on entry and is
// restored on return.
void DotBattleBot::Extend(std::vector<Mathc3::DotHolder*>& path,
                          std::vector<Mathc3::DotHolder*>& best) const {
    if (path.size() > best.size()) best = path;
    if (static_cast<int>(best.size()) >= kChainLength) return;
    const Mathc3::DotHolder* last = path.back();
    for (const Ref<Mathc3::DotHolder>* link :
         {&last->m_upDot, &last->m_rightDot, &last->m_downDot, &last->m_leftDot,
          &last->m_upRightDot, &last->m_upLeftDot, &last->m_downRightDot, &last->m_downleftDot}) {
        Mathc3::DotHolder* next = link->get();
        if (!next || !Settled(*next) || next->GetDot()->Type != last->GetDot()->Type) continue;
        // A cell may appear once in a chain; without this the search would step back and forth
        // between two neighbours.
        if (std::find(path.begin(), path.end(), next) != path.end()) continue;
        path.push_back(next);
        Extend(path, best);
        path.pop_back();
        if (static_cast<int>(best.size()) >= kChainLength) return;
    }
}

std::vector<Mathc3::DotHolder*> DotBattleBot::FindChain(const Mathc3::Board& board) const {
    std::vector<Mathc3::DotHolder*> best;
    for (int c = 0; c < board.columns(); ++c) {
        for (int r = 0; r < board.rows(); ++r) {
            Mathc3::DotHolder* start = board.Cell(c, r);
            if (!start || !Settled(*start)) continue;
            std::vector<Mathc3::DotHolder*> path{start}, found;
            Extend(path, found);
            if (found.size() > best.size()) best = found;
            if (static_cast<int>(best.size()) >= kChainLength) return best;
        }
    }
    // This can be empty or a single cell; BeforeFrame compares the length with kMinChain before
    // drawing.
    return best;
}

void DotBattleBot::BeforeFrame(World& world) {
    auto& input = world.Service<Input>();
    if (!m_steps.empty()) {
        const Step s = m_steps.front();
        m_steps.pop_front();
        InputEvent e;
        e.x = s.at.x;
        e.y = s.at.y;
        e.kind = s.kind == Step::Kind::Down ? InputEvent::Kind::MouseDown
                 : s.kind == Step::Kind::Up ? InputEvent::Kind::MouseUp
                                            : InputEvent::Kind::MouseMove;
        input.Feed(e);
        return;
    }

    const float now = world.time().time;
    const Mathc3::UI* hud = world.FindFirst<Mathc3::UI>();
    Mathc3::Board* board = nullptr;
    for (Mathc3::Board* b : world.FindAll<Mathc3::Board>()) {
        if (!b->isAI()) board = b;
    }
    if (!hud || !board) return;

    if (hud->playButton() && Shown(&hud->playButton()->object())) {
        Tap(CentreOf(hud->playButton()));
        return;
    }
    const bool won = Shown(hud->winPanel());
    if (won || Shown(hud->losePanel())) {
        // A negative m_resultSince means no panel is being timed. A panel first seen at 10.0 s is
        // tapped from 11.5 s on, and the reset lets the next result start its own pause.
        if (m_resultSince < 0.0f) m_resultSince = now;
        if (now - m_resultSince < kResultPause) return;
        m_resultSince = -1.0f;
        Tap(CentreOf(won ? static_cast<const Component*>(hud->continueButton())
                         : static_cast<const Component*>(hud->tryAgainButton())));
        return;
    }
    if (board->isGameEnd() || now < m_nextLook) return;
    // Set before the search, so a board without a usable chain is searched again after a quarter
    // of a second rather than in each frame.
    m_nextLook = now + kLookEvery;
    const auto chain = FindChain(*board);
    if (static_cast<int>(chain.size()) < Mathc3::Board::kMinChain) return;
    Draw(world, chain);
    // The queued steps play at one per 1/60 s step, so their time is added to the pause: 19 steps
    // take about 0.32 s, and the next look comes about 1.22 s from now.
    m_nextLook = now + kPauseAfterChain + static_cast<float>(m_steps.size()) / 60.0f;
}

} // namespace pa::app
