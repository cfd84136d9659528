#pragma once

#include "engine/storage/Preferences.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace pa {

/// One write to a preference store that has not reached the file yet. An increment stays an
/// increment: it is added to whatever the file holds when it is finally committed.
struct PendingWrite {
    enum class Kind { SetInt, SetString, AddInt };
    Kind kind = Kind::SetInt;
    std::string key;
    int number = 0;   // the value of SetInt, the delta of AddInt
    int fallback = 0; // the value AddInt starts from when the key holds no integer
    std::string text; // the value of SetString
};

/// What a key holds: an integer or a string.
using StoredValue = std::variant<int, std::string>;

/// Commits write to store (one transaction); returns the value the key holds afterwards.
StoredValue Apply(const PendingWrite& write, Preferences& store);

/// What key holds once the writes in queue (oldest first) are committed, or nothing when no
/// write in queue touches key. readInt(fallback) reads the key's integer from the file; it is
/// called only when the queue increments a key it never sets.
template <class ReadInt>
std::optional<StoredValue> Resolve(const std::deque<PendingWrite>& queue, std::string_view key,
                                   ReadInt readInt);

/// The sum of value (or fallback when it holds no integer) and delta, clamped to 32 bits.
int AddClamped(const std::optional<StoredValue>& value, int fallback, int delta);

template <class ReadInt>
std::optional<StoredValue> Resolve(const std::deque<PendingWrite>& queue, std::string_view key,
                                   ReadInt readInt) {
    // Only the last set of the key matters; the increments after it build on it.
    auto from = queue.end();
    bool touched = false;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (it->key != key) continue;
        touched = true;
        if (it->kind != PendingWrite::Kind::AddInt) from = it;
    }
    if (!touched) return std::nullopt;
    std::optional<StoredValue> value;
    auto it = queue.begin();
    if (from != queue.end()) {
        if (from->kind == PendingWrite::Kind::SetInt)
            value = from->number;
        else
            value = from->text;
        it = std::next(from);
    }
    for (; it != queue.end(); ++it) {
        if (it->key != key) continue;
        if (!value) value = readInt(it->fallback);
        value = AddClamped(value, it->fallback, it->number);
    }
    return value;
}

} // namespace pa
