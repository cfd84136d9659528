// What the renderer would draw, checked headless from the scene walk.
#include "engine/render/SceneWalk.h"

#include "engine/core/World.h"
#include "engine/visual/Animator.h"
#include "engine/visual/DecalPainter.h"
#include "engine/visual/Light.h"
#include "engine/visual/Limb.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/Outline.h"
#include "engine/visual/ParticleEffect.h"
#include "engine/visual/RenderSettings.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "engine/visual/TextLabel.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

// Each test gets its own fixture from gtest, so the world, the walk and the materials start fresh
// and nothing carries over. Mesh() gives a new object a renderer with a single material, and one
// material slot is one draw, which the expected counts rely on.
struct SceneWalkFixture : ::testing::Test {
    MeshRenderer& Mesh(const char* name, SceneObject* parent = nullptr) {
        SceneObject& o = w->CreateObject(name, parent);
        auto& m = o.AddComponent<MeshRenderer>();
        m.SetMaterial(&plain);
        return m;
    }
    test::TestWorld w;
    SceneWalk walk;
    Material plain, other;
};

TEST_F(SceneWalkFixture, CountsWhatIsActiveAndEnabled) {
    Mesh("a");
    Mesh("b").SetMaterials({&plain, &other}); // two slots: drawn twice
    Mesh("hidden").object().SetActive(false);
    Mesh("off").SetEnabled(false);
    SceneObject& parent = w->CreateObject("parent");
    Mesh("child", &parent);
    parent.SetActive(false); // hides its child too
    w->CreateObject("skinned").AddComponent<SkinnedMeshRenderer>();

    auto& line = w->CreateObject("line").AddComponent<LineRenderer>();
    line.SetPositionCount(3); // two pieces
    auto& label = w->CreateObject("label").AddComponent<TextLabel>();
    label.SetText("12");
    w->CreateObject("blank").AddComponent<TextLabel>(); // empty text draws nothing

    const DrawList& list = walk.Collect(w.world(), 540, 960);
    // One draw from "a", two from the slots of "b" and one from "skinned" make 4. A skinned
    // renderer counts among the meshes even though no material was set on it here.
    EXPECT_EQ(list.meshes.size(), 4u);
    EXPECT_EQ(list.lines.size(), 2u);
    ASSERT_EQ(list.labels.size(), 1u);
    EXPECT_EQ(*list.labels[0].text, "12");
    EXPECT_EQ(list.labels[0].outlineWidth, 0.0f) << "no rim unless asked for";
    EXPECT_TRUE(list.outlines.empty());
    // No renderer here called SetCastShadow(true), so this also pins down that casting a shadow
    // has to be asked for.
    EXPECT_TRUE(list.shadows.empty());
}

TEST_F(SceneWalkFixture, ListsFollowTheTreeWhateverOrderThingsJoinedIn) {
    // Runs a new Collect on each call, so every comparison sees the tree as it stands at that
    // moment. The zero sizes show that the mesh order does not hang on the size passed in.
    auto names = [&] {
        std::vector<std::string> out;
        for (const MeshDraw& d : walk.Collect(w.world(), 0, 0).meshes)
            out.push_back(d.object->name());
        return out;
    };
    SceneObject& first = w->CreateObject("first");
    Mesh("second");
    MeshRenderer& child = Mesh("child", &first); // made after "second", drawn before it
    MeshRenderer& own = first.AddComponent<MeshRenderer>();
    // A parent comes before its children, and a whole subtree before the next sibling. The
    // renderer on "first" was added last of the three and is still listed first.
    EXPECT_EQ(names(), (std::vector<std::string>{"first", "child", "second"}));

    w->FindObject("second")->SetSiblingIndex(0);
    // Only the renderer is switched off, not its object, so "child" stays in the list.
    // SetActive(false) on the object would have hidden both.
    own.SetEnabled(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"second", "child"}));
    own.SetEnabled(true);
    // The reference is dead from here on and must not be used again.
    w->DestroyImmediate(child);
    EXPECT_EQ(names(), (std::vector<std::string>{"second", "first"}));

    // An object a loader made is drawn before it is awakened (the level editor shows those).
    w->CreateUnborn("unborn", nullptr).AddComponent<MeshRenderer>();
    EXPECT_EQ(names(), (std::vector<std::string>{"second", "first", "unborn"}));

    // The first light in tree order lights the frame, not the first one made.
    SceneObject& late = w->CreateObject("late");
    late.AddComponent<Light>().SetIntensity(0.2f);
    // "early" sits below "first", which comes before the root object "late", so its 0.9 wins over
    // the 0.2 that was made earlier.
    w->CreateObject("early", &first).AddComponent<Light>().SetIntensity(0.9f);
    EXPECT_FLOAT_EQ(walk.Collect(w.world(), 0, 0).light.intensity, 0.9f);
}

