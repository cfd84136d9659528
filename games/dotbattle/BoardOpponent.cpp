// The computer's side: its difficulty, its turns and the chains it clears.
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "games/common/Progress.h"
#include "games/dotbattle/Board.h"
#include "games/dotbattle/DotHolder.h"
#include "games/dotbattle/Tutorial.h"

namespace Mathc3 {

namespace {
// A chain is taken when it is longer than a number drawn from {2, 3} for each cell examined.
constexpr int kShortestDraw = 2;
constexpr int kLongestDraw = 3;
} // namespace

bool Board::TakesChain(int length, pa::Random& random) {
    return length > random.Range(kShortestDraw, kLongestDraw + 1);
}

void Board::ChooseDifficulty() {
    if (m_difficulty.empty()) return; // the loader refuses a board without its table
    m_diff = m_difficulty[0];
    const int level = Progress(world()).Level();
    const int count = static_cast<int>(m_difficulty.size());
    m_diff = m_difficulty[DifficultyIndexForLevel(level, count, world().random())];
    if (m_difText) m_difText->SetText(m_diff.Name);
}

const std::vector<pa::Ref<DotHolder>>& Board::AISelectedHolders() const {
    return m_AIselectedOwner ? m_AIselectedOwner->Path() : m_AIownHolders;
}

std::vector<pa::Ref<DotHolder>>& Board::AISelected() {
    return m_AIselectedOwner ? m_AIselectedOwner->Path() : m_AIownHolders;
}

pa::Routine Board::GenerateEnemy() {
    // On the first level the computer waits for the player's first chain.
    co_await pa::WaitUntil([this] { return !Tutorial::HoldsTheComputer(world()); });
    while (true) {
        co_await pa::Seconds(
            static_cast<float>(world().random().Range(m_diff.MinTime, m_diff.MaxTime)));

        // The list is the chain list of the cell taken last turn: this empties that cell's chain.
        AISelected().clear();

        const int cells = object().childCount();
        const int start = world().random().Range(0, cells / 2);
        for (int i = start; i < cells; ++i) {
            auto* holder = object().child(i)->GetComponent<DotHolder>();
            if (!holder) continue;
            if (TakesChain(static_cast<int>(holder->Path().size()), world().random())) {
                m_AIselectedOwner = holder;
                RemoveAISelectedDots();
                break;
            }
        }
    }
}

void Board::RemoveAISelectedDots() {
    ClearChain(AISelected(), false, m_EnemySpawnPos.get());
    AISelected().clear();
}

} // namespace Mathc3
