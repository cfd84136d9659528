/*
 * Runs a looping hand demonstration as a coroutine that two board events can end. Start launches
 * the routine, which asks FindChain for a chain on each pass, moves a spawned hand over its cells
 * and destroys the hand again. Finish, the handler of both events, stops the routine wherever it
 * is suspended and clears up after it. The m_showing flag ties them together and is also what
 * HoldsTheComputer looks at.
 */
#include "games/dotbattle/Tutorial.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "games/common/Progress.h"
#include "games/dotbattle/Board.h"
#include "games/dotbattle/Dot.h"
#include "games/dotbattle/DotHolder.h"

#include <algorithm>

namespace Mathc3 {

namespace {
const pa::Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
constexpr float kAppearSeconds = 0.2f;
} // namespace

void Tutorial::Describe(pa::TypeBuilder<Tutorial>& t) {
    t.Group("Level Design")
        .Field("m_board", &Tutorial::m_board)
        .Required()
        .Field("m_handPrefab", &Tutorial::m_handPrefab)
        .Required()
        .Field("m_computerBoard", &Tutorial::m_computerBoard)
        .Field("m_computerHealth", &Tutorial::m_computerHealth)
        .Range(0.0f, 1000.0f);
}

void Tutorial::OnEnable() {
    Board::OnChainDrawn.Subscribe(this, &Tutorial::Finish);
    Board::SendBoardDestroyed.Subscribe(this, &Tutorial::Finish);
}

void Tutorial::OnDisable() {
    Board::OnChainDrawn.Unsubscribe(this, &Tutorial::Finish);
    Board::SendBoardDestroyed.Unsubscribe(this, &Tutorial::Finish);
}

void Tutorial::Start() {
    if (Progress(world()).Level() != kFirstLevel) return;
    // Comes before the check on the board and the hand, so the computer's health is set even when
    // no lesson can be shown.
    if (m_computerBoard && m_computerHealth > 0) m_computerBoard->SetHealth(m_computerHealth);
    if (!m_board || !m_handPrefab) return;
    m_showing = true;
    m_lesson = StartRoutine(ShowTheMove());
}

bool Tutorial::HoldsTheComputer(pa::World& world) {
    const Tutorial* lesson = world.FindFirst<Tutorial>();
    // A disabled lesson has unsubscribed Finish, so a drawn chain could no longer end it; counting
    // it here could keep the computer waiting.
    return lesson && lesson->enabled() && lesson->isShowing();
}

void Tutorial::FindChain() {
    // The longest chain the grid offers, as far as a chain needs to go.
    m_chain.clear();
    for (int c = 0; c < m_board->columns(); ++c) {
        for (int r = 0; r < m_board->rows(); ++r) {
            DotHolder* cell = m_board->Cell(c, r);
            // Strictly longer, so among paths of equal length the first one found, column by
            // column, stays.
            if (cell && cell->Path().size() > m_chain.size()) m_chain = cell->Path();
        }
    }
    if (static_cast<int>(m_chain.size()) < Board::kMinChain) m_chain.clear();
    if (!m_chain.empty()) m_chain.resize(Board::kMinChain);
}

pa::Routine Tutorial::ShowTheMove() {
    co_await pa::WaitUntil([this] { return !m_board || !m_board->isGameEnd(); });
    while (m_board) {
        FindChain();
        // all_of is true for an empty chain, so emptiness is tested apart; m_chain[0] is read
        // below.
        const bool ready =
            !m_chain.empty() && !m_board->isDrawing() &&
            std::all_of(m_chain.begin(), m_chain.end(),
                        [](const pa::Ref<DotHolder>& h) { return h && h->GetDot(); });
        if (!ready) {
            co_await pa::Seconds(kRestSeconds);
            continue;
        }
        auto above = [](const DotHolder& h) {
            return h.transform().position() + pa::Vec3(0.0f, kHandHeight, 0.0f);
        };
        pa::SceneObject& hand = world().Instantiate(m_handPrefab, above(*m_chain[0]), kNoRotation);
        m_hand = &hand;
        hand.transform().SetLocalScale(pa::Vec3(0.0f));
        pa::Tween::Scale(hand.transform(), 1.0f, kAppearSeconds);
        co_await pa::Seconds(kAppearSeconds);
        for (const pa::Ref<DotHolder>& cell : m_chain) {
            // The cell or the hand may have gone during the last wait, so both are tested again
            // after each suspension.
            if (!cell || !m_hand) break;
            // The first move goes to the cell the hand is already above, so three cells take three
            // steps, 1.35 seconds.
            pa::Tween::Move(m_hand->transform(), above(*cell), kStepSeconds);
            co_await pa::Seconds(kStepSeconds);
            if (cell && cell->GetDot()) cell->GetDot()->VibrateOnce();
        }
        co_await pa::Seconds(kRestSeconds);
        if (m_hand) world().Destroy(*m_hand);
        m_hand = nullptr;
        co_await pa::Seconds(kRestSeconds);
    }
}

void Tutorial::Finish() {
    if (!m_showing) return;
    m_showing = false;
    if (m_lesson) StopRoutine(m_lesson);
    // A stopped routine never reaches its own Destroy, so a hand still out is removed here.
    if (m_hand) world().Destroy(*m_hand);
    m_hand = nullptr;
    m_chain.clear();
}

} // namespace Mathc3
