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

    /// The current level, counted from 1.
    int Level() const { return m_store.GetInt(m_levelKey, SharedLevel()); }
    /// Stores the current level.
    void SetLevel(int level) { m_store.SetInt(m_levelKey, level); }
    /// Adds delta to the stored level and returns the new level.
    int AddLevel(int delta) { return m_store.AddInt(m_levelKey, delta, SharedLevel()); }

    /// The coin balance.
    int Coins() const { return m_store.GetInt(kCoinsKey, kCoinsDefault); }
    /// Stores the coin balance.
    void SetCoins(int coins) { m_store.SetInt(kCoinsKey, coins); }
    /// Adds delta to the stored balance and returns the new balance.
    int AddCoins(int delta) { return m_store.AddInt(kCoinsKey, delta, kCoinsDefault); }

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
    int SharedLevel() const { return m_store.GetInt(kLevelKey, kLevelDefault); }

    pa::PreferenceStore& m_store;
    std::string m_levelKey;
    std::string m_sceneNameKey;
};
