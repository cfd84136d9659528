#pragma once

#include "app/CommandLine.h"
#include "engine/core/World.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace pa::app {

/// One world set up the way the command line asks: assets folder, preferences, log, seed, the
/// chosen build and its first scene.
class Session {
public:
    /// Builds the session; on a bad game or scene returns nothing with a one-line error and the
    /// exit code to use (2 for a usage error, 1 for a broken file).
    static std::unique_ptr<Session> Open(const Options& options, std::string& error, int& exitCode);

    World& world() { return *m_world; }

    /// Opens build id at the scene given by name or index ("" = index 0); throws LoadError, or
    /// std::invalid_argument for an unknown build or scene.
    void OpenBuild(const std::string& id, const std::string& scene);

private:
    explicit Session(std::unique_ptr<World> world) : m_world(std::move(world)) {}
    std::unique_ptr<World> m_world;
};

/// The log of a windowed run without --log: arcade.log beside the preference store in use (the
/// --prefs file, or the default store when there is none or it is ":memory:").
std::filesystem::path DefaultLogPath(const std::string& prefs);

/// Waits up to wait for the progress writes still queued behind another program's lock on the
/// store; when some remain, says so in one line on stderr and returns false.
bool SaveProgress(World& w, std::chrono::milliseconds wait);

/// Runs a build headless for the asked seconds at 1/60 s a frame; returns the exit code.
int RunHeadless(const Options& options);

/// Loads every build, scene, template and data asset and prints each error; returns the exit code.
int Validate(const Options& options);

} // namespace pa::app
