/*
 * Converts between a level's JSON rows of places and a dense grid of brick kinds, and paints
 * single cells. ReadPicture skips malformed entries instead of failing. PaintPicture uses the grid
 * only to check bounds, then edits the JSON in place so that other keys survive.
 */
#include "app/editor/PixelPicture.h"

#include <algorithm>

namespace pa::app {

namespace {

const char* const kPlaces = "LevelBricks";

// Malformed places give -1. That adds no width in ReadPicture, is filtered out when cells are
// filled, and sorts before any real column in PaintPicture's scan.
int ColumnOf(const nlohmann::json& place) {
    return place.is_object() && place.contains("Column") && place["Column"].is_number_integer()
               ? place["Column"].get<int>()
               : -1;
}

} // namespace

std::vector<std::string> PictureGrid::Kinds() const {
    std::vector<std::string> out;
    for (const std::string& k : cells) {
        if (!k.empty() && std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
    }
    return out;
}

PictureGrid ReadPicture(const nlohmann::json& rows, int columns) {
    PictureGrid g;
    g.columns = std::max(columns, 0);
    if (!rows.is_array()) return g;
    g.rows = static_cast<int>(rows.size());
    for (const auto& row : rows) {
        if (!row.is_object() || !row.contains(kPlaces) || !row[kPlaces].is_array()) continue;
        // A place in column 7 widens a grid of 5 columns to 8.
        for (const auto& place : row[kPlaces])
            g.columns = std::max(g.columns, ColumnOf(place) + 1);
    }
    // Sizing has to wait for the final width, because cells are indexed by r * columns + c. Rows
    // skipped below still take up a blank line.
    g.cells.assign(static_cast<std::size_t>(g.rows * g.columns), std::string());
    for (int r = 0; r < g.rows; ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        if (!row.is_object() || !row.contains(kPlaces) || !row[kPlaces].is_array()) continue;
        for (const auto& place : row[kPlaces]) {
            const int c = ColumnOf(place);
            // The conditional yields a temporary copy, which the const reference keeps alive for
            // the rest of the loop body.
            const auto& kind = place.is_object() && place.contains("BrickData") ? place["BrickData"]
                                                                                : nlohmann::json();
            // If two places share a column, the later one wins.
            if (c >= 0 && kind.is_string())
                g.cells[static_cast<std::size_t>(r * g.columns + c)] = kind.get<std::string>();
        }
    }
    return g;
}

bool PaintPicture(nlohmann::json& rows, int columns, int row, int column, const std::string& kind) {
    if (!rows.is_array()) return false;
    const PictureGrid g = ReadPicture(rows, columns);
    // A grid of 3 rows and 5 columns accepts rows 0 to 3 and columns 0 to 5.
    if (row < 0 || row > g.rows || column < 0 || column > g.columns) return false;
    if ((row == g.rows || column == g.columns) && kind.empty()) return false;
    // The new row is appended before entry is taken, so the reference below points at an existing
    // element and is not invalidated by growth.
    if (row == g.rows) {
        rows.push_back({{kPlaces, nlohmann::json::array()}});
    }
    nlohmann::json& entry = rows[static_cast<std::size_t>(row)];
    if (!entry.is_object()) return false;
    if (!entry.contains(kPlaces) || !entry[kPlaces].is_array())
        entry[kPlaces] = nlohmann::json::array();
    nlohmann::json& places = entry[kPlaces];
    auto at = places.begin();
    // Stops at the first column not below the target: with 1, 3 and 6, painting 4 stops at 6. This
    // relies on the row already being in increasing order.
    while (at != places.end() && ColumnOf(*at) < column)
        ++at;
    const bool present = at != places.end() && ColumnOf(*at) == column;
    if (kind.empty()) {
        if (present) places.erase(at);
        // The top row goes with its last place; a row lower down stays, and the level refuses it.
        if (places.empty() && row + 1 == static_cast<int>(rows.size()))
            rows.erase(static_cast<std::size_t>(row));
    } else if (present) {
        (*at)["BrickData"] = kind;
    } else {
        // Inserting before at keeps the columns increasing; when at is the end, this appends.
        places.insert(at, nlohmann::json{{"Column", column}, {"BrickData", kind}});
    }
    return true;
}

} // namespace pa::app
