#pragma once

#include "engine/core/Component.h"

/// The boot-scene sequencer: keeps a single instance that survives every scene load and, once at
/// start, opens the scene of the saved level.
class LevelManager : public pa::Component {
public:
    /// Levels from this one on open a random scene of the build.
    static constexpr int kFirstRandomLevel = 11;

    /// Keeps this instance across scene loads, or removes it when another one is already live.
    void Awake() override;
    /// Opens the saved level's scene (never on a removed duplicate).
    void Start() override;
    /// Does nothing every frame.
    void Update() override {}

private:
    int LiveInstances() const;
};
