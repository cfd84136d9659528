#pragma once

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace pa::test {

/// A world with one canvas on the default 540 x 960 screen (half the reference resolution, so a
/// reference pixel is half a screen pixel) and helpers that drive the UI with mouse events through
/// the Input service, one frame per step.
struct UiFixture : ::testing::Test {
    TestWorld w;
    Input& input = w->Service<Input>();
    UiSystem& ui = w->Service<UiSystem>();
    SceneObject& root = w->CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();

    /// An object with a RectTransform placed by its centre in the parent's reference pixels,
    /// measured from the parent's lower-left corner.
    SceneObject& Box(const char* name, SceneObject& parent, Vec2 centre, Vec2 size) {
        SceneObject& o = w->CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors(Vec2(0.0f), Vec2(0.0f));
        rt.SetAnchoredPosition(centre);
        rt.SetSizeDelta(size);
        return o;
    }
    /// A box with an image.
    Image& ImageBox(const char* name, SceneObject& parent, Vec2 centre, Vec2 size) {
        return Box(name, parent, centre, size).AddComponent<Image>();
    }
    /// A box with an image and a button.
    Button& ButtonBox(const char* name, SceneObject& parent, Vec2 centre, Vec2 size) {
        Image& image = ImageBox(name, parent, centre, size);
        return image.object().AddComponent<Button>();
    }

    /// Screen point of a reference point on the default screen.
    static Vec2 Screen(Vec2 reference) { return reference * 0.5f; }

    static InputEvent Down(Vec2 p) { return Mouse(InputEvent::Kind::MouseDown, p); }
    static InputEvent Move(Vec2 p) { return Mouse(InputEvent::Kind::MouseMove, p); }
    static InputEvent Up(Vec2 p) { return Mouse(InputEvent::Kind::MouseUp, p); }
    static InputEvent Mouse(InputEvent::Kind kind, Vec2 p) {
        InputEvent e;
        e.kind = kind;
        e.x = p.x;
        e.y = p.y;
        return e;
    }

    void Press(Vec2 screen) { Step({Down(screen)}); }
    void Hold(Vec2 screen) { Step({Move(screen)}); }
    void Release(Vec2 screen) { Step({Up(screen)}); }
    void Tap(Vec2 screen) {
        Press(screen);
        Release(screen);
    }
    /// Feeds the events of one frame and steps it.
    void Step(const std::vector<InputEvent>& events) {
        for (const InputEvent& e : events)
            input.Feed(e);
        w.Frame();
    }
};

} // namespace pa::test
