/*
 * Builds and colours a floor of tile clones through two editor commands. Build replaces the
 * object's children with a grid laid out row by row, and Paint gives those children their
 * materials. The two are tied together by child order alone: the tile in row r and column j is
 * expected at index r * m_column + j. So Build has to run before Paint, and again after the grid
 * size changes.
 */
#include "games/prototypes/GenerateGround.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshRenderer.h"

#include <string>
#include <vector>

void GenerateGround::Describe(pa::TypeBuilder<GenerateGround>& t) {
    t.Field("m_groundPrefab", &GenerateGround::m_groundPrefab);
    t.Group("Paint");
    t.Field("m_color1", &GenerateGround::m_color1);
    t.Field("m_color2", &GenerateGround::m_color2);
    t.Group("Generate");
    t.Field("m_row", &GenerateGround::m_row);
    t.Field("m_column", &GenerateGround::m_column);
    // The command is called Generate but runs Build; the error texts use the command's name.
    t.Command("Generate", &GenerateGround::Build);
    t.Command("Paint", &GenerateGround::Paint);
}

long long GenerateGround::TileCount() const {
    // A count of 0 makes Build clear the children and lay nothing, and it keeps the i % m_column
    // below from running with a zero column.
    if (m_row <= 0 || m_column <= 0) return 0;
    // Widened before multiplying: 100000 rows of 100000 tiles would overflow a 32-bit int and
    // could slip under the kMaxTiles check.
    return static_cast<long long>(m_row) * m_column;
}

void GenerateGround::Build() {
    if (!m_groundPrefab) throw pa::CommandError("needs a tile template in m_groundPrefab");
    if (TileCount() > kMaxTiles)
        throw pa::CommandError("would make " + std::to_string(TileCount()) + " tiles; at most " +
                               std::to_string(kMaxTiles) + " are allowed");

    // A copy of the list, because destroying a child changes the object's own list during the
    // loop.
    const std::vector<pa::SceneObject*> old = object().children();
    for (pa::SceneObject* child : old)
        world().DestroyImmediate(*child);

    const pa::Vec3 spacing = m_groundPrefab.asset->root()->transform().localScale();
    float x = 0.0f;
    float z = 0.0f;
    for (long long i = 0; i < TileCount(); ++i) {
        // Starts a new row after every m_column tiles: with 3 columns, tile 3 goes back to x = 0
        // and one spacing further along z. Tile 0 is left out so the first row stays at z = 0.
        if (i > 0 && i % m_column == 0) {
            z += spacing.z;
            x = 0.0f;
        }
        pa::SceneObject& tile =
            world().Instantiate(m_groundPrefab, pa::Vec3(x, 0.0f, z), pa::Quat(1, 0, 0, 0));
        tile.transform().SetParent(&object());
        // The position is set again once the tile has its parent, so the grid is measured from
        // this object and not from the world's origin.
        tile.transform().SetLocalPosition(pa::Vec3(x, 0.0f, z));
        tile.transform().SetLocalScale(pa::Vec3(1.0f));
        tile.transform().SetRotation(pa::Quat(1, 0, 0, 0));
        x += spacing.x;
    }
}

void GenerateGround::Paint() {
    const long long needed = TileCount();
    const std::vector<pa::SceneObject*>& tiles = object().children();
    // Extra children are accepted; just the first rows * columns of them are painted.
    if (static_cast<long long>(tiles.size()) < needed)
        throw pa::CommandError("needs the " + std::to_string(needed) + " tiles of " +
                               std::to_string(m_row) + " rows by " + std::to_string(m_column) +
                               " laid out by Generate, but '" + object().name() + "' has " +
                               std::to_string(tiles.size()) + " children; run Generate first");
    // Every tile is checked before any is painted, so an error leaves the floor and the two fields
    // as they were.
    for (long long i = 0; i < needed; ++i) {
        if (!tiles[static_cast<std::size_t>(i)]->GetComponent<pa::MeshRenderer>())
            throw pa::CommandError("tile " + std::to_string(i) + " ('" +
                                   tiles[static_cast<std::size_t>(i)]->name() +
                                   "') has no MeshRenderer");
    }
    // Each row picks from these copies, since the loop overwrites the fields. After 3 rows the
    // fields end as they began; after 2 they end exchanged, and painting again then gives the
    // opposite pattern.
    const pa::AssetRef<pa::Material> c1 = m_color1;
    const pa::AssetRef<pa::Material> c2 = m_color2;
    for (int r = 0; r < m_row; ++r) {
        m_color1 = r % 2 == 0 ? c1 : c2;
        m_color2 = r % 2 == 0 ? c2 : c1;
        for (int j = 0; j < m_column; ++j) {
            // With 4 columns, row 1 and column 2 is child 6; the row is odd and the column even,
            // so it gets c2.
            pa::SceneObject* tile = tiles[static_cast<std::size_t>(r) * m_column + j];
            tile->GetComponent<pa::MeshRenderer>()->SetMaterial(j % 2 == 0 ? m_color1 : m_color2);
        }
    }
}
