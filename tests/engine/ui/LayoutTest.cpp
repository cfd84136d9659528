// Canvas scaling and rectangle layout: anchors, pivots, stretching and scales at two screens.
#include "UiFixture.h"

namespace pa {
namespace {

using Layout = test::UiFixture;

// Checks how canvas scale, anchors, pivots and parent scales turn reference pixels into screen
// rectangles, with the origin at the lower left and y pointing up. The tests set up RectTransforms
// under a canvas and compare the four edges through ExpectRect, whose label tells which case
// failed. ScreenRect is asked either with an explicit screen size or without one; the second form
// depends on the size last set on the input or on the UI service, so the order of those calls
// matters. The last test builds its own world to cover the case where only the service supplies
// the size.
void ExpectRect(const UiRect& r, Vec2 min, Vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

// The blend is geometric, not a plain average. For 1080 x 1080 against the 1080 x 1920 reference
// the ratios are 1 and 0.5625; match 0.5 gives sqrt(1 * 0.5625) = 0.75, where an average would
// give 0.78125. Match 0 takes the width ratio alone and match 1 the height ratio. A zero or
// negative side yields scale 1.
TEST_F(Layout, ScaleFactorBlendsWidthAndHeightRatios) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{540, 960}, 0.5f, 0.5f},   {{1080, 1920}, 0.5f, 1.0f},    {{1080, 1080}, 0.5f, 0.75f},
        {{1080, 1080}, 0.0f, 1.0f}, {{1080, 1080}, 1.0f, 0.5625f}, {{2160, 1920}, 0.0f, 2.0f},
        {{0, 960}, 0.5f, 1.0f},     {{540, -1}, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        // The cases share one canvas, so the match value has to be set again for each.
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST_F(Layout, AnchorsPivotsAndStretchingFollowTheScreen) {
    struct Case {
        const char* name;
        // The size is added to the span between the anchors: with equal anchors it is the whole
        // size, with stretched ones a negative value leaves a margin.
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Vec2 portraitMin, portraitMax; // 540 x 960: scale 0.5, canvas 1080 x 1920 reference pixels
        Vec2 squareMin, squareMax;     // 1080 x 1080: scale 0.75, canvas 1440 x 1440
    };
    // First row in portrait: the anchor is (1080, 1920), the offset moves the pivot to (1060,
    // 1890), and a 200 x 100 box hanging from its top right corner spans (860, 1790)-(1060, 1890),
    // halved to (430, 895)-(530, 945). The bottom bar is 1080 - 100 = 980 wide, which leaves 50 on
    // either side, or 25 screen pixels.
    const Case cases[] = {
        {"pinned top right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {200, 100},
         {430, 895},
         {530, 945},
         {915, 982.5f},
         {1065, 1057.5f}},
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {400, 200},
         {170, 430},
         {370, 530},
         {390, 465},
         {690, 615}},
        {"bottom bar with margins",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 50},
         {-100, 200},
         {25, 25},
         {515, 125},
         {37.5f, 37.5f},
         {1042.5f, 187.5f}},
        {"full screen",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {0, 0},
         {540, 960},
         {0, 0},
         {1080, 1080}},
        {"left half, pivot on the left",
         {0, 0},
         {0.5f, 1},
         {0, 0.5f},
         {10, 0},
         {-20, 0},
         {5, 0},
         {265, 960},
         {7.5f, 0},
         {532.5f, 1080}},
    };
    for (const Case& c : cases) {
        SceneObject& o = w->CreateObject(c.name, &root);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.position);
        rt.SetSizeDelta(c.size);
        ExpectRect(rt.ScreenRect({540, 960}), c.portraitMin, c.portraitMax,
                   std::string(c.name) + " portrait");
        ExpectRect(rt.ScreenRect({1080, 1080}), c.squareMin, c.squareMax,
                   std::string(c.name) + " square");
        // Without an argument ScreenRect follows the input's screen size, so it must now match the
        // square result. The fixture's portrait size is put back afterwards.
        input.SetScreenSize(1080, 1080);
        ExpectRect(rt.ScreenRect(), c.squareMin, c.squareMax, std::string(c.name) + " service");
        input.SetScreenSize(540, 960);
    }
}

