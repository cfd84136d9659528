/*
 * Turns the runner's first trigger contact into one finish event; contacts by other objects leave
 * it waiting.
 */
#include "games/runner/FinishLine.h"

#include "engine/core/TypeBuilder.h"
#include "games/runner/Player.h"

namespace Loomrun {

void FinishLine::Describe(pa::TypeBuilder<FinishLine>& t) {
    t.Field("m_isPlayerReached", &FinishLine::m_isPlayerReached);
}

void FinishLine::OnTriggerEnter(const pa::Contact& contact) {
    if (!Player::Of(contact.otherObject) || m_isPlayerReached) return;
    // Set before raising, so a contact arriving while the handlers run cannot raise the event
    // again.
    m_isPlayerReached = true;
    OnPlayerEnterFinish.Raise(world());
}

} // namespace Loomrun
