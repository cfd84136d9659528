/*
 * Checks a component against the registered description of its class and logs one error per
 * problem, naming the class, object and scene.
 */
#include "engine/core/DescriptionCheck.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace pa {

bool ReportBrokenDescription(const Component& c) {
    const TypeInfo* type = c.type();
    // An unregistered class has no description to check, so it reports no problem.
    if (!type) return false;
    const auto problems = type->Verify(static_cast<const void*>(&c));
    for (const FieldProblem& p : problems)
        c.world().log().Error(type->name + " on \"" + c.object().name() + "\" in scene \"" +
                              c.object().scene().name() +
                              "\": " + (p.field.empty() ? "" : p.field + ": ") + p.problem);
    return !problems.empty();
}

} // namespace pa
