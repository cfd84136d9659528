#pragma once

#include "engine/input/InputEvent.h"

#include <cstdint>
#include <map>
#include <vector>

union SDL_Event;

namespace pa {

class SdlWindow;

/// Sizes the pump needs to turn SDL's window points into drawable pixels.
struct ScreenMetrics {
    int windowWidth = 0;
    int windowHeight = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
};

/// Turns SDL's events into pa::InputEvent: pointer positions in drawable pixels with the origin
/// at the bottom left, fingers numbered from 0 in the order they touch, key repeats dropped.
class SdlEventPump {
public:
    /// Drains SDL's queue into `out`. F11 also toggles the window's full screen.
    void Poll(SdlWindow& window, std::vector<InputEvent>& out);
    /// Translates one SDL event, appending what it means (possibly nothing) to `out`.
    void Translate(const SDL_Event& event, const ScreenMetrics& metrics,
                   std::vector<InputEvent>& out);

private:
    int TouchIdFor(std::int64_t finger, bool pressing);

    std::map<std::int64_t, int> m_fingers;
};

} // namespace pa
