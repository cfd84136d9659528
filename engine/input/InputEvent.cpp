/*
 * Converts between keys and their script names through one table indexed by the enum's value, so
 * the table must follow the order of Key.
 */
#include "engine/input/InputEvent.h"

#include <array>

namespace pa {

namespace {
constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Unknown", "Space", "Enter", "Escape", "Left", "Right", "Up",  "Down",      "A",
    "D",       "S",     "W",     "R",      "F3",   "F11",   "Tab", "Backspace", "F4",
    "F5",      "Delete", "Z",   "Y", "Control"};
} // namespace

const char* KeyName(Key key) {
    auto index = static_cast<std::size_t>(key);
    return index < kKeyNames.size() ? kKeyNames[index] : "Unknown";
}

Key KeyFromName(const std::string& name) {
    // Starts at 1, so the text "Unknown" gives the same result as an unlisted name.
    for (std::size_t i = 1; i < kKeyNames.size(); ++i) {
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    }
    return Key::Unknown;
}

} // namespace pa
