// Whether a frame would draw what the last drawn one did: every change a player could see counts,
// and nothing else does.
#include "engine/render/FrameMemo.h"

#include "engine/core/World.h"
#include "engine/render/SceneWalk.h"
#include "engine/ui/Sprite.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/TextureImage.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>

namespace pa {
namespace {

// A frame with a mesh (material and image), a label, an interface quad and text, and a particle.
struct Frame {
    // The mesh, label and quad entries point at this frame's own members. A test can therefore
    // change a material or a text without touching the list, as a game does between frames. A
    // copied Frame would still point into the original, so it is handed on by reference.
    Frame() {
        MeshDraw mesh;
        mesh.material = &material;
        mesh.image = &image;
        list.meshes.push_back(mesh);
        LabelDraw label;
        label.text = &labelText;
        list.labels.push_back(label);
        UiDrawItem quad;
        quad.sprite = &sprite;
        list.ui.push_back(quad);
        UiDrawItem text;
        text.kind = UiDrawItem::Kind::Text;
        text.text = "Play";
        list.ui.push_back(text);
        list.particles.push_back({});
    }
    // Asks with the same size that the tests pass to Remember, so a difference can come only from
    // the list, the view or what they point to.
    bool Same() const { return memo.Same(list, view, 540, 960); }

    Material material;
    TextureImage image{2, 2};
    std::string labelText = "12";
    Sprite sprite;
    DrawList list;
    RenderView view;
    FrameMemo memo;
};

TEST(FrameMemo, ANothingChangedFrameIsTheSameAndForgettingOrNothingHeldIsNot) {
    Frame f;
    EXPECT_FALSE(f.Same()); // nothing drawn yet
    f.memo.Remember(f.list, f.view, 540, 960);
    EXPECT_TRUE(f.Same());
    // The list and view are unchanged, but a picture one pixel wider has to be drawn again.
    EXPECT_FALSE(f.memo.Same(f.list, f.view, 541, 960));
    // After Forget there is nothing to compare with, so even an unchanged frame counts as
    // different.
    f.memo.Forget();
    EXPECT_FALSE(f.Same());
}

TEST(FrameMemo, EveryVisibleChangeMakesTheFrameDiffer) {
    struct Case {
        const char* what;
        std::function<void(Frame&)> change;
    };
    // Some cases alter an entry of the list, others the object behind an entry's pointer. In the
    // second kind the pointer stays equal, so comparing the entries' pointers alone would miss the
    // change and leave an old picture on screen.
    const Case cases[] = {
        {"mesh moved", [](Frame& f) { f.list.meshes[0].model[3].x = 1.0f; }},
        {"mesh gone", [](Frame& f) { f.list.meshes.clear(); }},
        {"material colour changed in place",
         [](Frame& f) {
             // The draw entry still holds the same material address; only the colour behind it
             // differs.
             f.material.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
         }},
        {"material faded in place", [](Frame& f) { f.material.SetAlpha(0.5f); }},
        {"material texture changed", [](Frame& f) { f.material.SetTexture("stone.png"); }},
        {"image painted in place",
         [](Frame& f) {
             // Neither the address nor the 2x2 size of the image changes here, just its contents.
             f.image.Fill({0.0f, 0.0f, 1.0f, 1.0f});
         }},
        {"label text changed in place", [](Frame& f) { f.labelText = "13"; }},
        {"particle moved", [](Frame& f) { f.list.particles[0].position.y = 0.1f; }},
        {"interface text changed", [](Frame& f) { f.list.ui[1].text = "Pause"; }},
        {"interface fill changed", [](Frame& f) { f.list.ui[0].fillAmount = 0.5f; }},
        {"sprite image changed in place", [](Frame& f) { f.sprite.SetImage("coin.png"); }},
        {"camera turned", [](Frame& f) { f.view.rotation = Quat(0.0f, 0.0f, 1.0f, 0.0f); }},
        {"clear colour changed", [](Frame& f) { f.view.clearColor.r = 0.0f; }},
        {"light dimmed", [](Frame& f) { f.list.light.intensity = 0.1f; }},
        {"a cloth shown", [](Frame& f) { f.list.surfaces.push_back({}); }},
    };
    for (const Case& c : cases) {
        // A fresh frame for each case keeps one change from hiding a later one that goes
        // unnoticed.
        Frame f;
        f.memo.Remember(f.list, f.view, 540, 960);
        c.change(f);
        EXPECT_FALSE(f.Same()) << c.what;
    }
}

TEST(FrameMemo, AnIdleSceneWalkedTwiceIsTheSameUntilSomethingMoves) {
    test::TestWorld w;
    Material plain;
    SceneObject& box = w->CreateObject("box");
    box.AddComponent<MeshRenderer>().SetMaterial(&plain);
    SceneWalk walk;
    FrameMemo memo;
    // The view is taken once and used throughout, so the comparisons below depend only on what the
    // walk collects.
    const RenderView view = RenderView::FromWorld(w.world());
    memo.Remember(walk.Collect(w.world(), 540, 960), view, 540, 960);
    // Time passes but nothing in the scene moves, so the second walk has to match the remembered
    // one even though it was collected anew.
    w->Step(1.0f / 60.0f);
    EXPECT_TRUE(memo.Same(walk.Collect(w.world(), 540, 960), view, 540, 960));
    box.transform().SetPosition({0.0f, 0.5f, 0.0f});
    EXPECT_FALSE(memo.Same(walk.Collect(w.world(), 540, 960), view, 540, 960));
}

} // namespace
} // namespace pa
