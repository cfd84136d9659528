#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pa {

/// Places its active RectTransform children in cells, in child order, left to right and top to
/// bottom, centred in its own rectangle (a short last row centred too). It takes as many columns
/// as make the cells largest (up to maxColumns), shrinking them uniformly only when the grid would
/// not fit otherwise; among equally large choices the grid whose shape is nearest the rectangle's
/// wins (of two with as many rows, the narrower), so a portrait screen gets few columns and a
/// landscape screen more. The children's own
/// anchors, pivots and sizes are ignored; their transform's position and scale still apply.
class GridLayout : public Component {
public:
    /// How the cells are arranged for a rectangle of a given size.
    struct Arrangement {
        int columns = 0;
        int rows = 0;
        /// Factor on cell size and spacing (1: as authored; below 1: shrunk to fit).
        float scale = 1.0f;
    };

    /// Size of one cell in reference pixels.
    const Vec2& cellSize() const { return m_cellSize; }
    /// Sets the size of one cell.
    void SetCellSize(const Vec2& size) { m_cellSize = size; }
    /// Gap between neighbouring cells.
    const Vec2& spacing() const { return m_spacing; }
    /// Sets the gap between neighbouring cells.
    void SetSpacing(const Vec2& spacing) { m_spacing = spacing; }
    /// Most columns used (0: no limit).
    int maxColumns() const { return m_maxColumns; }
    /// Sets the most columns used.
    void SetMaxColumns(int columns);

    /// The arrangement of count cells in a rectangle of size (local units).
    Arrangement Arrange(int count, const Vec2& size) const;
    /// The centre of cell index of count, in local units from the rectangle's lower-left corner.
    Vec2 CellCentre(int index, int count, const Vec2& size) const;

    static void Describe(TypeBuilder<GridLayout>& t);

private:
    Vec2 m_cellSize{200.0f};
    Vec2 m_spacing{0.0f};
    int m_maxColumns = 0;
};

} // namespace pa
