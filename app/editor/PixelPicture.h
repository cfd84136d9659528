#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pa::app {

/// A pixel wall's picture as the editor paints it: a grid of cells, each holding the asset path
/// of the brick kind its place expects, or nothing. It is read from the wall manager's rows of
/// places as level files hold them (row 0 the bottom row; a row lists its places by column).
struct PictureGrid {
    int rows = 0;
    int columns = 0;
    std::vector<std::string> cells; // row by row from the bottom, "" where no place is

    const std::string& At(int row, int column) const {
        return cells[static_cast<std::size_t>(row * columns + column)];
    }
    /// The kinds the picture uses, in the order they first appear.
    std::vector<std::string> Kinds() const;
};

/// The grid of rows (a list of {"LevelBricks": [{"Column": c, "BrickData": path}, ...]}), at
/// least columns wide and as wide as its widest row.
PictureGrid ReadPicture(const nlohmann::json& rows, int columns);

/// Makes the cell at row, column of rows hold kind ("" removes its place), keeping every other
/// place and key as it is and the places of the row in increasing columns. row and column may be
/// one past the grid's top and right, which paints a new row or column; the top row goes when its
/// last place does. False (rows unchanged) when the cell is outside that or there is nothing to
/// erase.
bool PaintPicture(nlohmann::json& rows, int columns, int row, int column, const std::string& kind);

} // namespace pa::app
