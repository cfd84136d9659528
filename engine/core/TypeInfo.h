#pragma once

#include "engine/core/Serialization.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pa {

class Asset;
class Component;

/// What a field holds, so the editor and the tools choose a widget without parsing type names.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,      ///< one of the named values in FieldInfo::enumNames
    Vector,    ///< FieldInfo::dimension floats (2 or 3)
    Color,     ///< four floats, red green blue alpha
    Rotation,  ///< a quaternion, written as Euler angles in degrees
    Reference, ///< an object or a component of an object in the same world
    Template,  ///< a template file
    Asset,     ///< a shared data asset file
    List,      ///< a resizable list
    Array,     ///< a list of fixed length FieldInfo::dimension
    Record,    ///< a plain described record
};

/// Reads, writes and copies one field of an object whose address is given untyped. A field bound
/// to a setter reads and copies through it; a plain member is written directly.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    /// Reads value into the field of object (through its setter where there is one).
    virtual void Read(void* object, const nlohmann::json& value, ReadContext& ctx) const = 0;
    /// Writes the field's value into out as files hold it (through its getter where there is one).
    virtual void Write(const void* object, nlohmann::json& out, const WriteContext& ctx) const = 0;
    /// Copies the field from src to dst, remapping references (through the setter if any).
    virtual void Copy(void* dst, const void* src, const CopyContext& ctx) const = 0;
    /// False when the field names nothing (a none reference, template or asset; an empty list).
    virtual bool IsSet(const void* object) const = 0;
};

/// One described field: its name as written in files, its editor group, range and marks.
struct FieldInfo {
    std::string name;
    std::string group;
    FieldKind kind = FieldKind::Int;
    /// Components of a vector, entries of a fixed array (0 otherwise).
    int dimension = 0;
    /// The allowed names of an enum, in declaration order.
    std::vector<std::string> enumNames;
    bool hasRange = false;
    float min = 0.0f;
    float max = 0.0f;
    bool readOnly = false;
    /// A scene is refused when this field names nothing after loading.
    bool required = false;
    /// Bound to the class's getter and setter rather than to a member.
    bool hasSetter = false;
    /// For an asset field: the data-asset class it holds (a function, so a class may name
    /// itself), for the editor's list of files to choose from.
    const TypeInfo& (*assetClass)() = nullptr;
    std::shared_ptr<const FieldAccess> access;

    /// Reads value into this field of object after checking its range; the error path names
    /// the field.
    void Read(void* object, const nlohmann::json& value, ReadContext& ctx) const;
};

/// A rule over a whole object that a loaded scene must satisfy, with the reason it exists.
struct CheckInfo {
    std::function<bool(const void* object)> pass;
    std::string why;
    /// The field the rule is about (the field described last before it; empty for none).
    std::string field;
};

/// A described rule an object breaks: the field concerned and what is wrong.
struct FieldProblem {
    std::string field;
    std::string problem;
};

/// One method callable by name (delayed calls, animation events, button bindings).
struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
};

/// A level-editor command on a component (its context menu), such as "Generate". The command
/// changes the edited scene like any other edit; it reports a precondition it cannot meet by
/// throwing CommandError, whose message the editor shows.
struct CommandInfo {
    std::string name;
    std::function<void(Component&)> run;
};

/// A command that refused to run: the message says what is missing, nothing was changed.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The frame hooks of a component class, as bits: the world's frame walks pass over the classes
/// whose hook is the empty one of Component.
enum FrameHook : unsigned char {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kAllFrameHooks = 7,
};

/// The description of a component, data-asset or plain-record class.
struct TypeInfo {
    enum class Kind { Component, Asset, Record };
    Kind kind = Kind::Record;
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<CheckInfo> checks;
    std::vector<MethodInfo> methods;
    std::vector<CommandInfo> commands;
    /// For data assets: the editor's creation menu path ("Bricks/New Brick"); empty for none.
    std::string createMenu;
    std::function<std::unique_ptr<Component>()> createComponent;
    /// For components: the frame hooks the class (or a base below Component) declares.
    unsigned char frameHooks = kAllFrameHooks;
    std::function<std::unique_ptr<Asset>()> createAsset;
    std::function<std::unique_ptr<Asset>(const Asset&)> copyAsset;

    /// The field called name, or nullptr.
    const FieldInfo* FindField(std::string_view name) const;
    /// The method called name, or nullptr.
    const MethodInfo* FindMethod(std::string_view name) const;
    /// The editor command called name, or nullptr.
    const CommandInfo* FindCommand(std::string_view name) const;
    /// Reads every field present in a JSON object; unknown keys are errors. Does not run the
    /// fields-changed hook: the caller does once every field of a load is read.
    void ReadFields(void* object, const nlohmann::json& fields, ReadContext& ctx) const;
    /// Writes every field into a JSON object.
    nlohmann::json WriteFields(const void* object, const WriteContext& ctx) const;
    /// Copies every field from src to dst, remapping references.
    void CopyFields(void* dst, const void* src, const CopyContext& ctx) const;
    /// Every required field that names nothing and every check that fails, in description order.
    std::vector<FieldProblem> Verify(const void* object) const;
};

} // namespace pa
