#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace pa {

/// A call written in a scene file: a method registered by name on a component of target.
struct UiBinding {
    /// The object whose component is called.
    Ref<SceneObject> target;
    /// The registered class to call (empty: the first component that registers method).
    std::string component;
    /// The registered method name.
    std::string method;

    /// Calls the method; false when target is gone or none of its components registers it.
    bool Call() const;

    /// The fields as scene files name them: target, component, method.
    static void Describe(TypeBuilder<UiBinding>& t);
};

} // namespace pa
