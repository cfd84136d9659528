// The player's drawing: pointer reports from the cells, the line that follows the pointer, and the
// release that clears the chain.
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/visual/LineRenderer.h"
#include "games/dotbattle/Board.h"
#include "games/dotbattle/Dot.h"
#include "games/dotbattle/DotHolder.h"

#include <algorithm>

namespace Mathc3 {

namespace {
bool Selected(const std::vector<pa::Ref<DotHolder>>& list, const DotHolder& holder) {
    return std::any_of(list.begin(), list.end(),
                       [&](const pa::Ref<DotHolder>& h) { return h.get() == &holder; });
}
} // namespace

// Takes only x and z from the cell and puts y at m_lineStartHeight, so fixed line points share one
// height however high a cell sits. The free end uses m_lineHeight instead.
pa::Vec3 Board::LinePoint(const DotHolder& holder) const {
    const pa::Vec3 p = holder.transform().position();
    return {p.x, m_lineStartHeight, p.z};
}

// Only Drag and Enter act here. The end of a drawing comes from FollowPointer, which polls the
// input for a release, so an Up report changes nothing.
void Board::OnDotHolderTouched(DotHolder* dotHolder, TouchState touchState) {
    if (m_isGameEnd || m_isAI || !dotHolder) return;
    if (dotHolder->object().parent() != &object()) return; // the computer's cells are not ours
    if (touchState == TouchState::Drag) OnDrag(*dotHolder);
    if (touchState == TouchState::Enter) OnEnter(*dotHolder);
}

// Starts a drawing. OnEnter refuses every cell until both the flag and the first list entry are
// set here, and a cell without a dot sets neither.
void Board::OnDrag(DotHolder& holder) {
    Dot* dot = holder.GetDot();
    if (!dot) return;
    m_isDrawing = true;
    CreateLine(LinePoint(holder));
    m_selectedHolders.emplace_back(&holder);
    dot->HighLight(true);
}

// Extends the chain by one cell. Comparing with the last cell alone is enough: each accepted dot
// matched the one before it, so the whole chain has one Type.
void Board::OnEnter(DotHolder& holder) {
    if (!m_isDrawing || m_selectedHolders.empty()) return;
    DotHolder* last = m_selectedHolders.back().get();
    Dot* dot = holder.GetDot();
    if (!last || !dot || !last->GetDot()) return;
    if (!last->IsNear(holder) || dot->Type != last->GetDot()->Type) return;
    // A cell is never taken twice in one drawing: its dot would be cleared twice.
    if (Selected(m_selectedHolders, holder)) return;

    const pa::Vec3 at = LinePoint(holder);
    // Pins the end of the current segment to the new cell, then lets go of it. CreateLine returns
    // early while m_currentLine is set, so without the reset no new segment would start.
    if (m_currentLine) m_currentLine->SetPosition(1, at);
    m_currentLine = nullptr;
    CreateLine(at);
    m_selectedHolders.emplace_back(&holder);
    dot->VibrateOnce();
    dot->HighLight(true);

    // Counted after the new cell joined: with m_playerBigDotsNeed at 5, the fifth dot turns the
    // vibration on for the whole chain, including the four chosen earlier.
    const bool big = static_cast<int>(m_selectedHolders.size()) >= m_playerBigDotsNeed;
    for (const pa::Ref<DotHolder>& h : m_selectedHolders) {
        if (h && h->GetDot()) h->GetDot()->Vibrate(big);
    }
    ShowReleaseGiantText(big);
}

void Board::CreateLine(const pa::Vec3& pos) {
    if (m_isAI || m_currentLine || !m_LinePrefab) return;
    pa::SceneObject& line =
        world().Instantiate(m_LinePrefab, pa::Vec3(0.0f), pa::EulerToQuat(pa::Vec3(0.0f)));
    // RemoveLine finds finished segments only as children of m_linesParent, since m_currentLine
    // remembers just the newest one.
    line.transform().SetParent(m_linesParent.get());
    m_currentLine = line.GetComponent<pa::LineRenderer>();
    if (m_currentLine) m_currentLine->SetPosition(0, pos);
}

void Board::RemoveLine() {
    if (m_isAI) return;
    // Must run while m_selectedHolders is still filled, because the chain to clear is read from
    // it. The list is emptied only after the remaining dots have lost their effects.
    if (m_isDrawing) RemoveSelectedDots();
    m_isDrawing = false;
    ShowReleaseGiantText(false);
    for (const pa::Ref<DotHolder>& h : m_selectedHolders) {
        if (!h || !h->GetDot()) continue;
        h->GetDot()->Vibrate(false);
        h->GetDot()->HighLight(false);
    }
    m_selectedHolders.clear();
    if (m_linesParent) {
        for (pa::SceneObject* segment : m_linesParent->children())
            world().Destroy(*segment);
    }
    // Without m_linesParent the loop above reaches no segment, so the current one is destroyed
    // through its own reference.
    if (m_currentLine) world().Destroy(m_currentLine->object());
    m_currentLine = nullptr;
    OnCancelDrawing.Raise(world());
}

void Board::FollowPointer() {
    const pa::Input& input = world().Service<pa::Input>();
    if (const pa::Camera* camera = pa::Camera::Main(world())) {
        const pa::Vec2 screen = input.pointerPosition();
        pa::Vec3 at = camera->ScreenToWorldPoint(pa::Vec3(screen.x, screen.y, m_lineOffset));
        at.y = m_lineHeight;
        // The reach is measured from the segment's start, height difference included. A pointer
        // 0.8 away moves the free end; at 1.2 the end stays where it last was.
        if (glm::distance(at, m_currentLine->GetPosition(0)) < kMaxLineReach)
            m_currentLine->SetPosition(1, at);
    }
    if (input.pointerReleased()) RemoveLine();
}

void Board::RemoveSelectedDots() {
    // A chain of two ends here: no fighters, no OnChainDrawn, and RemoveLine merely resets its
    // dots.
    if (static_cast<int>(m_selectedHolders.size()) < kMinChain) return;
    ClearChain(m_selectedHolders, true, m_playerSpawnPos.get());
    OnChainDrawn.Raise(world());
}

} // namespace Mathc3