TEST_F(SceneWalkFixture, AnOutlineCoversTheMeshesOfItsObjectAndChildrenWhileOn) {
    MeshRenderer& body = Mesh("brick");
    Mesh("studs", &body.object());
    Mesh("elsewhere");
    Outline& outline = body.object().AddComponent<Outline>();
    outline.SetOutlineColor({1, 0, 0, 1});
    outline.SetColor(Outline::kFillColorProperty,
                     {170 / 255.0f, 170 / 255.0f, 170 / 255.0f, 140 / 255.0f});

    const DrawList& on = walk.Collect(w.world(), 540, 960);
    // One entry for each covered mesh: "brick" itself and its child "studs". "elsewhere" is a
    // separate root and gets none. The rim colour is read from one entry and the fill from the
    // other, since both come from the same Outline.
    ASSERT_EQ(on.outlines.size(), 2u);
    EXPECT_EQ(on.outlines[0].color, Color(1, 0, 0, 1));
    EXPECT_NEAR(on.outlines[1].fill.a, 140 / 255.0f, 1e-6f);

    outline.SetEnabled(false);
    EXPECT_TRUE(walk.Collect(w.world(), 540, 960).outlines.empty());
}

TEST_F(SceneWalkFixture, AnOutlinedLabelsRimGrowsWithItsSizeAndFadesWithIt) {
    SceneObject& o = w->CreateObject("power");
    o.transform().SetLocalScale(Vec3(3.0f));
    auto& label = o.AddComponent<TextLabel>();
    label.SetText("60");
    label.SetSize(0.5f);
    label.SetColor({1, 1, 1, 0.5f});
    label.SetOutline(true);
    label.SetOutlineColor({0.1f, 0.1f, 0.2f, 1});
    label.SetOutlineWidth(0.1f);

    const DrawList& list = walk.Collect(w.world(), 540, 960);
    ASSERT_EQ(list.labels.size(), 1u);
    // The object's scale multiplies the label's own size: 0.5 * 3 = 1.5.
    EXPECT_NEAR(list.labels[0].size, 1.5f, 1e-5f);
    // The width is a fraction of the drawn size, not a length in the world: 0.1 * 1.5 = 0.15.
    // Without the scale it would come out as 0.05.
    EXPECT_NEAR(list.labels[0].outlineWidth, 0.15f, 1e-5f);
    // The rim keeps its own red, green and blue, but its alpha is multiplied by the text's: 1 *
    // 0.5 = 0.5. A label that fades out takes its rim along.
    EXPECT_EQ(list.labels[0].outlineColor, Color(0.1f, 0.1f, 0.2f, 0.5f));
}

TEST_F(SceneWalkFixture, WorldAndLocalLinePointsEndUpInTheWorld) {
    SceneObject& o = w->CreateObject("line");
    o.transform().SetPosition({10, 0, 0});
    auto& line = o.AddComponent<LineRenderer>();
    line.SetPosition(0, {1, 0, 0});
    line.SetPosition(1, {1, 2, 0});
    // World space is the default: the object stands at x = 10, yet the point comes out as it was
    // set.
    EXPECT_EQ(walk.Collect(w.world(), 540, 960).lines[0].to, Vec3(1, 2, 0));
    line.SetUseWorldSpace(false);
    // The same stored point is now read relative to the object, so x becomes 10 + 1 = 11 while y
    // stays 2.
    EXPECT_EQ(walk.Collect(w.world(), 540, 960).lines[0].to, Vec3(11, 2, 0));
}

