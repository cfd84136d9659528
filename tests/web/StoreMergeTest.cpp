// Two tabs' progress brought together key by key: what a tab did not change is never written
// back, and what both changed is kept by the key's rule.
#include "app/web/page/StoreMerge.h"

#include "engine/storage/Preferences.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <variant>

namespace pa::app {
namespace {

using Value = std::variant<int, std::string>;
using Values = std::map<std::string, Value>;

// Checks how MergeStore reconciles a tab's store with the shared one, given what the tab held at
// its last merge, and how key names map to merge rules. The first test is a table: plain maps
// become in-memory stores, one merge runs, and both stores are read back into maps for comparison.
// The same key list drives the merge and the read-back, so a key outside it would go unnoticed.
// The second test pins that list, order included.
Preferences StoreOf(const Values& values) {
    Preferences store = Preferences::OpenInMemory();
    for (const auto& [key, value] : values) {
        if (const int* n = std::get_if<int>(&value))
            store.SetInt(key, *n);
        else
            store.SetString(key, std::get<std::string>(value));
    }
    return store;
}

// A value's type is found by reading it as an int with two different fallbacks: a stored int
// answers the same twice, even 0 or 1, while a string gives back 0 and then 1 and so is read as
// text. Absent keys are left out, so a missing key and a stored 0 compare as different.
Values ValuesOf(const Preferences& store, const std::vector<std::string>& keys) {
    Values values;
    for (const auto& key : keys) {
        if (!store.HasKey(key)) continue;
        const int n = store.GetInt(key, 0);
        if (n == store.GetInt(key, 1))
            values[key] = n;
        else
            values[key] = store.GetString(key, "");
    }
    return values;
}

struct Case {
    const char* what;
    std::optional<Values> base; // none: the tab had no store when it last merged
    Values local;
    Values shared;
    Values merged;
    // Counts keys written to the shared store only: the first case expects 0 although the tab's
    // own store takes two newer values.
    int written;
};

TEST(StoreMerge, EachKeyKeepsWhatEveryTabChanged) {
    // Coins add this tab's gain to the shared value: 50 at the last merge, 150 here and 70 shared
    // give 70 + (150 - 50) = 170. Where the shared store has no coins left, the tab's whole 30 is
    // written, not its gain of 20.
    const std::vector<Case> cases = {
        {"a stale tab that changed nothing writes nothing and takes the newer progress",
         Values{{"pixel/Level", 1}, {"Coins", 0}},
         {{"pixel/Level", 1}, {"Coins", 0}},
         {{"pixel/Level", 3}, {"Coins", 200}},
         {{"pixel/Level", 3}, {"Coins", 200}},
         0},
        {"a fresh tab's own change is written beside the other tab's win",
         std::nullopt,
         {{"Sound", 0}},
         {{"pixel/Level", 2}, {"Coins", 100}},
         {{"pixel/Level", 2}, {"Coins", 100}, {"Sound", 0}},
         1},
        {"coins earned in both tabs are both kept",
         Values{{"Coins", 50}},
         {{"Coins", 150}},
         {{"Coins", 70}},
         {{"Coins", 170}},
         1},
        {"the higher level wins, and its scene name goes with it",
         Values{{"runner/Level", 2}, {"runner/SceneName", "Level2"}},
         {{"runner/Level", 3}, {"runner/SceneName", "Level3"}},
         {{"runner/Level", 4}, {"runner/SceneName", "Level4"}},
         {{"runner/Level", 4}, {"runner/SceneName", "Level4"}},
         0},
        {"this tab's higher level and its scene name are written",
         Values{{"runner/Level", 2}, {"runner/SceneName", "Level2"}},
         {{"runner/Level", 5}, {"runner/SceneName", "Level5"}},
         {{"runner/Level", 3}, {"runner/SceneName", "Level3"}},
         {{"runner/Level", 5}, {"runner/SceneName", "Level5"}},
         2},
        {"a switch takes this tab's latest choice; a key only the other tab changed stays",
         Values{{"Sound", 1}, {"Music", 1}},
         {{"Sound", 0}, {"Music", 1}},
         {{"Sound", 1}, {"Music", 0}},
         {{"Sound", 0}, {"Music", 0}},
         1},
        {"coins summed past the 32-bit range stay at its edge",
         Values{{"Coins", 0}},
         {{"Coins", 2'000'000'000}},
         {{"Coins", 2'000'000'000}},
         {{"Coins", 2'147'483'647}},
         1},
        {"a shared store that is gone gets this tab's changes only",
         Values{{"Coins", 10}, {"Music", 0}},
         {{"Coins", 30}, {"Music", 0}},
         {},
         {{"Coins", 30}},
         1},
    };
    const auto keys = ProgressKeys({"pixel", "runner"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<Preferences> base;
        // Without a base the optional stays empty, so MergeStore receives null rather than an
        // empty store.
        if (c.base) base.emplace(StoreOf(*c.base));
        Preferences local = StoreOf(c.local);
        Preferences shared = StoreOf(c.shared);
        const auto count = MergeStore(keys, base ? &*base : nullptr, local, shared);
        EXPECT_EQ(ValuesOf(shared, keys), c.merged);
        EXPECT_EQ(count.written, c.written);
        // Where the tab's own store could not follow (a key it has that the shared one lost and
        // it did not change), it keeps its value: nothing is deleted.
        Values expectedLocal = c.merged;
        // In the last case Music is 0 locally and absent from the merged values, so the local
        // store must end with Coins 30 and Music 0.
        for (const auto& [key, value] : c.local)
            if (!c.merged.count(key)) expectedLocal[key] = value;
        EXPECT_EQ(ValuesOf(local, keys), expectedLocal);
    }
}

TEST(StoreMerge, KeysOfEveryBuildAndTheirRules) {
    const auto keys = ProgressKeys({"towers"});
    EXPECT_EQ(keys, (std::vector<std::string>{"Level", "Coins", "Sound", "Music", "SceneName",
                                              "towers/Level", "towers/SceneName"}));
    EXPECT_EQ(MergeRuleOf("Coins"), MergeRule::Sum);
    EXPECT_EQ(MergeRuleOf("Level"), MergeRule::Highest);
    EXPECT_EQ(MergeRuleOf("brick-pixel/Level"), MergeRule::Highest);
    EXPECT_EQ(MergeRuleOf("runner/SceneName"), MergeRule::WithLevel);
    EXPECT_EQ(MergeRuleOf("Music"), MergeRule::Latest);
    // Ends in Level but has no slash before it, so it must not count as a build's level.
    EXPECT_EQ(MergeRuleOf("XLevel"), MergeRule::Latest);
}

} // namespace
} // namespace pa::app
