#pragma once

#include "engine/storage/PendingWrite.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/WarningCallback.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace pa {

/// A preference store that the frame writes without waiting for another program's lock.
///
/// A write is committed at once when the file's write lock is free within kTryWait; otherwise it
/// joins a queue that a thread of its own commits in order, each write in one transaction, as
/// soon as the lock is free, so an increment is added to whatever the file then holds. Reads
/// through this object see queued writes at once. A write the file refuses (a full disk, an I/O
/// error) never throws either: it stays queued and is retried, and Failure() says why, so a game
/// plays on while its progress cannot be saved. One thread at a time calls this object.
class WriteBehind {
public:
    /// Opens another connection to the same store for the writer thread, with warnings to the
    /// callback it is given.
    using Opener = std::function<Preferences(WarningCallback)>;

    /// How long a write from the frame waits for the lock before it is queued.
    static constexpr std::chrono::milliseconds kTryWait{2};
    /// How long closing waits for queued writes when nobody flushed them first.
    static constexpr std::chrono::milliseconds kCloseWait{5000};

    /// Writes through store; warnings go to onWarning on the calling thread. Without an opener
    /// nothing is queued and writes wait for the lock as store does (a private in-memory store).
    WriteBehind(Preferences store, Opener opener, WarningCallback onWarning = {});
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;
    /// Waits up to kCloseWait for queued writes (unless a Flush already reported them) and says
    /// on stderr how many could not be saved.
    ~WriteBehind();

    /// The integer under key, queued writes included, or defaultValue.
    int GetInt(std::string_view key, int defaultValue) const;
    /// Stores value under key, now or once the lock is free.
    void SetInt(std::string_view key, int value);
    /// The string under key, queued writes included, or defaultValue.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    /// Stores value under key, now or once the lock is free.
    void SetString(std::string_view key, std::string_view value);
    /// Whether key holds a value, queued writes included.
    bool HasKey(std::string_view key) const;
    /// Adds delta to the integer under key in one transaction, now or once the lock is free;
    /// returns the value the key holds as far as this store knows.
    int AddInt(std::string_view key, int delta, int defaultValue);

    /// Waits until every queued write is in the file or wait has passed; returns how many are
    /// not. Closing after a Flush that left writes waits no more: the caller has been told.
    std::size_t Flush(std::chrono::milliseconds wait);
    /// How many writes are queued and not yet in the file.
    std::size_t Pending() const;
    /// Why queued writes have not reached the file: the writer thread's last error, or that
    /// another connection holds the lock.
    std::string WhyPending() const;

    /// Why writes cannot be saved just now (the file refused the last try: a full disk, an I/O
    /// error); empty while they can, including while another program merely holds the lock.
    std::string Failure() const;

    /// Sends this store's warnings to onWarning, on behalf of owner, until owner withdraws; the
    /// owner that came last is told, and standard error when none is left. Lets the worlds of one
    /// process share one store while each has a log of its own.
    void AddListener(const void* owner, WarningCallback onWarning);
    /// Withdraws owner's listener.
    void RemoveListener(const void* owner);
    /// Sends line once in the life of this store for each topic; later lines of the topic are
    /// dropped.
    void WarnOnce(std::string_view topic, const std::string& line);

    /// The frame's own connection; it does not see queued writes.
    Preferences& prefs() { return m_store; }
    /// The file behind the store; empty in memory.
    const std::filesystem::path& Path() const { return m_store.Path(); }

private:
    std::optional<StoredValue> Queued(std::string_view key) const;
    StoredValue Submit(PendingWrite write);
    void DeliverWarnings();
    void Warn(const std::string& line) const;
    void Enqueue(PendingWrite write);
    void RunWriter();
    void StopWriter();

    Preferences m_store;
    Opener m_opener;
    // The owners' listeners, latest last; touched by the calling thread only.
    std::vector<std::pair<const void*, WarningCallback>> m_listeners;
    std::vector<std::string> m_warnedTopics;

    // Held while the writer thread commits a write and removes it from the queue, so a read never
    // sees that write both in the file and in the queue.
    mutable std::mutex m_applyMutex;
    mutable std::mutex m_queueMutex; // guards everything below; taken after m_applyMutex
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::deque<PendingWrite> m_queue;
    mutable std::vector<std::string> m_warnings;
    std::string m_writerError;
    bool m_stopping = false;
    bool m_told = false;
    std::thread m_writer;
};

} // namespace pa
