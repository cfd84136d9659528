#pragma once

#include "engine/core/Contact.h"
#include "engine/core/Handles.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pa {

class SceneObject;
class Transform;
class World;
struct TypeInfo;

/// Base of every behaviour attached to a scene object. The world calls the hooks in the frame order
/// while the component is enabled and its object is active in the hierarchy.
class Component : public Object {
public:
    /// Where a component is in its life; the world moves it on, running the hooks in between.
    enum class Stage : std::uint8_t {
        Created,  ///< no hook has run
        Awake,    ///< Awake ran; not enabled, never started
        Enabled,  ///< OnEnable ran; Start is due
        Started,  ///< Start ran and the component is enabled: it gets the frame hooks
        Disabled, ///< OnDisable ran after Start; Start never runs again
        Destroyed ///< OnDestroy ran
    };

    Component() = default;
    ~Component() override = default;

    /// Called once the component is on its object, before any other hook, also on an object a
    /// loader made (which gets no other hook until it is awakened): engine systems that keep
    /// proxies of components take them in here.
    virtual void OnAttached() {}
    /// Called once, when the object is first active after the component was created.
    virtual void Awake() {}
    /// Called each time the component becomes enabled and active.
    virtual void OnEnable() {}
    /// Called once, before the first Update.
    virtual void Start() {}
    /// Called every frame.
    virtual void Update() {}
    /// Called every physics step.
    virtual void FixedUpdate() {}
    /// Called every frame after Update, routines and tweens.
    virtual void LateUpdate() {}
    /// Called each time the component stops being enabled and active.
    virtual void OnDisable() {}
    /// Called once, when the component or its object is destroyed.
    virtual void OnDestroy() {}
    /// Called after described fields changed from outside the class: once a loader has read all
    /// of a file's fields, after a clone has copied them and after an inspector edit. Fields
    /// bound to setters have been through them already; this derives what depends on plain
    /// members. It may run more than once for the same values, so it must only derive state,
    /// never restart play.
    virtual void OnFieldsChanged() {}
    /// Called on a fresh clone once its fields are copied, before any hook: copies the run-time
    /// state no field describes, so that the clone looks and acts as its source does.
    virtual void CopyRunTimeState(const Component& /*source*/) {}

    virtual void OnTriggerEnter(const Contact&) {}
    virtual void OnTriggerStay(const Contact&) {}
    virtual void OnTriggerExit(const Contact&) {}
    virtual void OnCollisionEnter(const Contact&) {}
    virtual void OnCollisionExit(const Contact&) {}

    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual void OnPointerDrag() {}

    /// Whether the component takes part in the hooks (when its object is active).
    bool enabled() const { return m_enabled; }
    /// Enables or disables the component, calling OnEnable / OnDisable as the state changes.
    void SetEnabled(bool enabled);
    /// True when enabled and the object is active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// Where the component is in its life.
    Stage stage() const { return m_stage; }

    /// The object the component is attached to.
    SceneObject& object() const { return *m_object; }
    /// The object's transform.
    Transform& transform() const;
    /// The world the component lives in.
    World& world() const;
    /// The registered description of the component's class (nullptr if unregistered).
    const TypeInfo* type() const { return m_type; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    /// Runs a routine up to its first wait and keeps it going on this component.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this component.
    void StopRoutine(RoutineHandle& handle);
    /// Stops every routine of this component.
    void StopAllRoutines();

    /// Calls the registered method name after delay seconds of game time.
    void Invoke(std::string_view method, float delay);
    /// Calls the registered method name after delay seconds, then every rate seconds.
    void InvokeRepeating(std::string_view method, float delay, float rate);
    /// Cancels pending calls of method (all of this component's when empty).
    void CancelInvoke(std::string_view method = {});
    /// True while a call of method (any when empty) is pending.
    bool IsInvoking(std::string_view method = {}) const;

private:
    friend class World;
    friend class SceneObject;
    friend class ComponentIndex;
    SceneObject* m_object = nullptr;
    const TypeInfo* m_type = nullptr;
    bool m_enabled = true;
    Stage m_stage = Stage::Created;
    std::size_t m_worldIndex = 0; // position in the world's component list
    std::size_t m_indexSlot = 0;  // position in its class's list of the world's ComponentIndex
};

/// A live reference to component c.
template <class T> Ref<T> MakeRef(T& c) {
    return Ref<T>(&c);
}

} // namespace pa

#include "engine/core/SceneObject.h"

namespace pa {
template <class T> T* Component::GetComponent() const {
    return m_object->GetComponent<T>();
}
template <class T> T* Component::GetComponentInParent() const {
    return m_object->GetComponentInParent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_object->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_object->GetComponentsInChildren<T>(includeInactive);
}
} // namespace pa
