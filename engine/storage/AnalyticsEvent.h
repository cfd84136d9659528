#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

namespace pa {

/// One analytics call as it was made: which call, its arguments and when it happened.
struct AnalyticsEvent {
    enum class Kind { GameStarted, GameFinished };

    Kind kind = Kind::GameStarted;
    /// GameStarted: the level being played, when the game reports one.
    std::optional<int> level;
    /// GameFinished: whether the game was won.
    bool success = false;
    /// GameFinished: the final score.
    float score = 0.0f;
    /// GameFinished: free-form extra fields; null when there are none.
    nlohmann::json extra;
    std::chrono::system_clock::time_point time;

    /// The name of the call: "GameStarted" or "GameFinished".
    const char* Name() const;

    /// The event as the JSON object written on its line of the analytics file: "event", "time"
    /// (UTC, ISO 8601 with milliseconds) and the fields of its kind.
    nlohmann::json ToJson() const;
};

} // namespace pa