TEST_F(Layout, ChildrenLiveInTheScaledRectOfTheirParent) {
    // A 400 x 400 panel in the middle, scaled by 2; a 100 x 50 child pinned 10 px from its
    // lower-left corner; a grandchild stretched over a plain object (no RectTransform) under it.
    SceneObject& panel = w->CreateObject("panel", &root);
    auto& panelRect = panel.AddComponent<RectTransform>();
    // Anchors and pivot keep their defaults, which centre the panel.
    panelRect.SetSizeDelta({400, 400});
    panel.transform().SetLocalScale({2, 2, 1});
    SceneObject& child = w->CreateObject("child", &panel);
    auto& childRect = child.AddComponent<RectTransform>();
    childRect.SetAnchors({0, 0}, {0, 0});
    childRect.SetPivot({0, 0});
    childRect.SetAnchoredPosition({10, 10});
    childRect.SetSizeDelta({100, 50});
    // group has no RectTransform, so fill must take its parent rect from child, further up, and
    // end up with the same edges.
    SceneObject& group = w->CreateObject("group", &child);
    SceneObject& fill = w->CreateObject("fill", &group);
    auto& fillRect = fill.AddComponent<RectTransform>();
    fillRect.SetAnchors({0, 0}, {1, 1});
    fillRect.SetSizeDelta({0, 0});

    ExpectRect(panelRect.ScreenRect({540, 960}), {70, 280}, {470, 680}, "panel portrait");
    // The panel's scale applies to the child's offset as well as its size. The scaled panel starts
    // at (140, 560); adding 10 * 2 gives (160, 580), and halving gives (80, 290).
    ExpectRect(childRect.ScreenRect({540, 960}), {80, 290}, {180, 340}, "child portrait");
    ExpectRect(fillRect.ScreenRect({540, 960}), {80, 290}, {180, 340}, "fill portrait");
    ExpectRect(childRect.ScreenRect({1080, 1080}), {255, 255}, {405, 330}, "child square");
    ExpectRect(fillRect.ScreenRect({1080, 1080}), {255, 255}, {405, 330}, "fill square");

    // Scaling the panel back down moves the child towards the panel's pivot.
    panel.transform().SetLocalScale({1, 1, 1});
    ExpectRect(childRect.ScreenRect({540, 960}), {175, 385}, {225, 410}, "child unscaled");
    EXPECT_TRUE(childRect.Contains({200, 400}));
    // This point lay inside the child while the panel was scaled by 2, so a rect kept from before
    // would still contain it.
    EXPECT_FALSE(childRect.Contains({100, 300}));
}

TEST_F(Layout, TransformPositionOffsetsAndScreenPlacementFindsThePivot) {
    // A label pinned to the top centre, as a HUD has it; a tween on its local position slides it.
    SceneObject& label = w->CreateObject("label", &root);
    auto& rt = label.AddComponent<RectTransform>();
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.SetAnchoredPosition({0, -100});
    rt.SetSizeDelta({400, 100});
    // The local position adds to the anchored one: 1920 - 100 - 236 = 1584 is the centre, so the
    // label spans 1534 to 1634, or 767 to 817 on screen.
    label.transform().SetLocalPosition({0, -236, 0});
    ExpectRect(rt.ScreenRect(), {170, 767}, {370, 817}, "slid label");

    // A marker under a scaled, offset panel jumps to a tap at either screen size.
    SceneObject& panel = w->CreateObject("panel", &root);
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.SetAnchors({0, 0}, {1, 1});
    panelRect.SetSizeDelta({-200, -200});
    panel.transform().SetLocalScale({1.5f, 1.5f, 1});
    SceneObject& marker = w->CreateObject("marker", &panel);
    auto& markerRect = marker.AddComponent<RectTransform>();
    markerRect.SetPivot({0, 1});
    // Starts the marker with an offset of its own, which SetScreenPosition has to account for
    // along with the panel's margins and scale.
    marker.transform().SetLocalPosition({5, 5, 0});
    for (const Vec2 screen : {Vec2(540, 960), Vec2(1080, 1080)}) {
        input.SetScreenSize(int(screen.x), int(screen.y));
        markerRect.SetScreenPosition({123, 456});
        EXPECT_NEAR(markerRect.ScreenPosition().x, 123.0f, 1e-3f) << screen.x;
        EXPECT_NEAR(markerRect.ScreenPosition().y, 456.0f, 1e-3f) << screen.x;
        // With pivot (0, 1) the rect's left and top edges pass through the pivot. Checking them
        // against the target catches an error that the setter and ScreenPosition might share.
        EXPECT_NEAR(markerRect.ScreenRect().min.x, 123.0f, 1e-3f) << "pivot on the left";
        EXPECT_NEAR(markerRect.ScreenRect().max.y, 456.0f, 1e-3f) << "pivot on the top";
    }
}

// A plain TEST without the fixture, so nothing here sets a size on an input. A rect stretched over
// the canvas with no size delta equals the screen at any scale, which makes it show the size in
// use.
TEST(LayoutWithoutInput, UsesTheScreenSizeSetOnTheUi) {
    test::TestWorld w;
    SceneObject& root = w->CreateObject("Canvas");
    root.AddComponent<Canvas>();
    auto& rt = w->CreateObject("full", &root).AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    ExpectRect(rt.ScreenRect(), {0, 0}, UiSystem::kDefaultScreen, "default");
    w->Service<UiSystem>().SetScreenSize({720, 1280});
    // rt was not touched since the first check; its rect is expected to follow the new size by
    // itself.
    ExpectRect(rt.ScreenRect(), {0, 0}, {720, 1280}, "set");
}

} // namespace
} // namespace pa
