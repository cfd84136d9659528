#pragma once

#include "engine/core/WorldService.h"
#include "engine/storage/Analytics.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/WriteBehind.h"

#include <filesystem>
#include <memory>

namespace pa {

/// The world's preference store. In memory until the program opens a file, so tests never touch
/// the player's progress. Writes never wait for another program's lock on the file: they are
/// queued behind it and saved once it is released (see WriteBehind). The worlds of one process
/// that open one file share one store (its connections, its queue), so a world opened beside
/// another sees the other's queued writes and no file is ever opened twice by the process.
class PreferenceStore : public WorldService {
public:
    explicit PreferenceStore(World& world);
    ~PreferenceStore() override;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// Switches to the store file at path, after saving what the previous store still queues;
    /// warnings go to the world's log and to alsoTell. Throws StorageError.
    void OpenFile(const std::filesystem::path& path, WarningCallback alsoTell = {});
    /// Switches to the in-memory store called name, shared with every world that opens the same
    /// name while it lives; throws StorageError.
    void OpenSharedInMemory(std::string_view name);
    /// The store's own connection, which does not see queued writes.
    Preferences& prefs() { return m_store->prefs(); }
    /// The store with its queue of writes waiting for the file's lock.
    WriteBehind& writes() { return *m_store; }

    /// The integer under key (queued writes included), or defaultValue.
    int GetInt(std::string_view key, int defaultValue) const {
        return m_store->GetInt(key, defaultValue);
    }
    /// Stores value under key, now or once the file's lock is free.
    void SetInt(std::string_view key, int value) { m_store->SetInt(key, value); }
    /// The string under key (queued writes included), or defaultValue.
    std::string GetString(std::string_view key, std::string_view defaultValue) const {
        return m_store->GetString(key, defaultValue);
    }
    /// Stores value under key, now or once the file's lock is free.
    void SetString(std::string_view key, std::string_view value) { m_store->SetString(key, value); }
    /// Adds delta to an integer in one step (reads the stored value, never a cached copy).
    int AddInt(std::string_view key, int delta, int defaultValue) {
        return m_store->AddInt(key, delta, defaultValue);
    }
    /// Warns with line once for topic while this store lives (shared with the other worlds).
    void WarnOnce(std::string_view topic, const std::string& line) {
        m_store->WarnOnce(topic, line);
    }

private:
    /// Makes store this world's, after the previous one saved what it still queues.
    void Use(std::shared_ptr<WriteBehind> store, WarningCallback tell);

    std::shared_ptr<WriteBehind> m_store;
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
