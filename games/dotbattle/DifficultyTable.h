#pragma once

#include "engine/core/Asset.h"
#include "games/dotbattle/Board.h"

#include <vector>

namespace pa {
template <class T> class TypeBuilder;
}

namespace Mathc3 {

/// The paces of the computer opponent, in the order the level rule names them (Easy, Easy 2,
/// Medium, then any further ones drawn on later levels). Shared by both boards of a scene.
class DifficultyTable : public pa::Asset {
public:
    /// The level rule picks records 0 to 2 by level, so a table holds at least this many.
    static constexpr int kLeastRecords = 3;

    /// The records, in order.
    std::vector<Board::Difficulty> Difficulties;

    /// Refuses a table the opponent cannot play: too few records, or a wait range that is empty.
    void OnLoaded() override;

    /// Describes the fields for asset files.
    static void Describe(pa::TypeBuilder<DifficultyTable>& t);
};

} // namespace Mathc3
