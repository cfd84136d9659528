/*
 * Walks a scene's JSON and its live objects side by side and records which JSON node each object
 * came from. MapNode handles nodes written in the scene, and hands the inside of a template
 * instance to MapInner, which returns to MapNode for children that an override adds. The pairing
 * is by position, so it depends on live children standing in a fixed order: the template's first,
 * then the scene's own.
 */
#include "app/editor/SceneNodes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectReader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace pa::app {

namespace {

using Json = nlohmann::ordered_json;

void MapNode(const Json& node, const std::string& pointer, const SceneObject& o,
             AssetDatabase& assets, SceneNodeMap& out);

// The empty path is the instance's root, so its child is "Body", not "/Body", and deeper ones are
// "Body/Arm". Override entries are matched against exactly this form.
std::string Below(const std::string& inner, const std::string& name) {
    return inner.empty() ? name : inner + "/" + name;
}

// An object inside the template instance at pointer (node), made from proto: the template's
// children as the instance shows them, then the children the instance's override for it gives,
// which are the scene's own.
void MapInner(const Json& node, const SceneObject& o, const SceneObject& proto,
              const std::string& pointer, const std::string& inner, AssetDatabase& assets,
              SceneNodeMap& out) {
    // Objects inside an instance share the instance's pointer, and the inner path tells them
    // apart.
    SceneNode n{pointer, inner};
    // The walk only reads the objects, but the map's Ref is to a non-const object, hence the cast.
    n.object = Ref<SceneObject>(const_cast<SceneObject*>(&o));
    const std::vector<const SceneObject*> fromTemplate = TemplateChildren(node, proto, inner);
    // The smaller count keeps both lists in range when the live object has fewer children than its
    // template suggests.
    n.templateChildren = std::min(fromTemplate.size(), o.children().size());
    out[&o] = n;
    // The path is built from the template child's name, not the live one's, so a live object with
    // another name is still found under the path overrides use.
    for (std::size_t i = 0; i < n.templateChildren; ++i)
        MapInner(node, *o.children()[i], *fromTemplate[i], pointer,
                 Below(inner, fromTemplate[i]->name()), assets, out);
    const int entry = OverrideWithChildren(node, inner);
    if (entry < 0) return;
    const Json& own = node["overrides"][static_cast<std::size_t>(entry)]["children"];
    // Override children follow the template's, so entry j is live child templateChildren + j. Its
    // pointer looks like "/objects/2/overrides/0/children/1". The loop ends with the shorter list.
    for (std::size_t j = 0; j < own.size() && j + n.templateChildren < o.children().size(); ++j)
        MapNode(own[j],
                pointer + "/overrides/" + std::to_string(entry) + "/children/" + std::to_string(j),
                *o.children()[n.templateChildren + j], assets, out);
}

void MapNode(const Json& node, const std::string& pointer, const SceneObject& o,
             AssetDatabase& assets, SceneNodeMap& out) {
    SceneNode n{pointer, ""};
    n.object = Ref<SceneObject>(const_cast<SceneObject*>(&o));
    const std::size_t ownChildren =
        node.contains("children") ? node["children"].size() : std::size_t{0};
    const std::size_t ownComponents =
        node.contains("components") ? node["components"].size() : std::size_t{0};
    if (node.contains("template")) {
        n.instance = true;
        // The template's share is what remains after the node's own children: 5 live children with
        // 2 listed leaves 3. The min stops the unsigned subtraction from wrapping when more are
        // listed than live.
        n.templateChildren = o.children().size() - std::min(ownChildren, o.children().size());
        n.templateComponents = o.components().size() - ownComponents;
        const SceneObject* proto = assets.LoadTemplate(node["template"].get<std::string>()).root();
        // The empty inner path asks for the instance root's children, with the root's own override
        // applied.
        const std::vector<const SceneObject*> fromTemplate = TemplateChildren(node, *proto, "");
        for (std::size_t i = 0; i < n.templateChildren && i < fromTemplate.size(); ++i)
            MapInner(node, *o.children()[i], *fromTemplate[i], pointer, fromTemplate[i]->name(),
                     assets, out);
    }
    // Stored only now, because the map takes a copy and the instance branch above fills in the
    // counts.
    out[&o] = n;
    // The node's own children start right after those from the template.
    for (std::size_t j = 0; j < ownChildren; ++j)
        MapNode(node["children"][j], pointer + "/children/" + std::to_string(j),
                *o.children()[n.templateChildren + j], assets, out);
}

} // namespace

// Gives the index of the first entry whose path equals inner, or -1. An entry without a path
// counts as "", so it matches the instance root.
int OverrideEntry(const Json& instance, const std::string& inner) {
    if (!instance.contains("overrides") || !instance["overrides"].is_array()) return -1;
    const auto& list = instance["overrides"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].is_object() && list[i].value("path", "") == inner) return static_cast<int>(i);
    }
    return -1;
}

// Looks only at the entry OverrideEntry finds, and gives its index so that callers can build a
// JSON pointer from it.
int OverrideWithChildren(const Json& instance, const std::string& inner) {
    const int entry = OverrideEntry(instance, inner);
    if (entry < 0) return -1;
    const Json& e = instance["overrides"][static_cast<std::size_t>(entry)];
    return e.contains("children") && e["children"].is_array() ? entry : -1;
}

std::vector<const SceneObject*> TemplateChildren(const Json& instance, const SceneObject& proto,
                                                 const std::string& inner) {
    // Stays empty when the override gives no order; entries that are not strings are passed over.
    std::vector<std::string> order;
    if (const int entry = OverrideEntry(instance, inner); entry >= 0) {
        const Json& e = instance["overrides"][static_cast<std::size_t>(entry)];
        if (e.contains("order") && e["order"].is_array()) {
            for (const Json& name : e["order"]) {
                if (name.is_string()) order.push_back(name.get<std::string>());
            }
        }
    }
    std::vector<const SceneObject*> out;
    for (const SceneObject* c : ObjectReader::OrderedChildren(proto, order)) {
        // Each child is looked up by its own path. The mere presence of "removed" drops it,
        // whatever value the key has, so the result lines up with the children the instance shows.
        const int entry = OverrideEntry(instance, Below(inner, c->name()));
        if (entry < 0 ||
            !instance["overrides"][static_cast<std::size_t>(entry)].contains("removed"))
            out.push_back(c);
    }
    return out;
}

// The map is keyed by address, and a new object may take the address of a destroyed one. The entry
// therefore counts only while its Ref still yields this very object.
const SceneNode* FindNode(const SceneNodeMap& nodes, const SceneObject& o) {
    auto it = nodes.find(&o);
    if (it == nodes.end() || it->second.object.get() != &o) return nullptr;
    return &it->second;
}

// The document must have "objects", as a const lookup cannot add a missing key. Entry i is paired
// with root i until either list ends, so the roots have to be in document order.
SceneNodeMap MapSceneNodes(const Json& doc, const Scene& scene, AssetDatabase& assets) {
    SceneNodeMap out;
    const auto& objects = doc["objects"];
    const auto& roots = scene.roots();
    for (std::size_t i = 0; i < objects.size() && i < roots.size(); ++i)
        MapNode(objects[i], "/objects/" + std::to_string(i), *roots[i], assets, out);
    return out;
}

} // namespace pa::app
