#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pa {
class Preferences;
}

namespace pa::app {

/// How one tab's change of a progress key meets another tab's change of the same key since the
/// two last agreed: coins earned in both are both kept, the higher level is kept (and a build's
/// scene name goes with its level), and a switch takes this tab's latest choice.
enum class MergeRule { Latest, Sum, Highest, WithLevel };

/// The rule of a key of the progress store ("Coins", "Level", "towers/Level", ...).
MergeRule MergeRuleOf(std::string_view key);

/// Every key of the progress store: the shared ones and the scoped ones of each build.
std::vector<std::string> ProgressKeys(const std::vector<std::string>& buildIds);

/// What a merge changed: keys written into the shared store, keys taken into this tab's.
struct StoreMergeCount {
    int written = 0;
    int taken = 0;
};

/// Brings one tab's store and the store every tab shares together, key by key: a key this tab
/// did not change since `base` (its copy as of the last merge; null when it had none) takes
/// the shared value; a key it changed is written into `shared`, by the key's rule where the
/// shared store changed it too. Afterwards both hold the same values for `keys`; nothing this
/// tab did not change is ever written into `shared`.
StoreMergeCount MergeStore(const std::vector<std::string>& keys, const Preferences* base,
                           Preferences& local, Preferences& shared);

} // namespace pa::app
