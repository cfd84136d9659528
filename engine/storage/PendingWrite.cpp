/*
 * Carries out one queued write on a store, and does the clamped addition that predicts what a
 * queued increment will yield.
 */
#include "engine/storage/PendingWrite.h"

#include <algorithm>
#include <limits>

namespace pa {

StoredValue Apply(const PendingWrite& write, Preferences& store) {
    switch (write.kind) {
    case PendingWrite::Kind::SetInt:
        store.SetInt(write.key, write.number);
        return write.number;
    case PendingWrite::Kind::SetString:
        store.SetString(write.key, write.text);
        return write.text;
    case PendingWrite::Kind::AddInt:
        break;
    }
    return store.AddInt(write.key, write.number, write.fallback);
}

int AddClamped(const std::optional<StoredValue>& value, int fallback, int delta) {
    const int* held = value ? std::get_if<int>(&*value) : nullptr;
    // Summed in 64 bits so that it cannot overflow before the clamp: 2147483647 plus 1 stays
    // 2147483647. A held string counts as no integer, so fallback is used.
    const long long sum = static_cast<long long>(held != nullptr ? *held : fallback) + delta;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

} // namespace pa
