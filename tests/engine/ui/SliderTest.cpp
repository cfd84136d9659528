// Sliders: clamping and rounding of the value, change notifications, dragging, fill and handle.
#include "UiFixture.h"

namespace pa {
namespace {

using test::UiFixture;

// An 800 x 40 slider (x 140..940 reference pixels) with the usual fill and handle areas.
struct Sliders : UiFixture {
    // Members are initialised in declaration order, so this vector exists before Build() registers
    // the listener that appends to it.
    std::vector<float> changes;
    // Build() runs during member initialisation and uses w and root, which the base fixture has
    // constructed by then. The two rect pointers below read the slider, so they must stay after
    // it.
    Slider& slider = Build();
    RectTransform* fill = slider.fillRect();
    RectTransform* handle = slider.handleRect();

    Slider& Build() {
        SceneObject& o = Box("slider", root, {540, 500}, {800, 40});
        o.AddComponent<Image>();
        // Anchors from (0,0) to (1,1) with a zero size delta make a rect exactly as large as its
        // parent. The two areas, the fill and the handle all start this way.
        auto stretched = [&](const char* name, SceneObject& parent) -> SceneObject& {
            SceneObject& s = w->CreateObject(name, &parent);
            auto& rt = s.AddComponent<RectTransform>();
            rt.SetAnchors({0, 0}, {1, 1});
            rt.SetSizeDelta({0, 0});
            return s;
        };
        SceneObject& fillObject = stretched("fill", stretched("fillArea", o));
        fillObject.AddComponent<Image>();
        SceneObject& handleObject = stretched("handle", stretched("handleArea", o));
        // Once the slider puts both x anchors of the handle on one point, this delta alone gives
        // its width: 40 reference pixels, or 20 on the screen.
        handleObject.GetComponent<RectTransform>()->SetSizeDelta({40, 0});
        handleObject.AddComponent<Image>();
        Slider& s = o.AddComponent<Slider>();
        s.SetFillRect(fillObject.GetComponent<RectTransform>());
        s.SetHandleRect(handleObject.GetComponent<RectTransform>());
        // Adds one entry per notification, in order. Tests that set up a value or a range first
        // clear the list before the part they check.
        s.onValueChanged().AddListener(w.world(), [this](float v) { changes.push_back(v); });
        return s;
    }
    // Screen point at fraction t along the slider.
    static Vec2 At(float t) { return Screen({140.0f + 800.0f * t, 500.0f}); }
};

TEST_F(Sliders, ValueStaysInTheRange) {
    struct Case {
        float min, max;
        bool whole;
        float input, value;
    };
    // The cases share one slider, so each starts from the state the previous one left. -2.5 gives
    // -3, so halves round away from zero. With min 1 and max 0 the range still works: 2 is held to
    // 1 and 0.25 passes. In 0.2..0.8 with whole numbers, 0.9 would round to 1, but the limit wins
    // and the value is 0.8, not a whole number.
    const Case cases[] = {
        {0, 1, false, 0.4f, 0.4f},      {0, 1, false, 1.5f, 1.0f}, {0, 1, false, -0.2f, 0.0f},
        {0, 10, true, 3.4f, 3.0f},      {0, 10, true, 3.6f, 4.0f}, {0, 10, true, 12.0f, 10.0f},
        {-5, 5, true, -2.5f, -3.0f},    {1, 0, false, 2.0f, 1.0f}, {1, 0, false, 0.25f, 0.25f},
        {0.2f, 0.8f, true, 0.9f, 0.8f},
    };
    for (const Case& c : cases) {
        slider.SetMinValue(c.min);
        slider.SetMaxValue(c.max);
        slider.SetWholeNumbers(c.whole);
        // Comes after the limits because changing them can move the value as well; the last call
        // decides what is compared.
        slider.SetValue(c.input);
        EXPECT_FLOAT_EQ(slider.value(), c.value)
            << c.input << " in " << c.min << ".." << c.max << (c.whole ? " whole" : "");
    }
}

TEST_F(Sliders, SteppingTowardsAnEndLandsExactlyOnIt) {
    int steps = 0;
    // The exact comparison is the point of the test: five steps reach 0.85 and the sixth, 1.02,
    // must be clamped to exactly 1. The step limit ends the loop if that never happens.
    while (slider.value() != 1.0f && steps < 100) {
        slider.SetValue(slider.value() + 0.17f);
        ++steps;
    }
    EXPECT_EQ(steps, 6);
    while (slider.value() != 0.0f && steps < 100) {
        slider.SetValue(slider.value() - 0.17f);
        ++steps;
    }
    EXPECT_EQ(steps, 12);
}

TEST_F(Sliders, ListenersHearOnlyRealChanges) {
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    // Moves the value silently, so 0.7 is missing from the expected list. The next call still
    // reports 1 because it differs from 0.7.
    slider.SetValueWithoutNotify(0.7f);
    slider.SetValue(3.0f);
    slider.SetValue(2.0f); // clamped to the same 1
    // Lowering the maximum below the current value 1 pulls the value down to 0.6, and that counts
    // as a change.
    slider.SetMaxValue(0.6f);
    slider.SetMaxValue(2.0f); // the value stays 0.6
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f, 0.6f}));
    EXPECT_FLOAT_EQ(slider.value(), 0.6f);
}

