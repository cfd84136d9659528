#pragma once

#include "engine/core/TypeInfo.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace pa {
class Asset;
class AssetDatabase;
class Component;
struct WriteContext;
} // namespace pa

namespace pa::app {

/// One field of a component as the inspector shows it: its description and its current value.
struct FieldView {
    std::string name;
    std::string group;
    FieldKind kind = FieldKind::Int;
    /// Components of a vector, entries of a fixed array.
    int dimension = 0;
    /// The names an enum field allows, in order.
    std::vector<std::string> enumNames;
    bool hasRange = false;
    float min = 0.0f;
    float max = 0.0f;
    bool readOnly = false;
    /// For an asset field: the data-asset class it holds (nullptr otherwise).
    const TypeInfo* assetClass = nullptr;
    nlohmann::json value;
};

/// Reads and writes a component's fields through its registered description, so the inspector
/// edits exactly what scene files can say, with the same checks.
class FieldEditor {
public:
    /// The component's fields in declaration order with their current values; empty when the
    /// component's class is not registered.
    static std::vector<FieldView> Fields(const Component& component);
    /// Writes value into the field called fieldName; returns an empty string on success, else why
    /// the value was refused (the field is then left as it was).
    static std::string Apply(Component& component, std::string_view fieldName,
                             const nlohmann::json& value);
    /// Writes value into a field of a loaded data asset as Apply does for a component (the
    /// editor's live copy, while a drag goes on); "" on success, else why it was refused.
    static std::string ApplyToAsset(Asset& asset, std::string_view fieldName,
                                    const nlohmann::json& value, AssetDatabase* assets);
    /// One described field of object (a component, an asset or a record) with its value as ctx
    /// writes it.
    static FieldView ViewOf(const FieldInfo& field, const void* object, const WriteContext& ctx);
};

/// Drag speed of a number field: about a two-hundredth of its range per pixel, else fallback.
float DragSpeedFor(const FieldView& field, float fallback);
/// Reads a JSON list of exactly n numbers into out; false (out untouched past a bad entry) when
/// value is not one.
bool ReadFloats(const nlohmann::json& value, float* out, std::size_t n);
/// The n numbers as a JSON list.
nlohmann::json Floats(const float* values, std::size_t n);
/// value written in the notation of the file's value it replaces: a colour the file holds as
/// "#3d405b" stays a hex string (to the byte), with its alpha when the file gave one or the new
/// colour is not opaque. Anything else is value as it is.
nlohmann::ordered_json InNotationOf(const nlohmann::ordered_json& old,
                                    nlohmann::ordered_json value);

} // namespace pa::app
