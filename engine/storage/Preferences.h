#pragma once

#include "engine/storage/WarningCallback.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace pa {

/// A durable key-value store of 32-bit integers and strings kept in one SQLite file.
///
/// Every write is committed before the call returns. Several objects, threads or programs may
/// share one file: each holds its own connection, and increments are done inside one write
/// transaction so none is lost. A key holds one type at a time; reading it as the other type
/// yields the default. Failures of the file itself throw StorageError, and a lock held by another
/// connection for longer than the call waits throws StorageBusy; a moved-from object may only be
/// destroyed or assigned to.
class Preferences {
public:
    /// Opens the store at path, creating it and its parent folders when missing. A file that is
    /// not a readable store is moved aside to "<name>.corrupt-<UTC time>", onWarning is told
    /// both paths, and a fresh store starts. Throws StorageError when the path cannot be opened,
    /// and, leaving the file as it is, for another program's database or a newer store.
    static Preferences OpenFile(const std::filesystem::path& path, WarningCallback onWarning = {});

    /// Opens a private, empty store that lives in memory and vanishes with this object.
    static Preferences OpenInMemory(WarningCallback onWarning = {});

    /// Opens the in-memory store called name that every connection of this process opening the
    /// same name shares; it starts empty and vanishes when its last connection closes. Lets the
    /// worlds of one run share progress that is never written to disk. Throws StorageError.
    static Preferences OpenSharedInMemory(std::string_view name, WarningCallback onWarning = {});

    /// The per-user default location: $XDG_DATA_HOME/pocket-arcade/preferences.db, or
    /// $HOME/.local/share/pocket-arcade/preferences.db when XDG_DATA_HOME is unset, empty or
    /// relative. Throws StorageError when neither variable gives an absolute folder.
    static std::filesystem::path DefaultPath();

    Preferences(Preferences&& other) noexcept;
    Preferences& operator=(Preferences&& other) noexcept;
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    ~Preferences();

    /// The file behind this store; empty for an in-memory store.
    const std::filesystem::path& Path() const;

    /// Sends later warnings to onWarning instead of the callback given at opening.
    void SetOnWarning(WarningCallback onWarning);

    /// Sets how long reads and writes wait for another connection's lock before they throw
    /// StorageBusy (five seconds each after opening); a write wait of zero makes one try.
    void SetWaits(std::chrono::milliseconds read, std::chrono::milliseconds write);

    /// The integer stored under key, or defaultValue when the key is missing or holds a string.
    int GetInt(std::string_view key, int defaultValue) const;

    /// Stores value under key, replacing whatever the key held, and commits.
    void SetInt(std::string_view key, int value);

    /// The string stored under key, or defaultValue when the key is missing or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;

    /// Stores value under key, replacing whatever the key held, and commits.
    void SetString(std::string_view key, std::string_view value);

    /// Whether key holds a value of either type.
    bool HasKey(std::string_view key) const;

    /// Reads key (defaultValue when missing or not an integer), stores it plus delta and returns
    /// the stored value, all in one write transaction so a concurrent writer's value is seen and
    /// never overwritten. A sum beyond the 32-bit range is clamped to it, with a warning.
    int AddInt(std::string_view key, int delta, int defaultValue);

private:
    struct Impl;
    explicit Preferences(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

} // namespace pa
