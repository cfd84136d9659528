#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pa {
class Button;
}

/// The prototypes' HUD: its Next button opens the build's next prototype scene, and the last one
/// leads back to the first, so a player sees both without the command line.
class PrototypeMenu : public pa::Component {
public:
    /// The button that calls Next (the bot presses it; the HUD wires its click).
    pa::Ref<pa::Button> nextButton;

    /// Loads the build's next scene, or its first after the last.
    void Next();

    static void Describe(pa::TypeBuilder<PrototypeMenu>& t);
};
