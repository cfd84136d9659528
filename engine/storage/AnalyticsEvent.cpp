/*
 * Turns a recorded call into the JSON object that is logged for it. ToJson writes the name and the
 * time for both kinds, then only the fields that belong to the event's kind.
 */
#include "engine/storage/AnalyticsEvent.h"

#include <cstdio>
#include <ctime>

namespace pa {
namespace {

std::string IsoUtc(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(time.time_since_epoch());
    // Rounds down, not towards zero, so the remainder stays within 0 to 999 even before 1970: -1
    // ms becomes second -1 plus 999 ms.
    const auto whole = floor<seconds>(sinceEpoch);
    const std::time_t seconds = whole.count();
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &utc);
    char text[48];
    std::snprintf(text, sizeof text, "%s.%03dZ", date,
                  static_cast<int>((sinceEpoch - whole).count()));
    return text;
}

} // namespace

const char* AnalyticsEvent::Name() const {
    return kind == Kind::GameStarted ? "GameStarted" : "GameFinished";
}

nlohmann::json AnalyticsEvent::ToJson() const {
    nlohmann::json out;
    out["event"] = Name();
    out["time"] = IsoUtc(time);
    switch (kind) {
    case Kind::GameStarted:
        // An unknown level is written as null, whereas an empty extra is left out altogether.
        out["level"] = level ? nlohmann::json(*level) : nlohmann::json(nullptr);
        break;
    case Kind::GameFinished:
        out["success"] = success;
        out["score"] = score;
        if (!extra.is_null()) out["extra"] = extra;
        break;
    }
    return out;
}

} // namespace pa
