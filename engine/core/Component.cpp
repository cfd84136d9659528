/*
 * Passes a component's requests on to its object, its world and that world's scheduler, keeping
 * just the enabled flag here. Calls reach them through m_object, so the component must already be
 * attached.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace pa {

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // The flag is stored before this return, so a component on an unborn or inactive object
    // remembers the change without a stage transition or its hooks.
    if (m_object->unborn() || !m_object->activeInHierarchy()) return;
    world().Transition(*this, enabled ? Stage::Enabled : Stage::Disabled);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_object->activeInHierarchy();
}

Transform& Component::transform() const {
    return m_object->transform();
}

World& Component::world() const {
    return m_object->world();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return world().scheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    world().scheduler().Stop(handle);
}

void Component::StopAllRoutines() {
    world().scheduler().StopAll(*this);
}

void Component::Invoke(std::string_view method, float delay) {
    // The zero rate asks for a single call; InvokeRepeating uses the same scheduler entry with its
    // own rate.
    world().scheduler().Invoke(*this, method, delay, 0.0f);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    world().scheduler().Invoke(*this, method, delay, rate);
}

void Component::CancelInvoke(std::string_view method) {
    world().scheduler().CancelInvoke(*this, method);
}

bool Component::IsInvoking(std::string_view method) const {
    return const_cast<World&>(world()).scheduler().IsInvoking(*this, method);
}

} // namespace pa
