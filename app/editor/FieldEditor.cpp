/*
 * Shows the fields of a component or asset as JSON values and writes edited JSON back through the
 * same type description. Both write paths take the same route: find the type, let Writable pick
 * the field or give a reason, fill a ReadContext, then let ApplyField write or roll back. Object
 * references travel as "Scene:Root/Child" text, which WriteContextFor produces and FindByPath
 * resolves. Errors come back as strings, with the empty string meaning success. The free functions
 * at the end convert number lists and keep a colour in its file's notation.
 */
#include "app/editor/FieldEditor.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldDump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace pa::app {

namespace {

// The address is that of the Component base part, passed on without its type because field
// accessors take plain void pointers.
const void* Untyped(const Component& c) {
    return static_cast<const void*>(&c);
}
void* Untyped(Component& c) {
    return static_cast<void*>(&c);
}

// References are written in the form FindByPath reads, so a value saved by ApplyField can be
// restored through Apply's findObject.
WriteContext WriteContextFor() {
    WriteContext ctx;
    ctx.objectId = [](const SceneObject& o) { return ObjectPath(o); };
    return ctx;
}

/// Finds the object a path written by ObjectPath ("Scene:Root/Child") names in world.
SceneObject* FindByPath(World& world, const std::string& path) {
    // The first colon ends the scene name; text without a colon names no object.
    const auto colon = path.find(':');
    if (colon == std::string::npos) return nullptr;
    const std::string sceneName = path.substr(0, colon);
    std::vector<std::string> names;
    // "Main:Root/Child" gives the names "Root" and "Child". Even "Main:" gives one empty name, so
    // names.front() below is valid for any path that gets this far.
    for (std::size_t at = colon + 1;;) {
        const auto slash = path.find('/', at);
        names.push_back(path.substr(at, slash == std::string::npos ? slash : slash - at));
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    // Names need not be unique: when the rest of the path fails under one matching root, the
    // search goes on with the next root or scene and returns the first full match.
    for (Scene* scene : world.LoadedScenes()) {
        if (scene->name() != sceneName) continue;
        for (SceneObject* root : scene->roots()) {
            if (root->name() != names.front()) continue;
            SceneObject* o = root;
            for (std::size_t i = 1; o && i < names.size(); ++i)
                o = o->FindChild(names[i]);
            if (o) return o;
        }
    }
    return nullptr;
}

} // namespace

std::vector<FieldView> FieldEditor::Fields(const Component& component) {
    std::vector<FieldView> out;
    const TypeInfo* type = component.type();
    if (!type) return out;
    const WriteContext ctx = WriteContextFor();
    for (const FieldInfo& f : type->fields)
        out.push_back(ViewOf(f, Untyped(component), ctx));
    return out;
}

FieldView FieldEditor::ViewOf(const FieldInfo& f, const void* object, const WriteContext& ctx) {
    FieldView v;
    v.name = f.name;
    v.group = f.group;
    v.kind = f.kind;
    v.dimension = f.dimension;
    v.enumNames = f.enumNames;
    v.hasRange = f.hasRange;
    v.min = f.min;
    v.max = f.max;
    v.readOnly = f.readOnly;
    // assetClass is a callable that may be unset, so it is tested before the call. The view keeps
    // the address of what it returns, not a copy.
    if (f.assetClass) v.assetClass = &f.assetClass();
    f.access->Write(object, v.value, ctx);
    return v;
}

// A range of 0 to 1 gives 0.005 per pixel. A range of 0 to 0.1 would give 0.0005 and is raised to
// 0.001, so a tiny or empty range can still be dragged.
float DragSpeedFor(const FieldView& f, float fallback) {
    return f.hasRange ? std::max((f.max - f.min) / 200.0f, 0.001f) : fallback;
}

// The length is checked before anything is written, so a list of the wrong size leaves out alone.
// A non-number at index 2 leaves entries 0 and 1 already overwritten.
bool ReadFloats(const nlohmann::json& v, float* out, std::size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

nlohmann::json Floats(const float* v, std::size_t n) {
    nlohmann::json a = nlohmann::json::array();
    for (std::size_t i = 0; i < n; ++i)
        a.push_back(v[i]);
    return a;
}

namespace {

// Writes value into field f of object; on a refusal the previous value is put back, so a list
// that fails halfway through changes nothing.
std::string ApplyField(const FieldInfo& f, void* object, const nlohmann::json& value,
                       ReadContext& ctx) {
    nlohmann::json previous;
    // The old value has to be saved before the read, since a read that throws may already have
    // changed part of the field.
    f.access->Write(object, previous, WriteContextFor());
    try {
        f.Read(object, value, ctx);
        return {};
    } catch (const std::exception& e) {
        try {
            f.access->Read(object, previous, ctx);
        } catch (const std::exception&) {
            // The written form of the old value always reads back; nothing more can be done here.
        }
        // This is the message of the first refusal, even if putting the old value back threw as
        // well.
        return e.what();
    }
}

// The text in why doubles as the failure flag, so callers must pass it empty; a leftover message
// would make a good field come back as nullptr.
const FieldInfo* Writable(const TypeInfo& type, std::string_view fieldName, std::string& why) {
    const FieldInfo* f = type.FindField(fieldName);
    if (!f)
        why = "no field \"" + std::string(fieldName) + "\" on " + type.name;
    else if (f->readOnly)
        why = "\"" + f->name + "\" of " + type.name + " is read-only";
    return why.empty() ? f : nullptr;
}

} // namespace

std::string FieldEditor::Apply(Component& component, std::string_view fieldName,
                               const nlohmann::json& value) {
    const TypeInfo* type = component.type();
    if (!type) return "the component's class is not registered";
    std::string why;
    const FieldInfo* f = Writable(*type, fieldName, why);
    if (!f) return why;
    World& world = component.world();
    ReadContext ctx;
    ctx.file = component.object().name() + " " + type->name;
    // The lambda holds world by reference, which is enough because ctx is used only within this
    // call.
    ctx.findObject = [&world](const std::string& id) { return FindByPath(world, id); };
    ctx.assets = world.FindService<AssetDatabase>();
    why = ApplyField(*f, Untyped(component), value, ctx);
    // The component is told only after a successful write; a refused value skips the notice.
    if (why.empty()) component.OnFieldsChanged();
    return why;
}

// Differs from Apply in three ways: the caller hands in the database because there is no world to
// ask, findObject stays unset, and no change notice is sent.
std::string FieldEditor::ApplyToAsset(Asset& asset, std::string_view fieldName,
                                      const nlohmann::json& value, AssetDatabase* assets) {
    const TypeInfo* type = asset.type();
    if (!type) return "the asset's class is not registered";
    std::string why;
    const FieldInfo* f = Writable(*type, fieldName, why);
    if (!f) return why;
    ReadContext ctx;
    ctx.file = asset.path();
    ctx.assets = assets;
    return ApplyField(*f, static_cast<void*>(&asset), value, ctx);
}

// With old "#3d405b", the list [1, 0.5, 0] becomes "#ff8000" and [1, 0.5, 0, 0.5] becomes
// "#ff800080". If old is not a hex string, or value is not three or four numbers, value passes
// through.
nlohmann::ordered_json InNotationOf(const nlohmann::ordered_json& old,
                                    nlohmann::ordered_json value) {
    const bool hex =
        old.is_string() && !old.get<std::string>().empty() && old.get<std::string>()[0] == '#';
    // Alpha starts at 1 so that a three-number colour, which leaves c[3] unwritten, counts as
    // opaque.
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const bool colour = value.is_array() && (value.size() == 3 || value.size() == 4) &&
                        ReadFloats(value, c, value.size());
    if (!hex || !colour) return value;
    // Nine characters is "#" plus four bytes, so a file that spelled out alpha keeps it. Otherwise
    // alpha is judged after rounding: 0.999 rounds to 255 and adds no digits.
    const bool alpha = old.get<std::string>().size() == 9 || std::lround(c[3] * 255.0f) != 255;
    // Room for "#", eight digits and the terminator.
    char text[10];
    // Clamping keeps each channel within two hex digits: 1.2 gives 255, and 0.5 gives 127.5, which
    // rounds to 128.
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    if (alpha)
        std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c[0]), byte(c[1]), byte(c[2]),
                      byte(c[3]));
    else
        std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c[0]), byte(c[1]), byte(c[2]));
    return std::string(text);
}

} // namespace pa::app
