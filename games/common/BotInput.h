#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace pa {
class Button;
class Component;
class SceneObject;
class World;
} // namespace pa

namespace pa::games {

/// Feeds one input event to the world's input, the path a person's press, move or key takes.
void FeedInput(World& world, InputEvent::Kind kind, Vec2 at = Vec2(0.0f), Key key = Key::Unknown,
               int touchId = 0);

/// Where a UI element stands on the screen: its rectangle's centre ((0, 0) without one).
Vec2 ScreenCentreOf(const Component* element);

/// Whether an object is there and shown, its parents included.
bool IsShown(const SceneObject* object);

/// Whether a button is shown and takes presses now.
bool IsPressable(const Button* button);

} // namespace pa::games
