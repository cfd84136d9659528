/*
 * Picks a column count by trying each candidate, then places cells from that choice. CellCentre
 * runs the search in Arrange again on each call, so its positions follow the current settings
 * without cached state. Local y points up, so later rows get smaller y values.
 */
#include "engine/ui/GridLayout.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace pa {

namespace {
// Gaps lie only between cells: 3 columns of 200 with a gap of 10 take 620.
Vec2 BlockSize(const Vec2& cell, const Vec2& gap, int columns, int rows) {
    return {cell.x * static_cast<float>(columns) + gap.x * static_cast<float>(columns - 1),
            cell.y * static_cast<float>(rows) + gap.y * static_cast<float>(rows - 1)};
}
// Scales closer than this count as equally large.
constexpr float kSameScale = 1e-4f;
} // namespace

void GridLayout::SetMaxColumns(int columns) {
    m_maxColumns = std::max(columns, 0);
}

GridLayout::Arrangement GridLayout::Arrange(int count, const Vec2& size) const {
    Arrangement best;
    if (count <= 0 || size.x <= 0.0f || size.y <= 0.0f) return best;
    const int most = m_maxColumns > 0 ? std::min(count, m_maxColumns) : count;
    // Logarithms make twice as wide and twice as tall equally far from square.
    const float aspect = std::log(size.x / size.y);
    float bestShape = 0.0f;
    for (int columns = 1; columns <= most; ++columns) {
        // Rounds up: 7 cells in 3 columns need 3 rows.
        const int rows = (count + columns - 1) / columns;
        const Vec2 block = BlockSize(m_cellSize, m_spacing, columns, rows);
        if (block.x <= 0.0f || block.y <= 0.0f) continue;
        const float scale = std::min({1.0f, size.x / block.x, size.y / block.y});
        const float shape = std::abs(std::log(block.x / block.y) - aspect);
        const bool larger = scale > best.scale + kSameScale;
        // As large with as many rows: the fewer columns, found first, leave fewer holes.
        const bool asLarge = std::abs(scale - best.scale) <= kSameScale && rows != best.rows;
        // The first usable candidate is taken whatever its scale, because the default scale of 1
        // would otherwise beat a shrunken grid. Four 200 x 200 cells without gaps in 600 x 600
        // give scale 0.75 for one column and 1 for two; three columns also reach 1 but keep two
        // rows, so two stay.
        if (best.columns == 0 || larger || (asLarge && shape < bestShape)) {
            best = {columns, rows, scale};
            bestShape = shape;
        }
    }
    return best;
}

Vec2 GridLayout::CellCentre(int index, int count, const Vec2& size) const {
    const Arrangement a = Arrange(count, size);
    if (a.columns == 0) return size * 0.5f;
    const int row = index / a.columns;
    const int column = index % a.columns;
    // With 7 cells in 3 columns, the last row holds min(3, 7 - 6) = 1.
    const int inRow = std::min(a.columns, count - row * a.columns);
    const Vec2 step = (m_cellSize + m_spacing) * a.scale;
    const Vec2 block = BlockSize(m_cellSize, m_spacing, a.columns, a.rows) * a.scale;
    const float rowWidth =
        (m_cellSize.x * static_cast<float>(inRow) + m_spacing.x * static_cast<float>(inRow - 1)) *
        a.scale;
    const float left = (size.x - rowWidth) * 0.5f;
    // Upper edge of the centred block: a height of 1000 with a block of 600 gives 800.
    const float top = (size.y + block.y) * 0.5f;
    return {left + step.x * static_cast<float>(column) + m_cellSize.x * a.scale * 0.5f,
            top - step.y * static_cast<float>(row) - m_cellSize.y * a.scale * 0.5f};
}

void GridLayout::Describe(TypeBuilder<GridLayout>& t) {
    t.Group("Grid")
        .Field("cellSize", &GridLayout::cellSize, &GridLayout::SetCellSize)
        .Field("spacing", &GridLayout::spacing, &GridLayout::SetSpacing)
        .Field("maxColumns", &GridLayout::maxColumns, &GridLayout::SetMaxColumns);
}

} // namespace pa
