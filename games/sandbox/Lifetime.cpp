/*
 * Gives objects two time-driven behaviours, removal after a delay and steady rotation scaled by
 * frame time, and registers the sandbox components.
 */
#include "games/sandbox/Lifetime.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "games/sandbox/Spawner.h"

namespace Sandbox {

void Lifetime::Describe(pa::TypeBuilder<Lifetime>& t) {
    t.Field("seconds", &Lifetime::seconds).Range(0.0f, 600.0f);
    // The delayed call in Start finds the method by this name, so the two strings must stay equal.
    t.Method("Expire", &Lifetime::Expire);
}

void Lifetime::Expire() {
    world().log().Info("Expired " + object().name());
    world().Destroy(object());
}

void Spin::Describe(pa::TypeBuilder<Spin>& t) {
    t.Field("degreesPerSecond", &Spin::degreesPerSecond);
}

void Spin::Update() {
    transform().Rotate(degreesPerSecond * world().time().deltaTime);
}

void RegisterTypes() {
    auto& r = pa::TypeRegistry::Global();
    r.AddComponent<Spawner>("Sandbox.Spawner");
    r.AddComponent<Lifetime>("Sandbox.Lifetime");
    r.AddComponent<Spin>("Sandbox.Spin");
}

} // namespace Sandbox
