#pragma once

#include "engine/core/ClassEvent.h"
#include "engine/core/Component.h"
#include "games/dotbattle/Board.h"
#include "games/dotbattle/Dot.h"

#include <array>
#include <string>
#include <vector>

namespace Mathc3 {

/// One cell of a dot grid: it may hold a dot, knows its eight neighbours (found by ray casts when
/// it starts), reports the pointer over its collider once per drawing, and works out the chain of
/// same-coloured dots that starts at it.
class DotHolder : public pa::Component {
public:
    /// Physics layer of the cells' colliders.
    static constexpr int kLayer = 7;
    /// Layer mask of the cells' colliders (1 << kLayer).
    static constexpr unsigned kLayerMask = 1u << kLayer;
    /// Reach of the rays along the world axes that find the orthogonal neighbours.
    static constexpr float kOrthogonalReach = 1.0f;
    /// Reach of the rays along the cell's turned axes that find the diagonal neighbours.
    static constexpr float kDiagonalReach = 2.0f;
    /// Identifiers are "H_" followed by a number drawn from 1 to this value.
    static constexpr int kMaxIdNumber = 99999;

    /// Raised by every cell of both grids: the cell and the kind of pointer report.
    static const pa::ClassEvent<DotHolder*, Board::TouchState> OnDotHolderTouched;

    /// Identifier compared by IsNear and SortColumn: "H_" and a number, unique within a grid.
    std::string ID;
    /// The dot the cell holds, or none.
    pa::Ref<Dot> m_dot;
    pa::Ref<DotHolder> m_upDot;
    pa::Ref<DotHolder> m_rightDot;
    pa::Ref<DotHolder> m_downDot;
    pa::Ref<DotHolder> m_leftDot;
    pa::Ref<DotHolder> m_upRightDot;
    pa::Ref<DotHolder> m_upLeftDot;
    pa::Ref<DotHolder> m_downRightDot;
    pa::Ref<DotHolder> m_downleftDot;
    /// The chain of same-coloured cells starting here, as last computed by FindThePath.
    std::vector<pa::Ref<DotHolder>> m_path;

    /// Describes the fields for scene files.

    static void Describe(pa::TypeBuilder<DotHolder>& t);

    /// Draws the identifier and names the object after its place among its siblings.
    void Awake() override;
    /// Subscribes to the boards' end-of-drawing event.
    void OnEnable() override;
    /// Links the eight neighbours by ray casts, once every cell of the grid exists.
    void Start() override;
    /// Unsubscribes from the boards' end-of-drawing event.
    void OnDisable() override;

    /// Reports Enter once per drawing.
    void OnPointerEnter() override;
    /// Reports Exit once per drawing.
    void OnPointerExit() override;
    /// Reports Drag once per drawing while a press that began here is held.
    void OnPointerDrag() override;

    /// The dot the cell holds, or nullptr.
    Dot* GetDot() const { return m_dot.get(); }
    /// Whether the cell may hold a dot and take part in chains.
    bool IsActive() const { return m_isActive; }
    /// Marks the cell usable or not (nothing in a match makes a cell inactive).
    void SetIsActive(bool active) { m_isActive = active; }
    /// The chain last computed by FindThePath (the list itself, not a copy).
    std::vector<pa::Ref<DotHolder>>& Path() { return m_path; }

    /// The eight neighbour links, in the order FindSameColorAround examines them.
    std::array<const pa::Ref<DotHolder>*, 8> Links() const {
        return {&m_upDot,      &m_downDot,   &m_rightDot,     &m_leftDot,
                &m_upRightDot, &m_upLeftDot, &m_downRightDot, &m_downleftDot};
    }
    /// True when holder is one of the eight linked neighbours (never for the cell itself).
    bool IsNear(const DotHolder& holder) const;
    /// The first neighbour, in the order up, down, right, left, up-right, up-left, down-right,
    /// down-left, that holds a dot of this cell's colour and is not in m_notThisHolder.
    DotHolder* FindSameColorAround(const std::vector<pa::Ref<DotHolder>>& m_notThisHolder) const;
    /// Rebuilds the chain that starts at this cell.
    void FindThePath();
    /// Hands a dot to the cell: it becomes the cell's child and moves into it over one second.
    /// An inactive cell destroys the dot instead. With nullptr only the reference is cleared.
    void SetDot(Dot* dot);
    /// Shakes the held dot, then destroys it; the reference is cleared 0.1 s after that.
    void RemoveDot();

    /// Whether a Drag report was already raised in this drawing.
    bool isDraging() const { return m_isDraging; }
    /// Whether an Enter report was already raised in this drawing.
    bool isEntering() const { return m_isEntering; }
    /// Whether an Exit report was already raised in this drawing.
    bool isExiting() const { return m_isExiting; }

private:
    void FindPath(DotHolder* startHolder);
    void SetDotNull();
    void OnCancelDrawing();
    void LinkNeighbours();
    void Report(bool& flag, Board::TouchState state);
    bool PointerHeld() const;

    bool m_isActive = true;
    bool m_isDraging = false;
    bool m_isEntering = false;
    bool m_isExiting = false;
};

} // namespace Mathc3