TEST_F(Sliders, FillAndHandleFollowTheValue) {
    struct Case {
        Slider::Direction direction;
        Vec2 fillMin, fillMax, handleMin, handleMax;
    };
    // At value 0.3 the reversed directions measure from the far end, so their fill begins at 1 -
    // 0.3 = 0.7. Along the slider both handle anchors share one coordinate; across it they span 0
    // to 1.
    const Case cases[] = {
        {Slider::Direction::LeftToRight, {0, 0}, {0.3f, 1}, {0.3f, 0}, {0.3f, 1}},
        {Slider::Direction::RightToLeft, {0.7f, 0}, {1, 1}, {0.7f, 0}, {0.7f, 1}},
        {Slider::Direction::BottomToTop, {0, 0}, {1, 0.3f}, {0, 0.3f}, {1, 0.3f}},
        {Slider::Direction::TopToBottom, {0, 0.7f}, {1, 1}, {0, 0.7f}, {1, 0.7f}},
    };
    slider.SetValue(0.3f);
    for (const Case& c : cases) {
        // The value is not set again here, so changing the direction must move the fill and handle
        // by itself.
        slider.SetDirection(c.direction);
        const int d = static_cast<int>(c.direction);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(fill->anchorMin()[i], c.fillMin[i], 1e-6f) << d;
            EXPECT_NEAR(fill->anchorMax()[i], c.fillMax[i], 1e-6f) << d;
            EXPECT_NEAR(handle->anchorMin()[i], c.handleMin[i], 1e-6f) << d;
            EXPECT_NEAR(handle->anchorMax()[i], c.handleMax[i], 1e-6f) << d;
        }
    }
    slider.SetDirection(Slider::Direction::LeftToRight);
    const UiRect handleRect = handle->ScreenRect();
    EXPECT_NEAR(handleRect.center().x, At(0.3f).x, 1e-3f);
    EXPECT_NEAR(handleRect.size().x, 20.0f, 1e-3f);

    // A fill image with a fill method shows the value as its fill amount instead.
    Image& fillImage = *fill->object().GetComponent<Image>();
    fillImage.SetFillMethod(Image::FillMethod::Horizontal);
    slider.SetValue(0.8f);
    EXPECT_FLOAT_EQ(fillImage.fillAmount(), 0.8f);
    // The anchor still holds 0.3 from the earlier layout: with a fill method set, the new value
    // 0.8 goes to the fill amount and the rect is left alone.
    EXPECT_NEAR(fill->anchorMax().x, 0.3f, 1e-6f);
}

TEST_F(Sliders, PressAndDragSetTheValue) {
    // The handle is centred on x 140 while the value is 0, so this press at x 340 is off it and
    // the value jumps to the pointer.
    Press(At(0.25f));
    EXPECT_NEAR(slider.value(), 0.25f, 1e-5f);
    Hold(At(0.75f));
    EXPECT_NEAR(slider.value(), 0.75f, 1e-5f);
    Hold({1000, 2000}); // far past the end and off the slider: still dragging
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    Release(At(0.5f));
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    Hold(At(0.1f));
    EXPECT_FLOAT_EQ(slider.value(), 1.0f) << "no drag without a press";
    // The three changes are 0.25, 0.75 and 1. Neither the release at 0.5 nor the move after it
    // adds one.
    ASSERT_EQ(changes.size(), 3u);

    slider.SetDirection(Slider::Direction::RightToLeft);
    // A quarter of the way from the left is three quarters from the right end, where the value now
    // starts.
    Press(At(0.25f));
    Release(At(0.25f));
    EXPECT_NEAR(slider.value(), 0.75f, 1e-5f);
}

TEST_F(Sliders, PressOnTheHandleKeepsItUnderThePointer) {
    slider.SetValue(0.5f); // handle over x 520..560
    changes.clear();
    // The press is 10 reference pixels right of the handle's centre at 540. That offset is kept
    // while dragging: the pointer at 630 puts the centre at 620, and (620 - 140) / 800 = 0.6.
    Press(Screen({550, 500}));
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    Hold(Screen({630, 500}));
    EXPECT_NEAR(slider.value(), 0.6f, 1e-5f);
    Release(Screen({630, 500}));
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(Sliders, WholeNumbersDragInSteps) {
    slider.SetMaxValue(10.0f);
    slider.SetWholeNumbers(true);
    changes.clear();
    // The pointer gives 3.4, 3.6 and 3.7, which round to 3, 4 and 4. The last move changes nothing
    // and is not reported.
    Press(At(0.34f));
    Hold(At(0.36f));
    Hold(At(0.37f));
    Release(At(0.37f));
    EXPECT_EQ(changes, (std::vector<float>{3.0f, 4.0f}));
}

TEST_F(Sliders, NotInteractableIgnoresThePointer) {
    slider.SetInteractable(false);
    Press(At(0.5f));
    Hold(At(0.9f));
    // The slider refuses the value change but still claims the pointer.
    EXPECT_TRUE(ui.pointerClaimed());
    Release(At(0.9f));
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);

    slider.SetInteractable(true);
    Press(At(0.5f));
    // Turned off in the middle of a drag, the slider keeps the 0.5 from the press and ignores the
    // later move.
    slider.SetInteractable(false);
    Hold(At(0.9f));
    Release(At(0.9f));
    EXPECT_NEAR(slider.value(), 0.5f, 1e-5f);
}

} // namespace
} // namespace pa
