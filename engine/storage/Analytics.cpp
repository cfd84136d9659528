/*
 * Stamps each analytics call with the time, keeps it in memory and, if a path was given, appends
 * it to the file as a JSON line. Both public calls build an event and pass it to Record, which
 * opens the file through OpenFile when it is not open. A failed open or write ends in a warning,
 * and the next call tries again.
 */
#include "engine/storage/Analytics.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace pa {
namespace {

// The system's reason for the last failed file operation, when the stream left one in errno.
std::string ErrnoText() {
    return errno != 0 ? std::strerror(errno) : "unknown error";
}

} // namespace

Analytics::Analytics(WarningCallback onWarning) : m_onWarning(std::move(onWarning)) {}

Analytics::Analytics(std::filesystem::path file, WarningCallback onWarning)
    : m_filePath(std::move(file)), m_onWarning(std::move(onWarning)) {
    // Opening now reports a bad path at once; the result is ignored because Record retries.
    OpenFile();
}

void Analytics::GameStarted(std::optional<int> level) {
    AnalyticsEvent event;
    event.kind = AnalyticsEvent::Kind::GameStarted;
    event.level = level;
    Record(std::move(event));
}

void Analytics::GameFinished(bool success, float score, const nlohmann::json& extra) {
    AnalyticsEvent event;
    event.kind = AnalyticsEvent::Kind::GameFinished;
    event.success = success;
    event.score = score;
    event.extra = extra;
    Record(std::move(event));
}

void Analytics::Record(AnalyticsEvent event) {
    event.time = std::chrono::system_clock::now();
    // Stored before any file work, so a failed write cannot lose the event; from here on it is
    // read through m_events.back().
    m_events.push_back(std::move(event));
    if (m_filePath.empty() || !OpenFile()) return;
    // Strings that are not UTF-8 are written with replacement characters instead of throwing.
    const std::string line =
        m_events.back().ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Cleared first so that a warning does not quote the reason of some earlier, unrelated
    // failure.
    errno = 0;
    m_file << line << '\n';
    // Flushing pushes the line out now, so a full disk shows up in the check below and not at some
    // later call.
    m_file.flush();
    if (!m_file) {
        SendWarning(m_onWarning, "analytics: cannot write to '" + m_filePath.string() +
                                     "': " + ErrnoText() + "; the " + m_events.back().Name() +
                                     " call is kept in memory only");
        // Closed so that the next call opens the file afresh instead of failing on a bad stream.
        m_file.close();
        m_file.clear();
    }
}

bool Analytics::OpenFile() {
    if (m_file.is_open()) return true;
    if (m_filePath.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(m_filePath.parent_path(), error);
        // The error code is tested, not the return value, which is also false when the folder
        // already exists.
        if (error) {
            SendWarning(m_onWarning, "analytics: cannot create the folder '" +
                                         m_filePath.parent_path().string() + "' for '" +
                                         m_filePath.string() + "': " + error.message());
            return false;
        }
    }
    m_file.clear();
    errno = 0;
    // Append mode keeps the lines of earlier runs.
    m_file.open(m_filePath, std::ios::out | std::ios::app | std::ios::binary);
    if (!m_file.is_open()) {
        SendWarning(m_onWarning, "analytics: cannot open '" + m_filePath.string() +
                                     "' for appending: " + ErrnoText());
        m_file.clear();
        return false;
    }
    return true;
}

} // namespace pa
