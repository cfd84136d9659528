// The draw list: what the renderer is asked to draw, in which order and where.
#include "UiFixture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"

namespace pa {
namespace {

using test::UiFixture;

// Builds a small screen of images, a text and a button, then checks the list that BuildUiDrawList
// makes from it: the order of the items, and the rects, sizes and tints they carry. Each test
// changes the tree or the input and builds a fresh list, so nothing carries over from an earlier
// one. Members initialise in declaration order, which is also the order in which siblings are
// drawn here; panel must stay above title and bar, whose initialisers use its object.
struct Hud : UiFixture {
    // bg is given this sprite's address, and ItemsCarryWhatTheRendererNeeds compares that same
    // pointer in the list.
    Sprite rounded;
    Image& bg = ImageBox("bg", root, {540, 960}, {1080, 1920});
    Image& panel = ImageBox("panel", root, {540, 1500}, {800, 400});
    Text& title = Box("title", panel.object(), {400, 300}, {600, 100}).AddComponent<Text>();
    Image& bar = ImageBox("bar", panel.object(), {400, 100}, {600, 40});
    Image& hidden = ImageBox("hidden", root, {540, 200}, {100, 100});
    Button& button = ButtonBox("button", root, {540, 700}, {300, 120});

    Hud() {
        rounded.SetShape(Sprite::Shape::Rounded);
        rounded.SetCornerRadius(24);
        bg.SetSprite(&rounded);
        bar.SetFillMethod(Image::FillMethod::Horizontal);
        bar.SetFillAmount(0.4f);
        title.SetText("Level 3");
        title.SetFontSize(48);
        title.SetColor({1, 1, 0, 1});
        title.SetAlignment(Text::Alignment::Top);
        title.SetBold(true);
        title.SetOutline(true);
        title.SetOutlineWidth(4);
        // An inactive object gives no item, so the untouched screen lists five: bg, panel, title,
        // bar, button.
        hidden.object().SetActive(false);
    }
    // w_ and h_ are the screen size in pixels; the names come back in drawing order, first drawn
    // first.
    std::vector<std::string> Names(float w_, float h_) {
        std::vector<std::string> names;
        for (const UiDrawItem& item : BuildUiDrawList(w.world(), w_, h_))
            names.push_back(item.object->name());
        return names;
    }
};

TEST_F(Hud, DrawsCanvasesBySortOrderThenHierarchy) {
    SceneObject& popupRoot = w->CreateObject("PopupCanvas");
    // Sort orders -1 and 1 put these two canvases on either side of the fixture's own, although
    // both are created after it.
    popupRoot.AddComponent<Canvas>().SetSortOrder(1);
    ImageBox("popup", popupRoot, {540, 960}, {200, 200});
    SceneObject& backRoot = w->CreateObject("BackCanvas");
    backRoot.AddComponent<Canvas>().SetSortOrder(-1);
    ImageBox("back", backRoot, {540, 960}, {200, 200});
    // A canvas inside another draws in its place in the hierarchy, whatever its sort order.
    SceneObject& nested = Box("nested", panel.object(), {100, 100}, {50, 50});
    nested.AddComponent<Canvas>().SetSortOrder(100);
    nested.AddComponent<Image>();

    EXPECT_EQ(Names(540, 960), (std::vector<std::string>{"back", "bg", "panel", "title", "bar",
                                                         "nested", "button", "popup"}));

    bar.object().SetSiblingIndex(0);
    title.SetEnabled(false);
    backRoot.GetComponent<Canvas>()->SetEnabled(false);
    // Once active, hidden takes its place among root's children: after panel and all panel holds,
    // before button, which was made later.
    hidden.object().SetActive(true);
    EXPECT_EQ(Names(540, 960), (std::vector<std::string>{"bg", "panel", "bar", "nested", "hidden",
                                                         "button", "popup"}));
}

// The list follows the tree, whatever order the graphics were made in, and what a graphic or a
// canvas becomes shows in the next list.
TEST_F(Hud, FollowsTheTreeAsGraphicsAndCanvasesComeAndGo) {
    // Made after button, so group and what it holds come last under root.
    SceneObject& group = Box("group", root, {540, 960}, {400, 400});
    SceneObject& inner = Box("inner", group, {200, 200}, {100, 100});
    inner.AddComponent<Image>();
    group.AddComponent<Image>(); // made after its child, drawn before it
    Canvas& hiding = group.AddComponent<Canvas>();
    using List = std::vector<std::string>;
    const List shown{"bg", "panel", "title", "bar", "button", "group", "inner"};
    EXPECT_EQ(Names(540, 960), shown);

    // A disabled canvas inside another hides what it holds, its own object included.
    hiding.SetEnabled(false);
    EXPECT_EQ(Names(540, 960), (List{"bg", "panel", "title", "bar", "button"}));
    hiding.SetEnabled(true);
    EXPECT_EQ(Names(540, 960), shown);

    // Only the components go: the object inner stays in the tree and can take a Text below. The
    // fixture's bar reference must not be used after the next line.
    w->DestroyImmediate(*inner.GetComponent<Image>());
    w->DestroyImmediate(bar);
    EXPECT_EQ(Names(540, 960), (List{"bg", "panel", "title", "button", "group"}));
    inner.AddComponent<Text>().SetText("again");
    EXPECT_EQ(Names(540, 960), (List{"bg", "panel", "title", "button", "group", "inner"}));
}

TEST_F(Hud, ItemsCarryWhatTheRendererNeeds) {
    for (const Vec2 screen : {Vec2(540, 960), Vec2(1080, 1080)}) {
        // On 540 x 960 the factor is 0.5, so the title's font of 48 becomes 24 pixels, its outline
        // of 4 becomes 2 and its width of 600 becomes 300.
        const float s = canvas.ScaleFactor(screen);
        const std::vector<UiDrawItem> items = BuildUiDrawList(w.world(), screen.x, screen.y);
        // Stops the test before the fixed indexes below could read past the end.
        ASSERT_EQ(items.size(), 5u);
        const UiDrawItem& bgItem = items[0];
        EXPECT_EQ(bgItem.kind, UiDrawItem::Kind::Quad);
        EXPECT_EQ(bgItem.sprite, &rounded);
        EXPECT_FLOAT_EQ(bgItem.pixelScale, s);
        EXPECT_NEAR(bgItem.rect.min.x, 0.0f, 1e-3f);
        EXPECT_NEAR(bgItem.rect.max.y, 1920 * s, 1e-3f);

        const UiDrawItem& titleItem = items[2];
        EXPECT_EQ(titleItem.kind, UiDrawItem::Kind::Text);
        EXPECT_EQ(titleItem.text, "Level 3");
        EXPECT_FLOAT_EQ(titleItem.fontPixels, 48 * s);
        EXPECT_FLOAT_EQ(titleItem.outlinePixels, 4 * s);
        EXPECT_EQ(titleItem.color, Color(1, 1, 0, 1));
        EXPECT_EQ(titleItem.alignment, Text::Alignment::Top);
        EXPECT_TRUE(titleItem.bold && titleItem.outline);
        EXPECT_NEAR(titleItem.rect.size().x, 600 * s, 1e-3f);

        const UiDrawItem& barItem = items[3];
        // An image without a sprite is still listed, with a null sprite and its fill settings.
        EXPECT_EQ(barItem.sprite, nullptr);
        EXPECT_EQ(barItem.fillMethod, Image::FillMethod::Horizontal);
        EXPECT_FLOAT_EQ(barItem.fillAmount, 0.4f);
        EXPECT_EQ(items[4].tint, Color(1.0f));
    }
}

TEST_F(Hud, ScaledTextAndPressedTintReachTheList) {
    button.object().transform().SetLocalScale({1.5f, 1.5f, 1});
    Press(Screen({540, 700}));
    const std::vector<UiDrawItem> held = BuildUiDrawList(w.world(), 540, 960);
    EXPECT_EQ(held.back().tint, Selectable::kPressedTint);
    // 300 units at screen factor 0.5 and the button's own scale of 1.5 make 225 pixels.
    EXPECT_NEAR(held.back().rect.size().x, 300 * 0.5f * 1.5f, 1e-3f);
    Release(Screen({540, 700}));
    EXPECT_EQ(BuildUiDrawList(w.world(), 540, 960).back().tint, Color(1.0f));

    panel.object().transform().SetLocalScale({2, 2, 1});
    // Item 2 is the title, which inherits its parent's scale: 48 * 0.5 * 2 = 48.
    EXPECT_FLOAT_EQ(BuildUiDrawList(w.world(), 540, 960)[2].fontPixels, 48.0f);
}

TEST_F(Hud, NothingIsDrawnOnAnEmptyScreenOrWithoutUi) {
    EXPECT_TRUE(BuildUiDrawList(w.world(), 0, 960).empty());
    EXPECT_TRUE(BuildUiDrawList(w.world(), 540, 0).empty());
    // This world has an object but no canvas, so even a screen of normal size gives an empty list.
    test::TestWorld bare;
    bare->CreateObject("not ui").transform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(BuildUiDrawList(bare.world(), 540, 960).empty());
}

} // namespace
} // namespace pa
