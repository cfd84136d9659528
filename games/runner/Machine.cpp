/*
 * Turns trigger contacts into a single crossing per machine: the first one owned by a runner sets
 * a flag, plays the sound if there is one, and raises the event.
 */
#include "games/runner/Machine.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeBuilder.h"
#include "games/runner/Player.h"

namespace Loomrun {

void Machine::Describe(pa::TypeBuilder<Machine>& t) {
    t.Field("m_isEnterMachine", &Machine::m_isEnterMachine);
}

void Machine::OnTriggerEnter(const pa::Contact& contact) {
    if (!Player::Of(contact.otherObject) || m_isEnterMachine) return;
    // Set before the event is raised, so listeners already see this machine as entered.
    m_isEnterMachine = true;
    if (auto* source = object().GetComponent<pa::AudioSource>()) source->Play();
    OnCrossMachine.Raise(world(), this);
}

} // namespace Loomrun
