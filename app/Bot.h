#pragma once

#include <functional>
#include <memory>
#include <string>

namespace pa {
class World;
}

namespace pa::app {

/// A player made of code: before every frame it looks at the world and feeds input events (taps,
/// drags, keys) through the same path a person's input takes. Bots never change game state
/// directly.
class Bot {
public:
    virtual ~Bot() = default;
    /// Called before each frame is stepped.
    virtual void BeforeFrame(World& world) = 0;
};

using BotFactory = std::function<std::unique_ptr<Bot>()>;

/// Makes factory the bot of every build whose id starts with prefix ("brick" covers "brick-pixel").
void RegisterBot(const std::string& prefix, BotFactory factory);

/// A bot for build id, or nullptr when no game registered one.
std::unique_ptr<Bot> MakeBot(const std::string& id);

} // namespace pa::app
