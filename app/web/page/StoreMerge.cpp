/*
 * Merges two stores key by key against the base they both started from. MergeStore takes the side
 * that changed, and when both did, Resolve decides by the key's MergeRule. Keys are handled in two
 * passes, because the rule for scene names needs the levels as they were before any write.
 */
#include "app/web/page/StoreMerge.h"

#include "engine/storage/Preferences.h"
#include "games/common/Progress.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <variant>

namespace pa::app {

namespace {

using Value = std::optional<std::variant<int, std::string>>;

// The name must be the whole key or follow a slash: "runner/Level" matches "Level",
// "runner/MaxLevel" does not.
bool EndsWithKey(std::string_view key, std::string_view name) {
    return key == name || (key.size() > name.size() && key.ends_with(name) &&
                           key[key.size() - name.size() - 1] == '/');
}

Value Read(const Preferences* store, const std::string& key) {
    if (!store || !store->HasKey(key)) return std::nullopt;
    // An integer comes back whatever the default; a string gives the default back.
    const int value = store->GetInt(key, 0);
    // Asking twice with different defaults tells the types apart: a stored 7 answers 7 both times,
    // while a string answers 0 and then 1.
    if (value == store->GetInt(key, 1)) return value;
    return store->GetString(key, "");
}

void Write(Preferences& store, const std::string& key, const Value& value) {
    // An absent value writes nothing, so a merge never removes a key.
    if (!value) return;
    if (const int* number = std::get_if<int>(&*value))
        store.SetInt(key, *number);
    else
        store.SetString(key, std::get<std::string>(*value));
}

// The level key beside a scene name key ("runner/SceneName" -> "runner/Level").
std::string LevelKeyOf(std::string_view sceneNameKey) {
    std::string key(sceneNameKey);
    // Replaces the tail by length without checking it, so the key must end with the scene name
    // key.
    key.replace(key.size() - Progress::kSceneNameKey.size(), Progress::kSceneNameKey.size(),
                Progress::kLevelKey);
    return key;
}

// The levels of one store before the merge changed any.
struct Levels {
    std::map<std::string, int> of;
    int At(const std::string& key) const {
        const auto it = of.find(key);
        // A store without the key counts as being at the default level.
        return it == of.end() ? Progress::kLevelDefault : it->second;
    }
};

// The value both stores end with when both changed the key since base.
Value Resolve(const std::string& key, const Value& base, const Value& local, const Value& shared,
              const Levels& localLevels, const Levels& sharedLevels) {
    // Local and shared must both hold a value here, which MergeStore ensures before it calls.
    const int* l = std::get_if<int>(&*local);
    const int* s = std::get_if<int>(&*shared);
    switch (MergeRuleOf(key)) {
    case MergeRule::Sum:
        if (l && s) {
            const int* b = base ? std::get_if<int>(&*base) : nullptr;
            // Adds what both sides gained: base 100, local 130 and shared 120 give 120 + 130 - 100
            // = 150. The sum is made in 64 bits and clamped, since it can leave the range of int.
            const std::int64_t sum = std::int64_t{*s} + *l - (b ? *b : Progress::kCoinsDefault);
            return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
        }
        return local;
    case MergeRule::Highest:
        if (l && s) return std::max(*l, *s);
        return local;
    case MergeRule::WithLevel:
        // The scene name comes from the store with the higher level, so that it fits the level
        // that Highest keeps. On a tie this tab's name stays.
        return localLevels.At(LevelKeyOf(key)) >= sharedLevels.At(LevelKeyOf(key)) ? local : shared;
    case MergeRule::Latest:
        return local;
    }
    return local;
}

} // namespace

MergeRule MergeRuleOf(std::string_view key) {
    if (key == Progress::kCoinsKey) return MergeRule::Sum;
    if (EndsWithKey(key, Progress::kLevelKey)) return MergeRule::Highest;
    if (EndsWithKey(key, Progress::kSceneNameKey)) return MergeRule::WithLevel;
    // The sound and music switches end up here: if both sides changed one, this tab's setting
    // wins.
    return MergeRule::Latest;
}

// Coins and switches are listed once, without a build, because all games share them; each build
// adds only its own level and scene name.
std::vector<std::string> ProgressKeys(const std::vector<std::string>& buildIds) {
    std::vector<std::string> keys;
    for (std::string_view key : {Progress::kLevelKey, Progress::kCoinsKey, Progress::kSoundKey,
                                 Progress::kMusicKey, Progress::kSceneNameKey})
        keys.emplace_back(key);
    for (const auto& id : buildIds) {
        keys.push_back(Progress::ScopedKey(id, Progress::kLevelKey));
        keys.push_back(Progress::ScopedKey(id, Progress::kSceneNameKey));
    }
    return keys;
}

// Base is only read, and keys must not repeat. Merging again with the same base would count the
// gains twice: with base 100 and both stores at 150, a second pass gives 200.
StoreMergeCount MergeStore(const std::vector<std::string>& keys, const Preferences* base,
                           Preferences& local, Preferences& shared) {
    // A scene name follows the level each store held before the merge.
    Levels localLevels;
    Levels sharedLevels;
    for (const auto& key : keys) {
        // ProgressKeys lists a level before its scene name, so by the time the name is merged both
        // stores may already hold the same level. Without these copies every such choice would be
        // a tie.
        if (MergeRuleOf(key) != MergeRule::Highest) continue;
        if (local.HasKey(key)) localLevels.of[key] = local.GetInt(key, Progress::kLevelDefault);
        if (shared.HasKey(key)) sharedLevels.of[key] = shared.GetInt(key, Progress::kLevelDefault);
    }
    StoreMergeCount count;
    for (const auto& key : keys) {
        const Value b = Read(base, key);
        const Value l = Read(&local, key);
        const Value s = Read(&shared, key);
        Value result = s;
        // With base 3, local 3 and shared 5 give 5, and local 5 and shared 3 give 5 as well; only
        // when both differ from base does Resolve choose. A key that this tab lacks is taken from
        // shared.
        if (l != b && l)
            result = (s == b || !s) ? l : Resolve(key, b, l, s, localLevels, sharedLevels);
        if (!result) continue;
        // Each store is written only where the result differs from what it held, so the counts
        // tell real changes.
        if (result != s) {
            Write(shared, key, result);
            ++count.written;
        }
        if (result != l) {
            Write(local, key, result);
            ++count.taken;
        }
    }
    return count;
}

} // namespace pa::app
