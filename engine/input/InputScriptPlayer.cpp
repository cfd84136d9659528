/*
 * Plays a script back through one cursor, m_next: entries before it have been fed, the rest are
 * still waiting. Play rewinds the cursor, and each input phase moves it past the entries that have
 * come due.
 */
#include "engine/input/InputScriptPlayer.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace pa {

InputScriptPlayer::InputScriptPlayer(World& world) : WorldService(world, kOrder) {
    world.Service<Input>();
}

void InputScriptPlayer::Play(InputScript script) {
    m_script = std::move(script);
    m_next = 0;
}

void InputScriptPlayer::OnInputPhase() {
    const auto& entries = m_script.entries();
    if (m_next >= entries.size()) return;
    Input& input = world().Service<Input>();
    const Time& time = world().time();
    // Several entries may fall due in one frame. The loop stops at the first that is not due, so
    // events keep script order and a later entry never overtakes an earlier one.
    while (m_next < entries.size()) {
        const InputScript::When& when = entries[m_next].when;
        const bool due = when.unit == InputScript::When::Unit::Frame
                             ? when.frame <= time.frameCount
                             : when.seconds <= time.runTimeExact + 1e-9; // on through pauses
        if (!due) break;
        input.Feed(entries[m_next].event);
        ++m_next;
    }
}

} // namespace pa
