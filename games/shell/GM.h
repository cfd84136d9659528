#pragma once

#include "engine/core/Component.h"

/// The shell's game-manager placeholder: its start and per-frame hooks do nothing.
class GM : public pa::Component {
public:
    /// Does nothing.
    void Start() override {}
    /// Does nothing.
    void Update() override {}
};
