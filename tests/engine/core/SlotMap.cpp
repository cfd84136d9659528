// Generational slots: stale ids, reuse, generation wrap, iteration, and a long random run.
#include "engine/core/SlotMap.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>

namespace pa {
namespace {

using Map = SlotMap<int>;

// Runs a script of "+" (insert the number of the id it issues) and "-N" (erase the Nth issued
// id), and returns every issued id with what Erase answered at each step.
struct Played {
    std::vector<Map::Id> ids;
    std::vector<bool> erased;
};
// N counts issued ids, not slots, so a script can name an id whose slot has since been reused. A
// script that names an id not yet issued fails with an exception from at.
Played Play(Map& map, const std::string& script) {
    Played out;
    std::istringstream in(script);
    std::string step;
    while (in >> step) {
        // The inserted value is the position its id will have in ids, which lets a test check that
        // an id finds its own entry.
        if (step == "+")
            out.ids.push_back(map.Insert(static_cast<int>(out.ids.size())));
        else
            out.erased.push_back(map.Erase(out.ids.at(std::stoul(step.substr(1)))));
    }
    return out;
}

struct Case {
    const char* name;
    const char* script;
    std::vector<bool> erased;                                   // Erase's answers in order
    std::vector<std::pair<std::uint32_t, std::uint32_t>> slots; // index, generation of each id
    std::vector<bool> live;                                     // does each id still resolve
};

TEST(SlotMap, IdsResolveOnlyWhileTheirEntryLives) {
    // In "+ + + -0 -2 + +" slots 0, 1 and 2 are filled, then 0 and 2 freed. The next insert takes
    // slot 2, freed last, and the one after it slot 0, both at generation 2. Ids 0 and 2 are then
    // dead although their slots are in use.
    const Case cases[] = {
        {"a stale id resolves to nothing", "+ -0", {true}, {{0, 1}}, {false}},
        {"erasing twice is refused", "+ -0 -0", {true, false}, {{0, 1}}, {false}},
        {"a reused slot has a new generation", "+ -0 +", {true}, {{0, 1}, {0, 2}}, {false, true}},
        {"the old id stays dead after reuse",
         "+ -0 + -0",
         {true, false},
         {{0, 1}, {0, 2}},
         {false, true}},
        {"the last freed slot is reused first",
         "+ + + -0 -2 + +",
         {true, true},
         {{0, 1}, {1, 1}, {2, 1}, {2, 2}, {0, 2}},
         {false, true, false, true, true}},
        {"a slot comes back many times",
         "+ -0 + -1 + -2 +",
         {true, true, true},
         {{0, 1}, {0, 2}, {0, 3}, {0, 4}},
         {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map map;
        const Played p = Play(map, c.script);
        EXPECT_EQ(p.erased, c.erased);
        // Must stop here on a mismatch, since the loop indexes the expected lists by issued id.
        ASSERT_EQ(p.ids.size(), c.slots.size());
        std::size_t live = 0;
        for (std::size_t i = 0; i < p.ids.size(); ++i) {
            EXPECT_EQ(p.ids[i].index, c.slots[i].first) << "id " << i;
            EXPECT_EQ(p.ids[i].generation, c.slots[i].second) << "id " << i;
            const int* value = map.Find(p.ids[i]);
            EXPECT_EQ(value != nullptr, c.live[i]) << "id " << i;
            if (value) {
                EXPECT_EQ(*value, static_cast<int>(i));
            }
            live += c.live[i];
        }
        // The size counts live entries, not the slots ever made.
        EXPECT_EQ(map.size(), live);
    }
}

TEST(SlotMap, DefaultAndForeignIdsNameNothing) {
    Map map;
    const Map::Id first = map.Insert(7);
    EXPECT_EQ(map.Find(Map::Id{}), nullptr) << "a default id must not alias slot 0";
    EXPECT_EQ(map.Find(Map::Id{5, 1}), nullptr) << "an index past the end";
    EXPECT_FALSE(map.Erase(Map::Id{}));
    // The right slot with a generation not issued yet: a match on the index alone must not erase
    // the entry.
    EXPECT_FALSE(map.Erase(Map::Id{first.index, first.generation + 1}));
    ASSERT_NE(map.Find(first), nullptr);
    EXPECT_EQ(*map.Find(first), 7);
}

TEST(SlotMap, ASlotWhoseGenerationWouldWrapIsRetired) {
    // A one-byte generation makes the limit quick to reach: it starts at 1, so slot 0 can serve
    // 255 entries.
    SlotMap<int, std::uint8_t> map;
    std::vector<SlotMap<int, std::uint8_t>::Id> old;
    for (int i = 0; i < 255; ++i) {
        old.push_back(map.Insert(i));
        ASSERT_EQ(old.back().index, 0u) << "slot 0 is reused while its generation lasts";
        ASSERT_TRUE(map.Erase(old.back()));
    }
    EXPECT_EQ(old.back().generation, 255);
    // Reusing slot 0 once more would need a generation it has already given out, and one of the
    // old ids could then find the new entry. A new slot is taken instead.
    const auto fresh = map.Insert(1000);
    EXPECT_EQ(fresh.index, 1u) << "slot 0 has used up its generations";
    EXPECT_EQ(fresh.generation, 1);
    for (const auto& id : old)
        EXPECT_EQ(map.Find(id), nullptr);
    EXPECT_EQ(map.size(), 1u);
}

TEST(SlotMap, ForEachVisitsLiveEntriesBySlotAndToleratesErasing) {
    Map map;
    std::vector<Map::Id> ids;
    for (int i = 0; i < 6; ++i)
        ids.push_back(map.Insert(i * 10));
    map.Erase(ids[1]);
    map.Erase(ids[4]);
    // Slot 1 was freed first and stays empty, so the walk goes over slots 0, 2, 3, 4 and 5.
    ids[1] = map.Insert(99); // reuses slot 4: iteration is by slot, not by insertion
    std::vector<int> seen;
    map.ForEach([&](Map::Id id, int& value) {
        // The callback gets the stored entry itself, not a copy.
        EXPECT_EQ(map.Find(id), &value);
        seen.push_back(value);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 20, 30, 99, 50}));

    // Erasing the visited entry and one not yet reached: the latter is skipped.
    seen.clear();
    map.ForEach([&](Map::Id id, int& value) {
        seen.push_back(value);
        if (value == 20) {
            map.Erase(id);
            map.Erase(ids[5]);
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 20, 30, 99}));
    // 0, 30 and 99 are left.
    EXPECT_EQ(map.size(), 3u);
}

// The plain map is keyed by the order of issue, which is not reused, so it keeps apart ids that
// shared a slot.
TEST(SlotMap, ManyRandomInsertsAndErasesAgreeWithAPlainMap) {
    std::mt19937 random(7);
    Map map;
    std::vector<Map::Id> issued;
    std::map<std::size_t, int> live; // issued position -> value
    for (int step = 0; step < 20000; ++step) {
        // Inserts about two times in three, so the map grows while freed slots keep being reused.
        // With nothing live it must insert, as there is nothing to pick for erasing.
        if (live.empty() || random() % 3 != 0) {
            const int value = static_cast<int>(random());
            live[issued.size()] = value;
            issued.push_back(map.Insert(value));
        } else {
            auto it = std::next(live.begin(), static_cast<long>(random() % live.size()));
            ASSERT_TRUE(map.Erase(issued[it->first]));
            live.erase(it);
        }
    }
    ASSERT_EQ(map.size(), live.size());
    // Goes through the erased ids as well, which must still find nothing after their slots were
    // reused.
    for (std::size_t i = 0; i < issued.size(); ++i) {
        const int* value = map.Find(issued[i]);
        auto it = live.find(i);
        ASSERT_EQ(value != nullptr, it != live.end()) << "id " << i;
        if (value) {
            ASSERT_EQ(*value, it->second);
        }
    }
}

} // namespace
} // namespace pa
