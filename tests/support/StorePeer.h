#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pa::test {

/// Runs another program on the store file at path (a fresh process with SQLite of its own) that
/// reads the integer under key and closes the file; nothing when the key is missing or the
/// program fails (its error goes to stderr).
std::optional<int> PeerGet(const std::filesystem::path& path, const std::string& key);

/// The same program storing value under key; whether it succeeded.
bool PeerSet(const std::filesystem::path& path, const std::string& key, int value);

/// Whether this process holds a POSIX lock on the file at path, as /proc/locks lists them: a
/// process with a store open holds one on its file, which tells other programs it is in use.
bool HoldsLock(const std::filesystem::path& path);

} // namespace pa::test
