// Hit testing: which graphic and which control a press reaches, and when the UI keeps the pointer.
#include "UiFixture.h"
#include "engine/input/Camera.h"
#include "engine/physics/BoxCollider.h"

namespace pa {
namespace {

using test::UiFixture;
using Routing = test::UiFixture;

// Two 200 x 200 images overlapping in x 200..300 (reference pixels): under is drawn first.
struct Overlap : UiFixture {
    Image& under = ImageBox("under", root, {200, 500}, {200, 200});
    Image& over = ImageBox("over", root, {300, 500}, {200, 200});
    const Vec2 both = Screen({250, 500});
    const Vec2 underOnly = Screen({150, 500});
};

TEST_F(Overlap, TopmostRaycastTargetWins) {
    EXPECT_EQ(ui.Raycast(both), &over);
    EXPECT_EQ(ui.Raycast(underOnly), &under);
    EXPECT_EQ(ui.Raycast(Screen({700, 500})), nullptr);

    over.SetRaycastTarget(false);
    EXPECT_EQ(ui.Raycast(both), &under);
    over.SetRaycastTarget(true);

    over.object().SetActive(false);
    EXPECT_EQ(ui.Raycast(both), &under);
    over.object().SetActive(true);

    over.SetEnabled(false);
    EXPECT_EQ(ui.Raycast(both), &under);
    over.SetEnabled(true);

    root.SetActive(false);
    EXPECT_EQ(ui.Raycast(both), nullptr);
}

TEST_F(Overlap, HierarchyOrderDecidesNotCreationOrder) {
    over.object().SetSiblingIndex(0);
    EXPECT_EQ(ui.Raycast(both), &under);

    // A child is drawn right after its parent, so a later sibling of the parent covers it.
    Image& child = ImageBox("child", over.object(), {130, 100}, {100, 100}); // x 280..380 of root
    EXPECT_EQ(ui.Raycast(Screen({290, 500})), &under);
    EXPECT_EQ(ui.Raycast(Screen({330, 500})), &child);
}

TEST_F(Overlap, HigherSortOrderCanvasIsOnTop) {
    SceneObject& popupRoot = w->CreateObject("Popup");
    Canvas& popup = popupRoot.AddComponent<Canvas>();
    Image& cover = ImageBox("cover", popupRoot, {250, 500}, {100, 100});
    EXPECT_EQ(ui.Raycast(both), &cover);

    popup.SetSortOrder(-1);
    EXPECT_EQ(ui.Raycast(both), &over);

    canvas.SetSortOrder(-2);
    EXPECT_EQ(ui.Raycast(both), &cover);

    popup.SetEnabled(false);
    EXPECT_EQ(ui.Raycast(both), &over);
    EXPECT_EQ(ui.Canvases(), std::vector<Canvas*>{&canvas});
}

TEST_F(Overlap, HitsFollowScaleAndScreenSize) {
    over.object().transform().SetLocalScale({0.5f, 0.5f, 1}); // now x 250..350 of root
    EXPECT_EQ(ui.Raycast(Screen({240, 500})), &under);
    EXPECT_EQ(ui.Raycast(Screen({260, 500})), &over);

    input.SetScreenSize(1080, 1920); // a reference pixel is a screen pixel
    EXPECT_EQ(ui.Raycast({260, 500}), &over);
    EXPECT_EQ(ui.Raycast({360, 500}), nullptr);
}

TEST_F(Routing, PressReachesTheNearestInteractiveControlAbove) {
    Button& button = ButtonBox("button", root, {500, 500}, {300, 100});
    SceneObject& label = Box("label", button.object(), {150, 50}, {300, 100});
    Text& text = label.AddComponent<Text>();
    const Vec2 p = Screen({500, 500});

    // A label catches nothing by default; the button's own image is hit.
    EXPECT_EQ(ui.Raycast(p), button.targetGraphic());
    text.SetRaycastTarget(true);
    EXPECT_EQ(ui.Raycast(p), &text);
    EXPECT_EQ(ui.SelectableAt(p), &button);

    // A knob slider that is not interactable lets the press on to the button holding it.
    Slider& knob = label.AddComponent<Slider>();
    EXPECT_EQ(ui.SelectableAt(p), &knob);
    knob.SetInteractable(false);
    EXPECT_EQ(ui.SelectableAt(p), &button);

    button.SetEnabled(false);
    EXPECT_EQ(ui.SelectableAt(p), nullptr);
    EXPECT_EQ(ui.Raycast(p), &text);
}

// A wall of collider in front of the camera that counts the presses reaching it.
class PressCounter : public Component {
public:
    int downs = 0;
    int ups = 0;
    void OnPointerDown() override { ++downs; }
    void OnPointerUp() override { ++ups; }
};

TEST_F(Routing, UiKeepsThePointerForEveryFrameOfAPressThatLandedOnIt) {
    w->CreateObject("camera").AddComponent<Camera>().SetMain(true);
    SceneObject& wall = w->CreateObject("wall");
    wall.transform().SetPosition({0, 0, 10});
    wall.AddComponent<BoxCollider>().SetSize({100, 100, 1});
    PressCounter& world = wall.AddComponent<PressCounter>();
    ImageBox("panel", root, {500, 500}, {200, 200});
    const Vec2 on = Screen({500, 500});
    const Vec2 off = Screen({900, 1500});

    Press(off);
    EXPECT_FALSE(ui.pointerClaimed());
    EXPECT_EQ(world.downs, 1);
    Hold(on);
    EXPECT_FALSE(ui.pointerClaimed()) << "a press that began on the world stays with the world";
    Release(on);
    EXPECT_FALSE(ui.pointerClaimed());
    EXPECT_EQ(world.ups, 1);

    Press(on);
    EXPECT_TRUE(ui.pointerClaimed()) << "an image without a control still shields the world";
    EXPECT_TRUE(input.pointerClaimed());
    EXPECT_EQ(world.downs, 1);
    Hold(off);
    EXPECT_TRUE(input.pointerClaimed());
    Release(off);
    EXPECT_TRUE(input.pointerClaimed());
    EXPECT_EQ(world.ups, 1);
    w.Frame();
    EXPECT_FALSE(input.pointerClaimed());

    Step({Down(on), Up(on)});
    EXPECT_TRUE(input.pointerClaimed()) << "a press and release in one frame";
    EXPECT_EQ(world.downs, 1);
}

} // namespace
} // namespace pa
