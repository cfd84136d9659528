#pragma once

#include "engine/core/TypeRegistry.h"

/// The level editor's read-only field attribute. It carries no data: applied to a described field
/// it sets the field's read-only flag in the type registry, so the inspector shows the value
/// without letting it be edited. Scene files may still set the field.
struct ReadOnlyAttribute {
    /// Marks the field described last on type as read-only and returns type for chaining.
    template <class T> static pa::TypeBuilder<T>& Apply(pa::TypeBuilder<T>& type) {
        return type.ReadOnly();
    }
    /// True when field carries the attribute.
    static bool IsDefined(const pa::FieldInfo& field) { return field.readOnly; }
};
