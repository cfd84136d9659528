#pragma once

#include "engine/core/Handles.h"
#include "engine/core/Ref.h"
#include "engine/core/SlotMap.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pa {

class Component;
class Scene;
class World;
struct TypeInfo;

/// A node of the scene graph: name, layer, active flag, parent and ordered children, its transform
/// and its components. Created and destroyed through the World.
class SceneObject : public Object {
public:
    /// Where an object is in its life.
    enum class Stage : std::uint8_t {
        Unborn, ///< made by a loader: its components get no hooks until World::Awaken
        Live,   ///< its components follow their flags and its activity
        Dying   ///< being destroyed: no component of it starts again
    };

    /// Only the world makes objects: the key that opens the constructor.
    class Key {
        friend class World;
        Key() = default;
    };
    SceneObject(Key, World& world, Scene& scene, std::string name);
    ~SceneObject() override;

    /// The object's name.
    const std::string& name() const { return m_name; }
    /// Renames the object.
    void SetName(std::string name) { m_name = std::move(name); }
    /// The template file this object is an instance of ("" when none): tools write it back as one.
    const std::string& templatePath() const { return m_templatePath; }
    /// Records the template this object was cloned from (loaders and Instantiate).
    void SetTemplatePath(std::string path) { m_templatePath = std::move(path); }
    /// Physics and picking layer, 0 to 31.
    int layer() const { return m_layer; }
    /// Sets the layer (clamped to 0..31).
    void SetLayer(int layer);

    /// The object's own active flag.
    bool activeSelf() const { return m_activeSelf; }
    /// True when this object and all its ancestors are active.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Activates or deactivates the object, calling OnEnable / OnDisable below it as needed.
    void SetActive(bool active);

    /// The parent, or nullptr for a root.
    SceneObject* parent() const { return m_parent; }
    /// Number of direct children.
    int childCount() const { return static_cast<int>(m_children.size()); }
    /// The child at index (nullptr when out of range).
    SceneObject* child(int index) const;
    /// The direct children in order.
    const std::vector<SceneObject*>& children() const { return m_children; }
    /// Position among the parent's children (or among the scene's roots).
    int siblingIndex() const;
    /// Moves the object to index among its siblings.
    void SetSiblingIndex(int index);
    /// The first direct child with the given name, or nullptr.
    SceneObject* FindChild(std::string_view name) const;
    /// True when ancestor is this object or one of its parents.
    bool IsChildOf(const SceneObject& ancestor) const;

    /// The object's placement.
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    /// The scene the object belongs to.
    Scene& scene() const { return *m_scene; }
    /// The world the object lives in.
    World& world() const { return *m_world; }

    /// Adds a component of class T (registered or not) and runs its Awake / OnEnable when active.
    template <class T> T& AddComponent();
    /// Adds a component built from a registered description.
    Component& AddComponent(const TypeInfo& type);
    /// The first component of class T (or derived), or nullptr.
    template <class T> T* GetComponent() const;
    /// Every component of class T (or derived).
    template <class T> std::vector<T*> GetComponents() const;
    /// The first component of T on this object or its ancestors.
    template <class T> T* GetComponentInParent() const;
    /// The first component of T on this object or its descendants, depth-first in child order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every component of T on this object and its descendants, depth-first in child order.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// All components in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// Where the object is in its life.
    Stage stage() const { return m_stage; }
    /// True until World::Awaken ran for an object created by a loader.
    bool unborn() const { return m_stage == Stage::Unborn; }
    /// True once its destruction began (it is freed at the latest at the end of the frame).
    bool dying() const { return m_stage == Stage::Dying; }

    /// A reference that reads as none once the object is destroyed.
    Ref<SceneObject> ref() { return Ref<SceneObject>(this); }

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    friend class MoveLog;

    template <class T, class F> bool VisitDepthFirst(bool includeInactive, F&& f) const;
    Component& Attach(std::unique_ptr<Component> component, const TypeInfo* type);

    World* m_world;
    Scene* m_scene;
    std::string m_name;
    std::string m_templatePath;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    Stage m_stage = Stage::Live;
    SlotMap<std::unique_ptr<SceneObject>>::Id m_storage; // its place in the world's storage
    bool m_moveNoted = false;                            // waiting in the world's MoveLog
    SceneObject* m_parent = nullptr;
    std::vector<SceneObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Transform m_transform;
};

} // namespace pa

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace pa {

template <class T> T& SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component class");
    return static_cast<T&>(Attach(std::make_unique<T>(), &TypeRegistry::Global().Of<T>()));
}

template <class T> T* SceneObject::GetComponent() const {
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T> T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->m_parent) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T, class F> bool SceneObject::VisitDepthFirst(bool includeInactive, F&& f) const {
    if (!includeInactive && !m_activeInHierarchy) return true;
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            if (!f(t)) return false;
        }
    }
    for (const SceneObject* ch : m_children) {
        if (!ch->VisitDepthFirst<T>(includeInactive, f)) return false;
    }
    return true;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitDepthFirst<T>(includeInactive, [&](T* t) {
        found = t;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitDepthFirst<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return true;
    });
    return out;
}

} // namespace pa
