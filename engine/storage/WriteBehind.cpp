#include "engine/storage/WriteBehind.h"

#include "engine/storage/StorageError.h"

#include <algorithm>
#include <iostream>
#include <optional>

namespace pa {

namespace {
// How long the writer thread rests between tries at a locked file. Each try itself never waits,
// so a read of a queued key is held up by one commit at most.
constexpr std::chrono::milliseconds kRetry{5};
// How long it rests after the file refused a write (a full disk): such a state lasts a while.
constexpr std::chrono::milliseconds kFailedRetry{250};

std::string Describe(const std::filesystem::path& path) {
    if (path.empty()) return "preferences (in memory)";
    std::string out = "preferences '";
    out += path.string();
    out += '\'';
    return out;
}
} // namespace

WriteBehind::WriteBehind(Preferences store, Opener opener, WarningCallback onWarning)
    : m_store(std::move(store)), m_opener(std::move(opener)) {
    m_listeners.emplace_back(nullptr, std::move(onWarning));
    // The connection's own warnings (a clamped sum) follow the listener of the moment.
    m_store.SetOnWarning([this](const std::string& line) { Warn(line); });
    if (m_opener) {
        const auto keep = std::chrono::duration_cast<std::chrono::milliseconds>(kCloseWait);
        m_store.SetWaits(keep, kTryWait);
    }
}

WriteBehind::~WriteBehind() {
    // No thread means nothing was ever queued, so there is nothing to wait for or report.
    if (!m_writer.joinable()) return;
    std::size_t left = 0;
    bool told = false;
    {
        std::unique_lock lock(m_queueMutex);
        // m_told ends this wait at once: if Flush returned 3, those writes get no second wait and
        // no second message.
        m_drained.wait_for(lock, kCloseWait, [this] { return m_told || m_queue.empty(); });
        left = m_queue.size();
        told = m_told;
    }
    if (left > 0 && !told) {
        std::cerr << Describe(Path()) << ": " << left << (left == 1 ? " write was" : " writes were")
                  << " not saved: " << WhyPending() << '\n';
    }
    StopWriter();
    for (const std::string& line : m_warnings)
        SendWarning({}, line); // the owner's log may be gone by now
}

std::optional<StoredValue> WriteBehind::Queued(std::string_view key) const {
    {
        // Only the calling thread queues, so a key found untouched here stays untouched.
        std::lock_guard queue(m_queueMutex);
        bool touched = false;
        for (const PendingWrite& write : m_queue)
            touched = touched || write.key == key;
        if (!touched) return std::nullopt;
    }
    // Holding m_applyMutex keeps the writer from committing between the look at the queue and the
    // read of the file, which could otherwise count a queued increment twice.
    std::lock_guard apply(m_applyMutex);
    std::lock_guard queue(m_queueMutex);
    return Resolve(m_queue, key, [&](int fallback) { return m_store.GetInt(key, fallback); });
}

int WriteBehind::GetInt(std::string_view key, int defaultValue) const {
    if (auto value = Queued(key)) {
        // A queued string gives defaultValue without asking the file, whose older integer that
        // string is going to replace.
        const int* number = std::get_if<int>(&*value);
        return number != nullptr ? *number : defaultValue;
    }
    return m_store.GetInt(key, defaultValue);
}

void WriteBehind::SetInt(std::string_view key, int value) {
    Submit({PendingWrite::Kind::SetInt, std::string(key), value, 0, {}});
}

std::string WriteBehind::GetString(std::string_view key, std::string_view defaultValue) const {
    if (auto value = Queued(key)) {
        const std::string* text = std::get_if<std::string>(&*value);
        return text != nullptr ? *text : std::string(defaultValue);
    }
    return m_store.GetString(key, defaultValue);
}

void WriteBehind::SetString(std::string_view key, std::string_view value) {
    Submit({PendingWrite::Kind::SetString, std::string(key), 0, 0, std::string(value)});
}

bool WriteBehind::HasKey(std::string_view key) const {
    return Queued(key).has_value() || m_store.HasKey(key);
}

int WriteBehind::AddInt(std::string_view key, int delta, int defaultValue) {
    return std::get<int>(
        Submit({PendingWrite::Kind::AddInt, std::string(key), delta, defaultValue, {}}));
}

StoredValue WriteBehind::Submit(PendingWrite write) {
    DeliverWarnings();
    bool behind = false;
    {
        std::lock_guard queue(m_queueMutex);
        behind = !m_queue.empty();
    }
    // Once a write waits, every later one waits behind it, so the file sees them in order.
    if (!behind || !m_opener) {
        try {
            return Apply(write, m_store);
        } catch (const StorageBusy&) {
            if (!m_opener) throw;
        } catch (const StorageError& e) {
            // The file refused the write: it is kept (reads see it) and retried, and the
            // program can tell the player that progress is not being saved.
            std::lock_guard queue(m_queueMutex);
            m_writerError = e.what();
        }
    }
    const std::string key = write.key;
    const PendingWrite::Kind kind = write.kind;
    const int fallback = write.fallback;
    Enqueue(std::move(write));
    if (auto value = Queued(key)) return *value;
    // The writer thread committed the write in the meantime: the file holds it now.
    std::lock_guard apply(m_applyMutex);
    if (kind == PendingWrite::Kind::SetString) return m_store.GetString(key, {});
    return m_store.GetInt(key, fallback);
}

void WriteBehind::Enqueue(PendingWrite write) {
    {
        std::lock_guard queue(m_queueMutex);
        m_queue.push_back(std::move(write));
        m_told = false;
        if (m_opener && !m_writer.joinable()) m_writer = std::thread(&WriteBehind::RunWriter, this);
    }
    m_wake.notify_one();
}

std::string WriteBehind::Failure() const {
    std::lock_guard queue(m_queueMutex);
    return m_writerError;
}

void WriteBehind::AddListener(const void* owner, WarningCallback onWarning) {
    RemoveListener(owner);
    m_listeners.emplace_back(owner, std::move(onWarning));
}

void WriteBehind::RemoveListener(const void* owner) {
    std::erase_if(m_listeners, [owner](const auto& listener) { return listener.first == owner; });
}

void WriteBehind::WarnOnce(std::string_view topic, const std::string& line) {
    if (std::find(m_warnedTopics.begin(), m_warnedTopics.end(), topic) != m_warnedTopics.end())
        return;
    m_warnedTopics.emplace_back(topic);
    Warn(line);
}

void WriteBehind::Warn(const std::string& line) const {
    SendWarning(m_listeners.empty() ? WarningCallback{} : m_listeners.back().second, line);
}

std::size_t WriteBehind::Flush(std::chrono::milliseconds wait) {
    std::size_t left = 0;
    {
        std::unique_lock lock(m_queueMutex);
        m_drained.wait_for(lock, wait, [this] { return m_queue.empty(); });
        left = m_queue.size();
        // Set under the same lock as the count, so it describes exactly the writes that were left.
        m_told = left > 0;
    }
    DeliverWarnings();
    return left;
}

std::size_t WriteBehind::Pending() const {
    std::lock_guard queue(m_queueMutex);
    return m_queue.size();
}

std::string WriteBehind::WhyPending() const {
    std::lock_guard queue(m_queueMutex);
    if (!m_writerError.empty()) return m_writerError;
    return "another connection holds the store's lock";
}

void WriteBehind::DeliverWarnings() {
    std::vector<std::string> lines;
    {
        std::lock_guard queue(m_queueMutex);
        lines.swap(m_warnings);
    }
    for (const std::string& line : lines)
        Warn(line);
}

void WriteBehind::RunWriter() {
    std::optional<Preferences> writer;
    const WarningCallback collect = [this](const std::string& line) {
        std::lock_guard queue(m_queueMutex);
        m_warnings.push_back(line);
    };
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) return;
        lock.unlock();
        bool committed = false;
        std::string error;
        try {
            if (!writer) {
                writer.emplace(m_opener(collect));
                writer->SetWaits(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
            }
            std::lock_guard apply(m_applyMutex);
            PendingWrite next;
            {
                std::lock_guard queue(m_queueMutex);
                next = m_queue.front();
            }
            Apply(next, *writer);
            std::lock_guard queue(m_queueMutex);
            m_queue.pop_front();
            committed = true;
        } catch (const StorageBusy&) {
            // The lock is still held elsewhere: try again shortly.
        } catch (const StorageError& e) {
            error = e.what();
        }
        lock.lock();
        // A refusal is the program's to tell (Failure), once; a commit ends it.
        if (committed || !error.empty()) m_writerError = error;
        if (m_queue.empty()) m_drained.notify_all();
        if (!committed) {
            m_wake.wait_for(lock, error.empty() ? kRetry : kFailedRetry,
                            [this] { return m_stopping; });
        }
    }
}

void WriteBehind::StopWriter() {
    {
        std::lock_guard queue(m_queueMutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // The thread finishes the try it is in, then sees m_stopping before it looks at the queue, so
    // remaining writes are dropped.
    m_writer.join();
}

} // namespace pa
