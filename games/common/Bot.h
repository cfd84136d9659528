#pragma once

#include <functional>
#include <memory>

namespace pa {
class World;
}

namespace pa::games {

/// A player made of code: before every frame it looks at the world and feeds input events (taps,
/// drags, keys) through the same path a person's input takes. Bots never change game state
/// directly.
class Bot {
public:
    virtual ~Bot() = default;
    /// Called before each frame is stepped.
    virtual void BeforeFrame(World& world) = 0;
};

/// Makes a fresh bot for one run.
using BotFactory = std::function<std::unique_ptr<Bot>()>;

} // namespace pa::games
