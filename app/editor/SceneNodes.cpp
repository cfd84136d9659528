#include "app/editor/SceneNodes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace pa::app {

namespace {

void MapNode(const nlohmann::ordered_json& node, const std::string& pointer, const SceneObject& o,
             SceneNodeMap& out);

// An object inside the template instance at pointer (node): its template's children, then the
// children the instance's override for it gives, which are the scene's own.
void MapInner(const nlohmann::ordered_json& node, const SceneObject& o, const std::string& pointer,
              const std::string& inner, SceneNodeMap& out) {
    SceneNode n{pointer, inner};
    n.object = Ref<SceneObject>(const_cast<SceneObject*>(&o));
    const int entry = OverrideWithChildren(node, inner);
    const auto& own = entry < 0 ? nlohmann::ordered_json::array()
                                : node["overrides"][static_cast<std::size_t>(entry)]["children"];
    n.templateChildren = o.children().size() - std::min(own.size(), o.children().size());
    out[&o] = n;
    for (std::size_t i = 0; i < n.templateChildren; ++i) {
        const SceneObject& child = *o.children()[i];
        MapInner(node, child, pointer, inner + "/" + child.name(), out);
    }
    for (std::size_t j = 0; j + n.templateChildren < o.children().size(); ++j)
        MapNode(own[j],
                pointer + "/overrides/" + std::to_string(entry) + "/children/" + std::to_string(j),
                *o.children()[n.templateChildren + j], out);
}

void MapNode(const nlohmann::ordered_json& node, const std::string& pointer, const SceneObject& o,
             SceneNodeMap& out) {
    SceneNode n{pointer, ""};
    n.object = Ref<SceneObject>(const_cast<SceneObject*>(&o));
    const std::size_t ownChildren =
        node.contains("children") ? node["children"].size() : std::size_t{0};
    const std::size_t ownComponents =
        node.contains("components") ? node["components"].size() : std::size_t{0};
    if (node.contains("template")) {
        n.instance = true;
        n.templateChildren = o.children().size() - ownChildren;
        n.templateComponents = o.components().size() - ownComponents;
        for (std::size_t i = 0; i < n.templateChildren; ++i) {
            const SceneObject& child = *o.children()[i];
            MapInner(node, child, pointer, child.name(), out);
        }
    }
    out[&o] = n;
    for (std::size_t j = 0; j < ownChildren; ++j)
        MapNode(node["children"][j], pointer + "/children/" + std::to_string(j),
                *o.children()[n.templateChildren + j], out);
}

} // namespace

int OverrideWithChildren(const nlohmann::ordered_json& instance, const std::string& inner) {
    if (!instance.contains("overrides") || !instance["overrides"].is_array()) return -1;
    const auto& list = instance["overrides"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].is_object() && list[i].value("path", "") == inner &&
            list[i].contains("children") && list[i]["children"].is_array())
            return static_cast<int>(i);
    }
    return -1;
}

const SceneNode* FindNode(const SceneNodeMap& nodes, const SceneObject& o) {
    auto it = nodes.find(&o);
    if (it == nodes.end() || it->second.object.get() != &o) return nullptr;
    return &it->second;
}

SceneNodeMap MapSceneNodes(const nlohmann::ordered_json& doc, const Scene& scene) {
    SceneNodeMap out;
    const auto& objects = doc["objects"];
    const auto& roots = scene.roots();
    for (std::size_t i = 0; i < objects.size() && i < roots.size(); ++i)
        MapNode(objects[i], "/objects/" + std::to_string(i), *roots[i], out);
    return out;
}

} // namespace pa::app
