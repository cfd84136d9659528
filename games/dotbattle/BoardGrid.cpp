// The grid of a board: filling it, letting columns settle and refill, recomputing the chains.
#include "engine/core/World.h"
#include "games/dotbattle/Board.h"
#include "games/dotbattle/Dot.h"
#include "games/dotbattle/DotHolder.h"

namespace Mathc3 {

namespace {
// The identity rotation, with w given first.
const pa::Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
}

// Children are stored column after column. With m_row at 5, column 2 and row 3 is child 2 * 5 + 3
// = 13, so reordering the children or adding others before the cells breaks the lookup.
DotHolder* Board::Cell(int column, int row) const {
    // The row needs its own check: with 5 rows, column 0 and row 5 would otherwise land on the
    // first cell of column 1.
    if (column < 0 || column >= m_column || row < 0 || row >= m_row) return nullptr;
    const pa::SceneObject* cell = object().child(column * m_row + row);
    return cell ? cell->GetComponent<DotHolder>() : nullptr;
}

Dot* Board::CloneDot(const pa::Vec3& position) {
    if (m_dotPrefabs.empty()) return nullptr;
    // The upper bound of Range is exclusive, so the size itself is never picked.
    return CloneDot(position, world().random().Range(0, static_cast<int>(m_dotPrefabs.size())));
}

// The caller must pass a valid index into m_dotPrefabs, as it is not checked here. The dot comes
// back without a parent, and nullptr means that the template had no Dot and its clone was
// destroyed.
Dot* Board::CloneDot(const pa::Vec3& position, int pick) {
    pa::SceneObject& clone = world().Instantiate(m_dotPrefabs[pick], position, kNoRotation);
    Dot* dot = clone.GetComponent<Dot>();
    if (!dot) {
        world().log().Error(Where() + ": the dot template " + m_dotPrefabs[pick].asset->path() +
                            " has no Mathc3.Dot");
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
        // Parent first, then reset the local values: they are relative to the cell, so the dot
        // ends up centred on it, aligned with it and at its scale.
        dot->transform().SetParent(child);
        dot->transform().SetLocalPosition(pa::Vec3(0.0f));
        dot->transform().SetLocalRotation(kNoRotation);
        dot->transform().SetLocalScale(pa::Vec3(1.0f));
        holder->SetDot(dot);
    }
    StartRoutine(FindAllHoldersPath());
}

// Works on one column at a time and keeps the order of its dots. With dots left in rows 0, 3 and 4
// of five, row 0 keeps its dot, row 1 takes that of row 3, row 2 that of row 4, and rows 3 and 4
// get new ones.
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
                // A survivor already in its place is its own target, and clearing it would lose
                // the dot just set. The test relies on cells of a column having different IDs.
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

// The first wait gives the dots time to reach their cells before the chains are read from them.
// GenerateDots and SortColumn each start a routine of their own, so more than one may be waiting.
pa::Routine Board::FindAllHoldersPath() {
    co_await pa::Seconds(kFindPathDelay);
    for (pa::SceneObject* child : object().children()) {
        if (auto* holder = child->GetComponent<DotHolder>()) holder->FindThePath();
    }
    // A grid without a chain would stand still for good: nothing can be drawn or taken, so it
    // never settles again. After a moment it is reshuffled; a grid still on the move is left to
    // the routine of its own settling.
    if (HasChain()) co_return;
    co_await pa::Seconds(kReshuffleDelay);
    // Asked again because the grid may have changed during the wait: a drawing may have begun or a
    // column may be moving.
    if (Settled() && !HasChain()) ReshuffleDots();
}

bool Board::Settled() const {
    // A reshuffle destroys dots, so it must not happen while the player holds some of them in a
    // chain.
    if (m_isDrawing) return false;
    for (const pa::SceneObject* child : object().children()) {
        const auto* holder = child->GetComponent<DotHolder>();
        if (!holder || !holder->IsActive()) continue;
        // An active cell without a dot counts as unsettled, since it is still waiting for its
        // refill. Inactive cells are skipped above and never hold the answer back.
        if (!holder->GetDot() || holder->GetDot()->isMoving()) return false;
    }
    return true;
}

bool Board::HasChain() const {
    std::vector<int> colours;
    for (const pa::SceneObject* child : object().children()) {
        const auto* holder = child->GetComponent<DotHolder>();
        const Dot* dot = holder && holder->IsActive() ? holder->GetDot() : nullptr;
        // Every child gets an entry, -1 if it has no usable dot, so that an index into colours is
        // also the child's sibling index. The overload below depends on that.
        colours.push_back(dot ? static_cast<int>(dot->Type) : -1);
    }
    return HasChain(colours);
}

// Flood fill over the cells' links, working on colour numbers so that ReshuffleDots can test a
// colouring before any dot exists. It stops at the first group that is large enough.
bool Board::HasChain(const std::vector<int>& colours) const {
    // A chain can be drawn (and some cell's greedy chain reaches it) exactly where a connected
    // group of one colour holds kMinChain cells.
    const auto& cells = object().children();
    // Turns a link into an index, or -1 when it is empty or leads to a cell outside this board,
    // whose sibling index would point at the wrong entry.
    auto indexOf = [&](const pa::Ref<DotHolder>& link) {
        if (!link) return -1;
        const int i = link->object().siblingIndex();
        return i < static_cast<int>(colours.size()) && link->object().parent() == &object() ? i
                                                                                            : -1;
    };
    std::vector<bool> seen(colours.size(), false);
    for (std::size_t start = 0; start < colours.size(); ++start) {
        if (colours[start] < 0 || seen[start]) continue;
        std::vector<int> group{static_cast<int>(start)};
        seen[start] = true;
        // The group is its own work queue: cells added in the loop are visited later in it, which
        // is why the size is read anew on each pass.
        for (std::size_t k = 0; k < group.size(); ++k) {
            // No null check is needed: a colour of 0 or more is only given to children that have a
            // DotHolder.
            const auto* holder = cells[group[k]]->GetComponent<DotHolder>();
            for (const pa::Ref<DotHolder>* link : holder->Links()) {
                const int n = indexOf(*link);
                if (n < 0 || seen[n] || colours[n] != colours[start]) continue;
                // Marked when queued, not when visited. Otherwise a cell reached from two
                // neighbours would enter the group twice and a pair could pass for a chain of
                // three.
                seen[n] = true;
                group.push_back(n);
            }
        }
        if (static_cast<int>(group.size()) >= kMinChain) return true;
    }
    return false;
}

// Draws whole colourings as plain numbers until one holds a chain, and only then replaces the
// dots. Failed attempts therefore leave the grid untouched.
void Board::ReshuffleDots() {
    if (m_dotPrefabs.empty()) return;
    const int count = static_cast<int>(m_dotPrefabs.size());
    // A pick of -1 marks a child that takes no part, being inactive, empty or not a cell. The
    // replacing loop skips it.
    std::vector<int> picks(object().childCount(), -1);
    std::vector<int> colours(picks.size(), -1);
    bool found = false;
    for (int attempt = 0; attempt < kReshuffleTries && !found; ++attempt) {
        for (std::size_t i = 0; i < picks.size(); ++i) {
            const auto* holder = object().child(static_cast<int>(i))->GetComponent<DotHolder>();
            if (!holder || !holder->IsActive() || !holder->GetDot()) continue;
            picks[i] = world().random().Range(0, count);
            // The colour is read from the template itself, so trying a colouring creates no
            // objects.
            const pa::SceneObject* root = m_dotPrefabs[picks[i]].asset->root();
            const Dot* kind = root ? root->GetComponent<Dot>() : nullptr;
            colours[i] = kind ? static_cast<int>(kind->Type) : -1;
        }
        found = HasChain(colours);
    }
    if (!found) return; // the grid cannot hold a chain at all
    for (std::size_t i = 0; i < picks.size(); ++i) {
        if (picks[i] < 0) continue;
        auto* holder = object().child(static_cast<int>(i))->GetComponent<DotHolder>();
        // The holder and its dot are known to exist here, because only such cells were given a
        // pick of 0 or more.
        world().Destroy(holder->GetDot()->object());
        Dot* dot = CloneDot(holder->transform().position(), picks[i]);
        if (!dot) continue;
        dot->transform().SetParent(&holder->object());
        dot->transform().SetLocalPosition(pa::Vec3(0.0f));
        dot->transform().SetLocalRotation(kNoRotation);
        holder->SetDot(dot);
        dot->GrowIn(kReshuffleSeconds);
    }
    // Chains are recomputed at once, without the delay of FindAllHoldersPath, because the new dots
    // appear in their cells instead of falling into them. The old chains were computed for colours
    // that are gone.
    for (pa::SceneObject* child : object().children()) {
        if (auto* holder = child->GetComponent<DotHolder>()) holder->FindThePath();
    }
}

void Board::GenerateDotss() {
    if (!m_dotPrefab) return;
    // Columns outside and rows inside gives the child order that Cell computes with; swapping the
    // loops would mix up rows and columns. On a board without children and 5 rows, column 2 and
    // row 1 becomes child 11.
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
