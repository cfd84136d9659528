#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// Turns its object about its x axis in endless 15 degree steps, driven by a looping tween.
class Rotator : public pa::Component {
public:
    /// The turn of one step, in Euler degrees.
    static constexpr pa::Vec3 kStep{-15.0f, 0.0f, 0.0f};
    /// The length of one step in seconds.
    static constexpr float kStepSeconds = 0.1f;

    /// Starts the endless, incremental rotation tween.
    void Start() override;
    /// Does nothing every frame.
    void Update() override {}
};
