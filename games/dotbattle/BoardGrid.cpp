// The grid of a board: filling it, letting columns settle and refill, recomputing the chains.
#include "engine/core/World.h"
#include "games/dotbattle/Board.h"
#include "games/dotbattle/Dot.h"
#include "games/dotbattle/DotHolder.h"

namespace Mathc3 {

namespace {
const pa::Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
}

DotHolder* Board::Cell(int column, int row) const {
    if (column < 0 || column >= m_column || row < 0 || row >= m_row) return nullptr;
    const pa::SceneObject* cell = object().child(column * m_row + row);
    return cell ? cell->GetComponent<DotHolder>() : nullptr;
}

Dot* Board::CloneDot(const pa::Vec3& position) {
    if (m_dotPrefabs.empty()) return nullptr;
    const int pick = world().random().Range(0, static_cast<int>(m_dotPrefabs.size()));
    pa::SceneObject& clone = world().Instantiate(m_dotPrefabs[pick], position, kNoRotation);
    Dot* dot = clone.GetComponent<Dot>();
    if (!dot) {
        world().log().Error("Board '" + object().name() + "': the dot template " +
                            m_dotPrefabs[pick].asset->path() + " has no Mathc3.Dot");
        world().Destroy(clone);
    }
    return dot;
}

void Board::GenerateDots() {
    const int cells = m_row * m_column;
    for (int i = 0; i < cells; ++i) {
        pa::SceneObject* child = object().child(i);
        DotHolder* holder = child ? child->GetComponent<DotHolder>() : nullptr;
        if (!holder) continue;
        Dot* dot = CloneDot(child->transform().position());
        if (!dot) continue;
        dot->transform().SetParent(child);
        dot->transform().SetLocalPosition(pa::Vec3(0.0f));
        dot->transform().SetLocalRotation(kNoRotation);
        dot->transform().SetLocalScale(pa::Vec3(1.0f));
        holder->SetDot(dot);
    }
    StartRoutine(FindAllHoldersPath());
}

void Board::SortColumn() {
    for (int i = 0; i < m_column; ++i) {
        std::vector<DotHolder*> survivors;
        for (int j = 0; j < m_row; ++j) {
            DotHolder* cell = Cell(i, j);
            if (cell && cell->GetDot()) survivors.push_back(cell);
        }
        const int n = static_cast<int>(survivors.size());
        for (int j = 0; j < m_row; ++j) {
            DotHolder* cell = Cell(i, j);
            if (!cell) continue;
            if (j < n) {
                // Survivor j lies at row j or above and is read before any write reaches it.
                DotHolder* survivor = survivors[j];
                cell->SetDot(survivor->GetDot());
                if (cell->ID != survivor->ID) survivor->SetDot(nullptr);
            } else {
                const pa::Vec3 from =
                    cell->transform().position() + kRefillDistance * cell->transform().forward();
                if (Dot* dot = CloneDot(from)) cell->SetDot(dot);
            }
        }
    }
    StartRoutine(FindAllHoldersPath());
}

pa::Routine Board::FindAllHoldersPath() {
    co_await pa::Seconds(kFindPathDelay);
    for (pa::SceneObject* child : object().children()) {
        if (auto* holder = child->GetComponent<DotHolder>()) holder->FindThePath();
    }
}

void Board::GenerateDotss() {
    if (!m_dotPrefab) return;
    for (int i = 0; i < m_column; ++i) {
        for (int j = 0; j < m_row; ++j) {
            const pa::Vec3 at(static_cast<float>(i) * m_columnOffset, 0.0f,
                              static_cast<float>(j) * m_rowOffset);
            pa::SceneObject& cell = world().Instantiate(m_dotPrefab, at, kNoRotation);
            cell.transform().SetParent(&object(), true);
        }
    }
}

} // namespace Mathc3
