/*
 * Registers the unit stats as named fields and gives the numeric ones their allowed ranges.
 */
#include "games/towers/UnitData.h"

#include "engine/core/TypeBuilder.h"

void UnitData::Describe(pa::TypeBuilder<UnitData>& t) {
    t.CreateMenu("UnitDATA/NEW Unit Data");
    t.Field("Type", &UnitData::Type);
    t.Field("Power", &UnitData::Power).Range(0.0f, 100000.0f);
    t.Field("Speed", &UnitData::Speed).Range(0.0f, 100.0f);
    t.Field("GenerateTime", &UnitData::GenerateTime).Range(0.0f, 100.0f);
    // The range alone would let 0 through, so the check demands more than 0.
    t.Field("AttackTime", &UnitData::AttackTime)
        .Range(0.0f, 100.0f)
        .Check([](const UnitData& d) { return d.AttackTime > 0.0f; },
               "an attack needs a positive interval, or a fight would never yield a frame");
    t.Field("GroupSize", &UnitData::GroupSize).Range(0.0f, 1000.0f);
    t.Field("Prefab", &UnitData::Prefab);
}
