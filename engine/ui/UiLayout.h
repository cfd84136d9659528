#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

#include <functional>

namespace pa {

class Canvas;
class Graphic;
class SceneObject;
class UiSystem;

/// Layout machinery shared by rectangles, hit tests and the draw list (engine-internal).
/// A frame maps an object's local reference pixels, pivot at 0, to screen pixels.
class UiLayout {
public:
    struct Frame {
        /// Screen position of the local origin (the pivot).
        Vec2 origin{0.0f};
        /// Screen pixels per local unit on each axis.
        Vec2 scale{1.0f};
        /// The object's rectangle in local units.
        Vec2 localMin{0.0f};
        Vec2 localSize{0.0f};
        /// The screen's safe area in screen pixels (the screen less the platform's insets).
        UiRect safe;

        /// The rectangle in screen pixels.
        UiRect Screen() const;
    };

    /// The frame of a root canvas: the whole screen.
    static Frame CanvasFrame(const Canvas& canvas, const Vec2& screen);
    /// The frame of child inside its parent's frame (its parent's when it has no RectTransform).
    static Frame ChildFrame(const Frame& parent, const SceneObject& child);
    /// The frame of any object: from its root canvas down, or from the bare screen without one.
    static Frame FrameOf(const SceneObject& object, const Vec2& screen);
    /// Calls visit for every drawn graphic in draw order, with its frame.
    static void ForEachGraphic(const UiSystem& ui, const Vec2& screen,
                               const std::function<void(Graphic&, const Frame&)>& visit);
};

} // namespace pa
