/*
 * Ties the list of opponent paces to its asset field and rejects a bad table with a load error
 * that names the file and the field.
 */
#include "games/dotbattle/DifficultyTable.h"

#include "engine/core/Serialization.h"
#include "engine/core/TypeBuilder.h"

#include <string>

namespace Mathc3 {

void DifficultyTable::Describe(pa::TypeBuilder<DifficultyTable>& t) {
    // The error paths in OnLoaded spell out this same key, so a rename has to change both.
    t.Field("Difficulties", &DifficultyTable::Difficulties);
}

void DifficultyTable::OnLoaded() {
    if (static_cast<int>(Difficulties.size()) < kLeastRecords)
        throw pa::LoadError(path() + ": /fields/Difficulties: the level rule needs at least " +
                            std::to_string(kLeastRecords) + " records, the file has " +
                            std::to_string(Difficulties.size()));
    // The first bad record ends the load, reported by its zero-based index. MinTime 2 with MaxTime
    // 3 passes, leaving only a wait of 2; 2 with 2 is refused.
    for (std::size_t i = 0; i < Difficulties.size(); ++i) {
        const Board::Difficulty& d = Difficulties[i];
        // A turn waits a whole number of seconds in [MinTime, MaxTime): that range must hold one.
        if (d.MinTime < 0 || d.MaxTime <= d.MinTime)
            throw pa::LoadError(path() + ": /fields/Difficulties/" + std::to_string(i) +
                                ": MinTime must be 0 or more and below MaxTime (" +
                                std::to_string(d.MinTime) + ", " + std::to_string(d.MaxTime) + ")");
    }
}

} // namespace Mathc3
