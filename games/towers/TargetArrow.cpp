/*
 * Describes the marker's one field, its tower reference, as "Tower".
 */
#include "games/towers/TargetArrow.h"

#include "engine/core/TypeBuilder.h"
#include "games/towers/Tower.h"

void TargetArrow::Describe(pa::TypeBuilder<TargetArrow>& t) {
    t.Field("Tower", &TargetArrow::Tower);
}
