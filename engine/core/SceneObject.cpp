/*
 * Keeps an object's sibling order, active flag and components, and leaves lifecycle effects to the
 * World. Order lives in the parent's child list, or in the scene's root list without a parent, so
 * both sibling index methods search that one list. Both AddComponent forms end in Attach, which
 * takes ownership before the World hears of the component.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

namespace pa {

SceneObject::SceneObject(Key, World& world, Scene& scene, std::string name)
    : m_world(&world), m_scene(&scene), m_name(std::move(name)), m_transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    m_layer = std::clamp(layer, 0, 31);
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // A root has no ancestor to switch it off, so it passes true.
    m_world->RefreshActive(*this, m_parent ? m_parent->m_activeInHierarchy : true);
}

SceneObject* SceneObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<std::size_t>(index)];
}

int SceneObject::siblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, so index is the final position: in A, B, C, moving A to 9 clamps to
    // 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (SceneObject* c : m_children) {
        if (c->m_name == name) return c;
    }
    return nullptr;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->m_parent) {
        if (o == &ancestor) return true;
    }
    return false;
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    if (!type.createComponent)
        throw std::logic_error("class " + type.name + " cannot be created by name");
    return Attach(type.createComponent(), &type);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type) {
    // The reference outlives the move below, since only the owning pointer changes hands.
    Component& c = *component;
    c.m_object = this;
    c.m_type = type;
    m_components.push_back(std::move(component));
    m_world->Register(c);
    c.OnAttached();
    // On an unborn object, enabling waits for World::Awaken.
    if (m_stage != Stage::Unborn) m_world->Transition(c, Component::Stage::Enabled);
    return c;
}

} // namespace pa
