#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace pa {
class Material;
}

/// A level-editing tool: lays out a floor of tile clones as the object's children (Generate) and
/// paints them in a checkerboard of two materials (Paint). Nothing runs it in play.
class GenerateGround : public pa::Component {
public:
    /// The tile; its local scale also sets the spacing of the grid.
    pa::TemplateRef m_groundPrefab;
    /// First checkerboard material (exchanged by Paint after an even number of rows).
    pa::AssetRef<pa::Material> m_color1;
    /// Second checkerboard material.
    pa::AssetRef<pa::Material> m_color2;
    /// Number of rows.
    int m_row = 0;
    /// Number of tiles per row.
    int m_column = 0;

    /// Most tiles one floor may have: beyond it Generate refuses rather than stall the editor.
    static constexpr long long kMaxTiles = 100000;

    /// Removes every child at once, then lays out m_row rows of m_column tile clones at scale 1,
    /// spaced by the template's local scale. Throws CommandError (changing nothing) without a
    /// template or beyond kMaxTiles.
    void Build();
    /// Gives child (r * m_column + j) the first material when j is even, the second when odd,
    /// exchanging the two on odd rows; the fields keep the last row's values. Throws
    /// CommandError (changing nothing) when the children do not hold the grid.
    void Paint();

    static void Describe(pa::TypeBuilder<GenerateGround>& t);

private:
    /// Rows times columns, 0 when either is not positive.
    long long TileCount() const;
};
