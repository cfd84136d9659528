#pragma once

#include "engine/storage/AnalyticsEvent.h"
#include "engine/storage/WarningCallback.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace pa {

/// The local sink of the games' analytics calls. Every call is kept in memory and, when a
/// file was given, appended to it as one JSON line; nothing is sent anywhere. A file that cannot
/// be written is reported to the warning callback and never raises into game code.
class Analytics {
public:
    /// Keeps the calls in memory only.
    explicit Analytics(WarningCallback onWarning = {});

    /// Also appends each call to file, creating its parent folders; existing lines are kept.
    explicit Analytics(std::filesystem::path file, WarningCallback onWarning = {});

    Analytics(Analytics&&) noexcept = default;
    Analytics& operator=(Analytics&&) noexcept = default;
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;
    ~Analytics() = default;

    /// Records that a game started, on level when the game knows it.
    void GameStarted(std::optional<int> level);

    /// Records that a game ended, won or lost, with its score and any extra fields.
    void GameFinished(bool success, float score, const nlohmann::json& extra = {});

    /// Every call recorded so far, oldest first.
    const std::vector<AnalyticsEvent>& Events() const { return m_events; }

    /// The file the calls are appended to; empty when they are kept in memory only.
    const std::filesystem::path& FilePath() const { return m_filePath; }

private:
    void Record(AnalyticsEvent event);
    bool OpenFile();

    std::filesystem::path m_filePath;
    WarningCallback m_onWarning;
    std::vector<AnalyticsEvent> m_events;
    std::ofstream m_file;
};

} // namespace pa
