#pragma once

#include "engine/core/WorldService.h"

#include <optional>
#include <string>
#include <utility>

namespace pa::games {

/// What the scenes ask of the program itself: open another build, go back to the hub, quit. The
/// program's loop reads and clears the requests between frames.
class AppRequests : public WorldService {
public:
    /// The build of the game picker.
    static constexpr const char* kHubBuild = "hub";

    explicit AppRequests(World& world) : WorldService(world) {}

    /// Asks the program to open build id at its first scene.
    void OpenBuild(std::string id) { m_build = std::move(id); }
    /// Asks the program to go back to the hub.
    void Home() { OpenBuild(kHubBuild); }
    /// Asks the program to end.
    void Quit() { m_quit = true; }

    /// The build asked for since the last call, if any.
    std::optional<std::string> TakeBuild() { return std::exchange(m_build, std::nullopt); }
    /// True once quitting was asked for.
    bool quitRequested() const { return m_quit; }

private:
    std::optional<std::string> m_build;
    bool m_quit = false;
};

} // namespace pa::games
