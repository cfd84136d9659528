#pragma once

#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"

#include <string>
#include <string_view>

/// The progress that outlives a run of the program: five values in the world's preference store.
/// Each read passes the key's default, so a missing key is never an error; each write replaces the
/// stored value at once; an increment reads the stored value and writes the sum back in one step.
/// Nothing is cached here.
///
/// In a collection each game climbs its own levels: "Level" and "SceneName" are kept per build
/// (under "<build>/Level"), while "Coins", "Sound" and "Music" are one wallet and one set of
/// switches for all. A build that has no level of its own yet starts from the shared "Level" of a
/// store written before the games were scoped. A world without a build uses the shared keys.
class Progress {
public:
    static constexpr std::string_view kLevelKey = "Level";
    static constexpr int kLevelDefault = 1;
    static constexpr std::string_view kCoinsKey = "Coins";
    static constexpr int kCoinsDefault = 0;
    static constexpr std::string_view kSoundKey = "Sound";
    static constexpr int kSoundDefault = 1;
    static constexpr std::string_view kMusicKey = "Music";
    static constexpr int kMusicDefault = 1;
    static constexpr std::string_view kSceneNameKey = "SceneName";
    static constexpr std::string_view kSceneNameDefault = "Level1";

    /// The progress of the build running in world.
    explicit Progress(pa::World& world);
    /// The progress of build buildId kept in world's store ("" reads the shared keys).
    Progress(pa::World& world, std::string_view buildId);

    /// The store key of key for build buildId: "brick-pixel/Level" (key itself when buildId is "").
    static std::string ScopedKey(std::string_view buildId, std::string_view key);

    /// The range a level is read in: a stored level outside it (a damaged or hand-edited store)
    /// is read as the nearest level inside, with one warning; the top leaves room for level + 1.
    static constexpr int kLevelLowest = 1;
    static constexpr int kLevelHighest = 2147483646;
    /// The range the coin balance is read in, the same way.
    static constexpr int kCoinsLowest = 0;
    static constexpr int kCoinsHighest = 2147483647;

    /// The current level, counted from 1.
    int Level() const {
        return InRange(m_levelKey, m_store.GetInt(m_levelKey, SharedLevel()), kLevelLowest,
                       kLevelHighest);
    }
    /// Stores the current level.
    void SetLevel(int level) { m_store.SetInt(m_levelKey, level); }
    /// Adds delta to the stored level and returns the new level.
    int AddLevel(int delta) {
        return AddInRange(m_levelKey, delta, SharedLevel(), kLevelLowest, kLevelHighest);
    }

    /// The coin balance.
    int Coins() const {
        return InRange(kCoinsKey, m_store.GetInt(kCoinsKey, kCoinsDefault), kCoinsLowest,
                       kCoinsHighest);
    }
    /// Stores the coin balance.
    void SetCoins(int coins) { m_store.SetInt(kCoinsKey, coins); }
    /// Adds delta to the stored balance and returns the new balance.
    int AddCoins(int delta) {
        return AddInRange(kCoinsKey, delta, kCoinsDefault, kCoinsLowest, kCoinsHighest);
    }

    /// Pays a decided result once, when it is decided (not when its panel shows, which a player
    /// leaving in between would never see): winCoins and one level on a win, loseCoins on a
    /// loss. Returns the coin balance after.
    int PayResult(bool won, int winCoins, int loseCoins) {
        const int coins = AddCoins(won ? winCoins : loseCoins);
        if (won) AddLevel(1);
        return coins;
    }

    /// The sound setting: 0 is off, any other value is on.
    int Sound() const { return m_store.GetInt(kSoundKey, kSoundDefault); }
    /// Stores the sound setting.
    void SetSound(int value) { m_store.SetInt(kSoundKey, value); }

    /// The music setting: 0 is off, any other value is on.
    int Music() const { return m_store.GetInt(kMusicKey, kMusicDefault); }
    /// Stores the music setting.
    void SetMusic(int value) { m_store.SetInt(kMusicKey, value); }

    /// The name of the scene the stamp runner last chose.
    std::string SceneName() const {
        return m_store.GetString(m_sceneNameKey,
                                 m_store.GetString(kSceneNameKey, kSceneNameDefault));
    }
    /// Stores the name of the scene the stamp runner chose.
    void SetSceneName(std::string_view name) { m_store.SetString(m_sceneNameKey, name); }

private:
    /// The level a build without one of its own starts from.
    int SharedLevel() const {
        return InRange(kLevelKey, m_store.GetInt(kLevelKey, kLevelDefault), kLevelLowest,
                       kLevelHighest);
    }
    /// value of key, or the nearest value in [low, high] with one warning per key.
    int InRange(std::string_view key, int value, int low, int high) const;
    /// Adds delta to the integer under key as read in [low, high], keeping the sum in them.
    int AddInRange(std::string_view key, int delta, int fallback, int low, int high);

    pa::PreferenceStore& m_store;
    std::string m_levelKey;
    std::string m_sceneNameKey;
};
