/*
 * Looks a method up by name on the target's components at the moment of the call and runs the
 * first match.
 */
#include "engine/ui/UiBinding.h"

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"

namespace pa {

void UiBinding::Describe(TypeBuilder<UiBinding>& t) {
    t.Field("target", &UiBinding::target)
        .Field("component", &UiBinding::component)
        .Field("method", &UiBinding::method);
}

bool UiBinding::Call() const {
    SceneObject* o = target.get();
    if (!o || method.empty()) return false;
    for (const auto& c : o->components()) {
        const TypeInfo* type = c->type();
        if (!type || (!component.empty() && type->name != component)) continue;
        if (const MethodInfo* m = type->FindMethod(method)) {
            m->call(*c);
            // Returning at once limits a binding to one call and avoids walking the component list
            // after a method that may have changed it.
            return true;
        }
    }
    return false;
}

} // namespace pa
