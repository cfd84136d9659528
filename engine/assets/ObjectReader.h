#pragma once

#include "engine/core/Serialization.h"

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace pa {

class AssetDatabase;
class Component;
class Scene;
class SceneObject;
class World;

/// Builds object trees from their JSON description in two passes: first every object and
/// component (so references can point forward), then every field. Objects stay unborn; the caller
/// awakens the roots once reading succeeded.
class ObjectReader {
public:
    ObjectReader(World& world, AssetDatabase& assets, std::string file);

    /// Pass one: creates the object described by desc (and its subtree) under parent or in scene.
    SceneObject& Create(const nlohmann::json& desc, SceneObject* parent, Scene& scene,
                        const std::string& where);
    /// Pass two: reads the fields of everything created, resolving references within the file.
    void ReadFields();
    /// Pass three (scenes): throws LoadError listing every required field that names nothing and
    /// every described check that fails, by object path and field.
    void Verify() const;
    /// The object below root at path, a "/"-separated path of names ("" is root itself), or
    /// nullptr: how an instance's override finds its template's object.
    static SceneObject* FindTemplateObject(SceneObject& root, const std::string& path);
    /// The children of o in the order an override's "order" gives (names of o's children): the
    /// ones it lists first, then the others in their own order.
    static std::vector<SceneObject*> OrderedChildren(const SceneObject& o,
                                                     const std::vector<std::string>& order);
    /// Every root created by Create, in order.
    const std::vector<SceneObject*>& roots() const { return m_roots; }

private:
    struct PendingFields {
        void* target; // the component, as the registry expects it
        const void* typeInfo;
        const nlohmann::json* fields;
        std::vector<std::string> where;
    };
    SceneObject& CreateTemplateInstance(const nlohmann::json& desc, SceneObject* parent,
                                        Scene& scene, std::vector<std::string>& where);
    /// Applies an instance's "overrides": placement, names, fields, children of the scene's own,
    /// the template's children put in another order, and template children removed.
    void ApplyOverrides(SceneObject& instance, const nlohmann::json& list, Scene& scene,
                        const std::vector<std::string>& where);
    /// Creates an override's "children" under the template child it names.
    void AddOverrideChildren(SceneObject& target, const nlohmann::json& kids, Scene& scene,
                             const std::vector<std::string>& where);
    void ApplyPlacement(SceneObject& o, const nlohmann::json& desc,
                        const std::vector<std::string>& where);
    void QueueComponentFields(SceneObject& o, const nlohmann::json& byType,
                              std::vector<std::string> where);
    void AddComponents(SceneObject& o, const nlohmann::json& list, std::vector<std::string>& where);
    void Remember(SceneObject& o, const nlohmann::json& desc,
                  const std::vector<std::string>& where);
    SceneObject* FindById(const std::string& id) const;
    [[noreturn]] void Fail(const std::vector<std::string>& where, const std::string& problem) const;
    // desc[key] as a name or id: a string holding no NUL character (an escaped one, "\u0000",
    // would cut the name short wherever it is shown); where names desc itself, or key itself when
    // keyInWhere is false (the id's place is already in it).
    std::string NameIn(const nlohmann::json& desc, const char* key,
                       const std::vector<std::string>& where, bool keyInWhere = true) const;

    World& m_world;
    AssetDatabase& m_assets;
    std::string m_file;
    std::vector<SceneObject*> m_roots;
    std::vector<PendingFields> m_pending;
    std::unordered_map<std::string, SceneObject*> m_ids;
    std::unordered_map<std::string, std::vector<SceneObject*>> m_names;
};

} // namespace pa
