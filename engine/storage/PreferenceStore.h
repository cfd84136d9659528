#pragma once

#include "engine/core/WorldService.h"
#include "engine/storage/Analytics.h"
#include "engine/storage/Preferences.h"

#include <filesystem>
#include <memory>

namespace pa {

/// The world's preference store. In memory until the program opens a file, so tests never touch
/// the player's progress.
class PreferenceStore : public WorldService {
public:
    explicit PreferenceStore(World& world);

    /// Switches to the store file at path (warnings go to the world's log); throws StorageError.
    void OpenFile(const std::filesystem::path& path);
    /// Switches to the in-memory store called name, shared with every world that opens the same
    /// name while it lives; throws StorageError.
    void OpenSharedInMemory(std::string_view name);
    /// The store itself.
    Preferences& prefs() { return *m_prefs; }

    int GetInt(std::string_view key, int defaultValue) const {
        return m_prefs->GetInt(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) { m_prefs->SetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const {
        return m_prefs->GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) { m_prefs->SetString(key, value); }
    /// Adds delta to an integer in one step (reads the stored value, never a cached copy).
    int AddInt(std::string_view key, int delta, int defaultValue) {
        return m_prefs->AddInt(key, delta, defaultValue);
    }

private:
    std::unique_ptr<Preferences> m_prefs;
};

/// The world's analytics sink: in memory, plus a JSON-lines file once the program names one.
class AnalyticsService : public WorldService {
public:
    explicit AnalyticsService(World& world);
    /// Also appends every call to file.
    void OpenFile(const std::filesystem::path& file);
    /// The sink the games call.
    Analytics& analytics() { return *m_analytics; }

private:
    std::unique_ptr<Analytics> m_analytics;
};

} // namespace pa
