#pragma once

#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"

#include <string>
#include <string_view>

/// The progress that outlives a run of the program: five values in the world's preference store,
/// shared by every game. Each read passes the key's default, so a missing key is never an error;
/// each write replaces the stored value at once; an increment reads the stored value and writes
/// the sum back in one step. Nothing is cached here.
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

    /// The progress kept in world's preference store.
    explicit Progress(pa::World& world) : m_store(world.Service<pa::PreferenceStore>()) {}

    /// The current level, counted from 1.
    int Level() const { return m_store.GetInt(kLevelKey, kLevelDefault); }
    /// Stores the current level.
    void SetLevel(int level) { m_store.SetInt(kLevelKey, level); }
    /// Adds delta to the stored level and returns the new level.
    int AddLevel(int delta) { return m_store.AddInt(kLevelKey, delta, kLevelDefault); }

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
    std::string SceneName() const { return m_store.GetString(kSceneNameKey, kSceneNameDefault); }
    /// Stores the name of the scene the stamp runner chose.
    void SetSceneName(std::string_view name) { m_store.SetString(kSceneNameKey, name); }

private:
    pa::PreferenceStore& m_store;
};
