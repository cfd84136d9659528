#pragma once

#include "app/editor/SceneNodes.h"

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace pa {
class AssetDatabase;
class Scene;
class SceneObject;
struct WriteContext;
} // namespace pa

namespace pa::app {

/// Writes into a scene document what an edited world changed, compared object by object with a
/// world freshly loaded from that same document: names, placement, flags, fields, and objects
/// added or removed. What did not change keeps its text, key order and form. A change the file
/// format cannot hold (a component added to an object that comes from a template) throws
/// CommandError and
/// leaves the document partly written: callers patch a copy.
class DocumentPatch {
public:
    DocumentPatch(nlohmann::ordered_json& doc, const Scene& live, const SceneNodeMap& liveNodes,
                  const Scene& base, const SceneNodeMap& baseNodes, AssetDatabase& liveAssets);

    /// Patches the whole document.
    void Run();

    /// How a file names object o of the live scene: its id, its name when unique, or a path of
    /// names below an ancestor that has one; throws CommandError when none of these reaches it.
    std::string FileReference(const SceneObject& o) const;

    /// Removes an instance's override of field of its first className component, and what it
    /// leaves empty: the value is the template's again. node is the instance's node of n.
    static void DropOverride(nlohmann::ordered_json& node, const SceneNode& n,
                             const std::string& className, const std::string& field);
    /// Removes key from the override entry of the object inside an instance that n names, and
    /// the entry when nothing but its path is left.
    static void DropKey(nlohmann::ordered_json& node, const SceneNode& n, const char* key);
    /// The fields of the first className component that the instance's node sets for n.
    static std::vector<std::string> Overridden(const nlohmann::ordered_json& node,
                                               const SceneNode& n, const std::string& className);

private:
    using Json = nlohmann::ordered_json;

    void Patch(Json& node, const SceneNode& n, const SceneObject& live, const SceneObject& base);
    void Placement(Json& node, const SceneNode& n, const SceneObject& live,
                   const SceneObject& base);
    void Components(Json& node, const SceneNode& n, const SceneObject& live,
                    const SceneObject& base);
    void Children(Json& node, const SceneNode& n, const SceneObject& live, const SceneObject& base);
    /// The own list of children of a plain node or instance (after the template's), rebuilt when
    /// objects were added, removed or reordered.
    /// Writes live's children from first on as node's "children" (node at pointer of the doc).
    void OwnChildren(Json& node, const std::string& pointer, const SceneObject& live,
                     std::size_t first);
    /// The object a node holds values in: the node, or its override entry for an inner object.
    Json& Own(Json& node, const SceneNode& n);
    /// The object the fields of component k of live go to.
    Json& FieldsOf(Json& node, const SceneNode& n, const SceneObject& live, std::size_t k);
    /// The template prototype of an instance's own object or of an object inside one.
    const SceneObject* Prototype(const Json& node, const SceneNode& n) const;
    /// A node for an object the file does not hold yet.
    Json NewNode(const SceneObject& o);
    const SceneObject* BaseOf(const SceneObject& live) const;

    Json& m_doc;
    const Scene& m_live;
    const SceneNodeMap& m_liveNodes;
    const SceneNodeMap& m_baseNodes;
    AssetDatabase& m_assets;
    std::unordered_map<std::string, const SceneObject*> m_baseByKey;
    std::unordered_map<const SceneObject*, std::string> m_ids;
    std::unordered_map<std::string, int> m_nameCount;
};

} // namespace pa::app
