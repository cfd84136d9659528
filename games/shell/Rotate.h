#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// Spins its object at a constant rate about its own z axis, frame by frame.
class Rotate : public pa::Component {
public:
    /// Spin rate in degrees per second.
    float rotateSpeed = 360.0f;
    /// Euler rate in degrees per second, computed at start from rotateSpeed.
    pa::Vec3 _rotate{0.0f};

    /// Fixes the Euler rate: the forward axis times rotateSpeed.
    void Start() override;
    /// Turns the object about its own axes by the rate times the smoothed frame time.
    void Update() override;

    static void Describe(pa::TypeBuilder<Rotate>& t);
};
