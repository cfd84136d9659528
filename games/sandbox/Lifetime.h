#pragma once

#include "engine/core/Component.h"

namespace Sandbox {

/// Destroys its object a number of seconds after it started, through a delayed call by name.
class Lifetime : public pa::Component {
public:
    float seconds = 2.0f;

    void Start() override { Invoke("Expire", seconds); }
    /// Removes the object (called by name when the delay is over).
    void Expire();

    static void Describe(pa::TypeBuilder<Lifetime>& t);
};

/// Turns its object at a constant rate about its own axes.
class Spin : public pa::Component {
public:
    pa::Vec3 degreesPerSecond{0.0f, 90.0f, 0.0f};
    void Update() override;
    static void Describe(pa::TypeBuilder<Spin>& t);
};

/// Registers the sandbox components for scene files.
void RegisterTypes();

} // namespace Sandbox
