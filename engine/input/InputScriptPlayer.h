#pragma once

#include "engine/core/WorldService.h"
#include "engine/input/InputScript.h"

#include <cstddef>

namespace pa {

/// Feeds an input script to the world's Input, each event in the frame it is due (phase 1, just
/// before Input applies its queue). The program's `--input FILE` uses it.
class InputScriptPlayer : public WorldService {
public:
    /// Runs before Input in phase 1.
    static constexpr int kOrder = -200;

    /// A player with nothing to play.
    explicit InputScriptPlayer(World& world);

    /// Starts playing script from its first entry (replacing any script being played).
    void Play(InputScript script);
    /// True when every entry has been fed (or nothing is playing).
    bool finished() const { return m_next >= m_script.entries().size(); }

    /// Feeds the entries that are due this frame.
    void OnInputPhase() override;

private:
    InputScript m_script;
    std::size_t m_next = 0;
};

} // namespace pa
