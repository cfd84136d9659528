// The HUD layout check the games' tests use: it finds overlapping elements, elements off the
// screen and elements over the play area's colliders, and lets panels hold their own children.
#include "UiFixture.h"
#include "engine/input/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/HudLayout.h"

#include <gmock/gmock.h>

namespace pa {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using HudLayoutCheck = test::UiFixture;

TEST_F(HudLayoutCheck, ListsOverlapsOffScreenElementsAndCoveredCollidersByPath) {
    // On 540 x 960 a reference pixel is half a screen pixel.
    Image& panel = ImageBox("Panel", root, {300, 1700}, {400, 200});
    ImageBox("Icon", panel.object(), {100, 100}, {160, 160}); // its own child: fine
    const Vec2 screen{540, 960};
    EXPECT_THAT(test::HudLayoutProblems(w.world(), screen), IsEmpty());

    // A badge partly over the panel, a label hanging off the right edge.
    ImageBox("Badge", root, {550, 1700}, {200, 100});
    Box("Label", root, {1050, 300}, {200, 80}).AddComponent<Text>().SetText("far right");
    EXPECT_THAT(
        test::HudLayoutProblems(w.world(), screen),
        ElementsAre(HasSubstr("Canvas/Label (475,130)-(575,170) is off the screen at 540x960"),
                    HasSubstr("Canvas/Panel (50,800)-(250,900) overlaps Canvas/Badge "
                              "(225,825)-(325,875) at 540x960")));

    // A shade over the whole screen hides all of that; a dialog on it is checked.
    SceneObject& shade = ImageBox("Shade", root, {540, 960}, {1080, 1920}).object();
    ImageBox("Dialog", shade, {540, 960}, {300, 300});
    EXPECT_THAT(test::HudLayoutProblems(w.world(), screen), IsEmpty());
    ImageBox("Close", shade, {680, 1100}, {100, 100});
    EXPECT_THAT(test::HudLayoutProblems(w.world(), screen),
                ElementsAre(HasSubstr("Canvas/Shade/Dialog (195,405)-(345,555) overlaps "
                                      "Canvas/Shade/Close")));
}

TEST_F(HudLayoutCheck, FindsElementsOverTheCamerasViewOfInteractiveColliders) {
    SceneObject& eye = w->CreateObject("Camera");
    eye.AddComponent<Camera>().SetMain(true);
    eye.transform().SetLocalPosition({0, 0, -10});
    SceneObject& target = w->CreateObject("Target");
    target.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    SceneObject& floor = w->CreateObject("Floor");
    floor.transform().SetLocalPosition({0, -3, 0});
    floor.AddComponent<BoxCollider>().SetSize({40, 0.1f, 40});
    w.Frame();
    ImageBox("Centre Button", root, {540, 960}, {100, 100});
    ImageBox("Low Corner", root, {100, 100}, {100, 100});
    SceneObject& shade = ImageBox("Shade", root, {540, 960}, {1080, 1920}).object();
    shade.SetActive(false);

    test::HudLayoutOptions onlyTarget;
    onlyTarget.interactive = [](const Collider& c) { return c.object().name() == "Target"; };
    EXPECT_THAT(test::HudLayoutProblems(w.world(), {540, 960}, onlyTarget),
                ElementsAre(HasSubstr("Canvas/Centre Button (245,455)-(295,505) covers Target")));
    // Every collider by default: the floor too, running under the camera along the lower screen.
    EXPECT_THAT(test::HudLayoutProblems(w.world(), {540, 960}),
                ElementsAre(HasSubstr("Centre Button"),
                            HasSubstr("Low Corner (25,25)-(75,75) covers Floor")));
    // A shade over everything hides the play area with the rest.
    shade.SetActive(true);
    EXPECT_THAT(test::HudLayoutProblems(w.world(), {540, 960}), IsEmpty());
    shade.SetActive(false);
    // On its side the screen leaves the button, placed from the lower-left corner, beside the box.
    EXPECT_THAT(test::HudLayoutProblems(w.world(), {960, 540}, onlyTarget), IsEmpty());
}

} // namespace
} // namespace pa
