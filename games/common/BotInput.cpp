/*
 * Helpers the bots share: one packs an event and feeds it to the world's Input service, the others
 * tell whether and where an element can be pressed.
 */
#include "games/common/BotInput.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace pa::games {

void FeedInput(World& world, InputEvent::Kind kind, Vec2 at, Key key, int touchId) {
    InputEvent e;
    e.kind = kind;
    e.key = key;
    e.touchId = touchId;
    e.x = at.x;
    e.y = at.y;
    world.Service<Input>().Feed(e);
}

Vec2 ScreenCentreOf(const Component* element) {
    const auto* rect = element ? element->object().GetComponent<RectTransform>() : nullptr;
    return rect ? rect->ScreenRect().center() : Vec2(0.0f);
}

bool IsShown(const SceneObject* object) {
    return object && object->activeInHierarchy();
}

// The null test comes first, so callers may pass a button that was not found.
bool IsPressable(const Button* button) {
    return button && button->object().activeInHierarchy() && button->IsInteractive();
}

} // namespace pa::games
