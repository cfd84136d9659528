// A renderer's own material is a copy made on first change; shared materials stay shared.
#include "engine/core/World.h"
#include "engine/visual/MeshRenderer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

// Two renderers start each test sharing red, so that a change made through a can be checked
// against b. SetUp fills a and b because they point at components created in the world, while red
// and blue belong to the fixture and are handed over by address.
struct MaterialCopy : ::testing::Test {
    void SetUp() override {
        red.SetColor({1, 0, 0, 1});
        blue.SetColor({0, 0, 1, 1});
        a = &w->CreateObject("a").AddComponent<MeshRenderer>();
        b = &w->CreateObject("b").AddComponent<MeshRenderer>();
        a->SetMaterial(&red);
        b->SetMaterial(&red);
    }
    test::TestWorld w;
    Material red, blue;
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
};

TEST_F(MaterialCopy, FirstChangeCopiesAndLeavesTheSharedAssetAlone) {
    EXPECT_EQ(a->drawnMaterial(0), &red);
    Material& own = a->material();
    EXPECT_NE(&own, &red);
    EXPECT_EQ(&a->material(), &own) << "the copy is made once";
    EXPECT_EQ(own.color(), red.color()) << "the copy starts as the shared look";

    own.SetAlpha(0.0f);
    EXPECT_EQ(red.alpha(), 1.0f);
    // The assigned asset and the drawn one now differ: sharedMaterial still reports red, while
    // drawnMaterial gives the copy.
    EXPECT_EQ(a->sharedMaterial(), &red);
    EXPECT_EQ(a->drawnMaterial(0), &own);
    EXPECT_TRUE(own.blended()) << "a faded opaque material is drawn blended";
    EXPECT_EQ(b->drawnMaterial(0), &red) << "other renderers keep sharing";
    EXPECT_FALSE(b->hasOwnMaterial(0));
}

TEST_F(MaterialCopy, AssigningASharedMaterialDropsTheCopy) {
    // This paints a's copy of red green, a colour neither asset has, so a leftover copy would show
    // up in the checks below.
    a->material().SetColor({0, 1, 0, 1});
    a->SetMaterial(&blue);
    EXPECT_FALSE(a->hasOwnMaterial(0));
    EXPECT_EQ(a->drawnMaterial(0), &blue);
    // The next change copies the newly assigned material, not the old copy.
    EXPECT_EQ(a->material().color(), blue.color());
}

TEST_F(MaterialCopy, SlotsAreCopiedOneByOne) {
    a->SetMaterials({&red, &blue});
    // The argument is the slot index, and only that slot gets a copy: slot 0 still draws red
    // itself.
    a->material(1).SetColor({1, 1, 0, 1});
    EXPECT_FALSE(a->hasOwnMaterial(0));
    EXPECT_TRUE(a->hasOwnMaterial(1));
    EXPECT_EQ(a->drawnMaterial(0), &red);
    EXPECT_EQ(blue.color(), Color(0, 0, 1, 1));
    // Slot 2 is past the two assigned, and asking for it gives null.
    EXPECT_EQ(a->drawnMaterial(2), nullptr);

    MeshRenderer& empty = w->CreateObject("empty").AddComponent<MeshRenderer>();
    EXPECT_EQ(empty.sharedMaterial(), nullptr);
    EXPECT_EQ(empty.material().color(), Color(1, 1, 1, 1)) << "no material: a white own one";
}

TEST_F(MaterialCopy, AClonedRendererLooksAsItsSourceWithACopyOfItsOwn) {
    a->SetMaterials({&red, &blue});
    // The fade goes to a's copy of blue, which becomes (0, 0, 1, 0), the colour the clone's slot 1
    // must show.
    a->material(1).SetAlpha(0.0f); // a faded slot, as a free place of a wall is
    a->SetImage(std::make_shared<TextureImage>(4, 4));
    SceneObject& clone = w->Instantiate(a->object());
    auto* cloned = clone.GetComponent<MeshRenderer>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->image(), a->image()) << "a worn image is shown by the clone too";
    EXPECT_EQ(cloned->drawnMaterial(0), &red) << "a shared slot stays shared";
    ASSERT_TRUE(cloned->hasOwnMaterial(1));
    EXPECT_NE(cloned->drawnMaterial(1), a->drawnMaterial(1)) << "the clone owns its copy";
    EXPECT_EQ(cloned->drawnMaterial(1)->color(), Color(0, 0, 1, 0));

    cloned->material(1).SetAlpha(1.0f);
    EXPECT_EQ(a->drawnMaterial(1)->alpha(), 0.0f) << "changing the clone leaves the source";
    // With the source gone, the clone's copy must still be there with the alpha of 1 set on it
    // above.
    w->DestroyImmediate(a->object());
    EXPECT_EQ(cloned->drawnMaterial(1)->color(), Color(0, 0, 1, 1));
    // Neither the fade on the source nor the change on the clone reached the shared asset.
    EXPECT_EQ(blue.alpha(), 1.0f);
}

} // namespace
} // namespace pa
