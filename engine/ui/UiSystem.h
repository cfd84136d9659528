#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/ui/UiPointer.h"

#include <vector>

namespace pa {

class Canvas;
class Graphic;
class Selectable;

/// The world's UI service: knows the canvases and the screen size, and in the pointer phase sends
/// the Input service's pointer to buttons and sliders, claiming it so that no collider sees a
/// press that landed on the UI.
class UiSystem : public WorldService {
public:
    /// Runs before the collider pointer events of the same phase.
    static constexpr int kOrder = -100;
    /// The screen size of a world without an Input service, until one is set.
    static constexpr Vec2 kDefaultScreen{540.0f, 960.0f};

    /// Screen edges the platform keeps for itself (cut-outs, system bars), in screen pixels.
    struct Insets {
        float left = 0.0f;
        float bottom = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
    };

    explicit UiSystem(World& world);

    /// The screen size the layout and hit tests use: the Input service's, else the one set here.
    Vec2 screenSize() const;
    /// Sets the screen size of a world without an Input service.
    void SetScreenSize(const Vec2& size) { m_screen = size; }
    /// The screen size of world's UI service, or the default when it has none.
    static Vec2 ScreenOf(const World& world);
    /// The platform's reserved screen edges that SafeArea objects keep clear of.
    const Insets& safeInsets() const { return m_safeInsets; }
    /// Sets the platform's reserved screen edges.
    void SetSafeInsets(const Insets& insets) { m_safeInsets = insets; }

    /// Sends one frame's pointer state to the UI now; true when the pointer belongs to the UI this
    /// frame (a press landed on a raycast target, or such a press is held or ends now). With
    /// pressed, released and down all set, the last press ended before a new one began.
    bool HandlePointer(const UiPointer& pointer);
    /// True when the pointer belonged to the UI in the last pointer handling.
    bool pointerClaimed() const { return m_claimed; }

    /// The topmost raycast-target graphic under a screen point, or nullptr.
    Graphic* Raycast(const Vec2& screenPoint) const;
    /// The control a press at a screen point reaches, or nullptr.
    Selectable* SelectableAt(const Vec2& screenPoint) const;
    /// The control holding the current press, or nullptr.
    Selectable* pressedSelectable() const;

    /// Enabled root canvases in draw order: by sort order, then by the order they were enabled.
    std::vector<Canvas*> Canvases() const;

    /// Reads the Input service's pointer, handles it and claims it for the UI when it is ours.
    void OnPointerPhase() override;

private:
    friend class Canvas;
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void BeginPress(const UiPointer& p);
    void EndPress(const UiPointer& p, bool canClick);
    template <class F> void Dispatch(Selectable& target, const char* what, F&& call);

    Vec2 m_screen = kDefaultScreen;
    Insets m_safeInsets;
    std::vector<Ref<Canvas>> m_canvases;
    Ref<Selectable> m_pressed;
    bool m_pressOnUi = false;
    bool m_claimed = false;
};

} // namespace pa