TEST_F(SceneWalkFixture, ThePoseMovesTheDrawnBodyNotTheTransforms) {
    AnimatorController controller;
    controller.AddState({"Run", PoseKind::Run, 0.5f, true, 1.0f, {}});
    SceneObject& fighter = w->CreateObject("fighter");
    fighter.AddComponent<Animator>().SetController(&controller);
    MeshRenderer& body = Mesh("body", &fighter);
    MeshRenderer& arm = Mesh("left hand", &fighter);
    arm.object().AddComponent<Limb>().SetRole(LimbRole::LeftArm);
    arm.object().transform().SetLocalPosition({-0.6f, 1, 0});
    Mesh("ArmR", &fighter); // a name alone makes no limb
    w.RunFor(0.125f);       // a quarter of the run cycle: legs and arms furthest out

    const DrawList& list = walk.Collect(w.world(), 540, 960);
    ASSERT_EQ(list.meshes.size(), 3u);
    // In a glm matrix the index picks a column: [3] holds the translation and [1] the up axis,
    // which the checks below read.
    Mat4 bodyDrawn = list.meshes[0].model;
    Mat4 armDrawn = list.meshes[1].model;
    EXPECT_GT(bodyDrawn[3].y, 0.0f) << "the body bobs up when drawn";
    EXPECT_EQ(body.object().transform().position(), Vec3(0.0f)) << "but is not moved";
    // The arm turns about its own x axis: its drawn up axis leaves the body's plane.
    Vec3 armUp = glm::normalize(Vec3(armDrawn[1]));
    Vec3 bodyUp = glm::normalize(Vec3(bodyDrawn[1]));
    // A dot product below 0.95 means the two unit vectors are more than about 18 degrees apart,
    // well beyond rounding.
    EXPECT_LT(glm::dot(armUp, bodyUp), 0.95f);
    // "ArmR" has no Limb, so it follows the body's pose and its up axis stays parallel to the
    // body's.
    EXPECT_NEAR(glm::dot(glm::normalize(Vec3(list.meshes[2].model[1])), bodyUp), 1.0f, 1e-5f);
    EXPECT_EQ(arm.object().transform().rotation(), Quat(1, 0, 0, 0));
}

TEST_F(SceneWalkFixture, BlobShadowsLieOnTheGroundAndFadeWithHeight) {
    auto& settings = w->CreateObject("settings").AddComponent<RenderSettings>();
    settings.SetShadowPlaneHeight(0.5f);
    settings.SetShadowStrength(0.6f);
    MeshRenderer& low = Mesh("low");
    low.SetCastShadow(true);
    low.object().transform().SetPosition({1, 1, 2}); // cube bottom at 0.5: on the ground
    MeshRenderer& high = Mesh("high");
    high.SetCastShadow(true);
    high.object().transform().SetPosition({0, 3, 0});
    MeshRenderer& flying = Mesh("flying");
    flying.SetCastShadow(true);
    flying.object().transform().SetPosition({0, 30, 0}); // too high to darken the ground

    const DrawList& list = walk.Collect(w.world(), 540, 960);
    // "flying" is left out of the list altogether rather than kept with a strength of zero.
    ASSERT_EQ(list.shadows.size(), 2u);
    // x and z come from the object, y from the shadow plane.
    EXPECT_EQ(list.shadows[0].position, Vec3(1, 0.5f, 2));
    // With its bottom exactly on the plane the cube gets the full strength set above. The bottom
    // of "high" is at 2.5, two units up, so its shadow has to be weaker.
    EXPECT_NEAR(list.shadows[0].strength, 0.6f, 1e-5f);
    EXPECT_LT(list.shadows[1].strength, list.shadows[0].strength);
}

TEST_F(SceneWalkFixture, ParticlesDecalsAndTheLightAreGathered) {
    auto& fx = w->CreateObject("fx").AddComponent<ParticleEffect>();
    fx.SetBurstCount(7);
    SceneObject& cloth = w->CreateObject("cloth");
    auto& painter = w->CreateObject("gate").AddComponent<DecalPainter>();
    painter.SetTargets({cloth.ref()});
    painter.Paint({0, 0, 0}, Quat(1, 0, 0, 0), false, 1);
    // Painted second but with the lower priority, so the order checked below can only come from
    // sorting, not from the order of painting.
    painter.Paint({0, 0, 0}, Quat(1, 0, 0, 0), false, 0);
    SceneObject& sun = w->CreateObject("sun");
    sun.transform().SetEulerAngles({90, 0, 0}); // shining straight down
    sun.AddComponent<Light>().SetIntensity(1.5f);
    // One frame has to run before the walk, so that the burst's 7 particles exist to be collected.
    w.Frame();

    const DrawList& list = walk.Collect(w.world(), 540, 960);
    EXPECT_EQ(list.particles.size(), 7u);
    ASSERT_EQ(list.decals.size(), 2u);
    EXPECT_EQ(list.decals[0].priority, 0) << "lower priority first, drawn under";
    EXPECT_NEAR(list.light.direction.y, -1.0f, 1e-5f);
    EXPECT_EQ(list.light.intensity, 1.5f);

    // The painter on "gate" is still alive and no frame runs in between, so the walk itself has to
    // notice that the target is gone.
    w->DestroyImmediate(cloth);
    EXPECT_TRUE(walk.Collect(w.world(), 540, 960).decals.empty())
        << "stamps vanish with their surface";
}

} // namespace
} // namespace pa
