// Templates opened from inside the editor: above the scene, and back to it, which then places
// the template as it was saved and keeps its own unsaved changes.
#include "app/editor/EditorPages.h"

#include "app/editor/EditSession.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using pa::app::EditorPages;
using pa::app::EditSession;

using pa::test::ReadBytes;

// Runs editor sessions on a private copy of the asset folder, so that saving a scene or a template
// leaves the folder at DefaultRoot() as it was. SetUp opens Level3 of brick-pixel as the bottom
// page; the tests edit it, open the tree template above it, edit and save that, then go back.
// Because pages->top() follows the stack, they take a reference to the scene's session before
// opening the template and go on using it after the return.
class Pages : public ::testing::Test {
protected:
    void SetUp() override {
        root = m_folder / "assets";
        fs::copy(pa::AssetDatabase::DefaultRoot(), root, fs::copy_options::recursive);
        std::string error;
        auto s = EditSession::Open(root, "brick-pixel", "Level3", error);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // pages without a null check.
        ASSERT_TRUE(s) << error;
        pages = std::make_unique<EditorPages>(std::move(s));
    }
    // Counts in whichever session is on top when called, so it reads the scene only while no
    // template is open above it. A root of that name must exist, as FindRoot's result is used at
    // once.
    std::size_t ChildrenOf(const std::string& rootName) {
        return pages->top().scene().FindRoot(rootName)->children().size();
    }
    pa::test::TestFolder m_folder;
    fs::path root;
    std::unique_ptr<EditorPages> pages;
};

TEST_F(Pages, ATemplateOpensAboveTheSceneAndGoingBackShowsItAsSaved) {
    EditSession& scene = pages->top();
    ASSERT_TRUE(scene.Rename(*scene.scene().FindRoot("Sun"), "Moon")) << scene.lastError();
    ASSERT_EQ(ChildrenOf("Tree 1"), 3u);

    std::string error;
    ASSERT_TRUE(pages->OpenTemplate("templates/brick/Tree.json", error)) << error;
    ASSERT_EQ(pages->depth(), 2u);
    EXPECT_EQ(pages->below(), &scene);
    EditSession& tree = pages->top();
    EXPECT_TRUE(tree.editsTemplate());
    // Both refusals must leave the stack as it is, at depth 2; the error text tells the two causes
    // apart.
    EXPECT_FALSE(pages->OpenTemplate("templates/brick/Tree.json", error));
    EXPECT_NE(error.find("is open already"), std::string::npos) << error;
    EXPECT_FALSE(pages->OpenTemplate("templates/brick/Nothing.json", error));
    EXPECT_NE(error.find("no such template"), std::string::npos) << error;
    EXPECT_EQ(pages->depth(), 2u);

    pa::SceneObject* top = tree.scene().roots().at(0)->FindChild("Top");
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(tree.Delete(*top)) << tree.lastError();
    ASSERT_TRUE(tree.Save()) << tree.lastError();

    ASSERT_TRUE(pages->Back());
    EXPECT_EQ(&pages->top(), &scene);
    EXPECT_EQ(ChildrenOf("Tree 1"), 2u) << "the scene places the template as saved";
    EXPECT_EQ(ChildrenOf("Tree 4"), 2u);
    EXPECT_NE(scene.scene().FindRoot("Moon"), nullptr) << "the scene's own edit stays";
    EXPECT_TRUE(scene.Dirty());
    // One undo reaches the rename made before the template was opened, so going back neither
    // cleared the history nor put a step of its own on top.
    ASSERT_TRUE(scene.Undo());
    EXPECT_NE(scene.scene().FindRoot("Sun"), nullptr);
    EXPECT_FALSE(pages->Back()) << "the first session has nothing below it";
}

// A template save checks the scenes that place it first: one that would no longer load is named
// with its place, as validate names it, and the designer saves anyway or not.
TEST_F(Pages, ATemplateSaveThatBreaksAScenePlacingItAsksFirst) {
    EditSession& scene = pages->top();
    // Deleting a child of a placed template is saved as an override entry that names the child.
    // Once the template itself has no Crown, that entry points at nothing, which is the break this
    // test needs.
    ASSERT_TRUE(scene.Delete(*scene.scene().FindRoot("Tree 2")->FindChild("Crown")))
        << scene.lastError();
    ASSERT_TRUE(scene.Save()) << scene.lastError();
    std::string error;
    ASSERT_TRUE(pages->OpenTemplate("templates/brick/Tree.json", error)) << error;
    EditSession& tree = pages->top();
    const std::string before = ReadBytes(root / "templates/brick/Tree.json");
    ASSERT_TRUE(tree.Delete(*tree.scene().roots().at(0)->FindChild("Crown"))) << tree.lastError();

    EXPECT_FALSE(tree.Save());
    ASSERT_EQ(tree.brokenScenes().size(), 1u) << tree.lastError();
    const std::string& broken = tree.brokenScenes()[0];
    // rfind from position 0 can match only at the start, so this checks a prefix. The scene's
    // index in the build list is left open.
    EXPECT_EQ(broken.rfind("builds/brick-pixel.json: /scenes/", 0), 0u) << broken;
    EXPECT_NE(broken.find(": scenes/brick/pixel/Level3.json: /objects/"), std::string::npos)
        << broken;
    EXPECT_NE(broken.find("/overrides/0: the template has no child \"Crown\""), std::string::npos)
        << broken;
    EXPECT_NE(tree.lastError().find("would break 1 scene"), std::string::npos) << tree.lastError();
    EXPECT_EQ(ReadBytes(root / "templates/brick/Tree.json"), before) << "nothing written unasked";

    // Passing true saves in spite of the broken scene, and the list from the refused attempt is
    // emptied.
    ASSERT_TRUE(tree.Save(true)) << tree.lastError();
    EXPECT_NE(ReadBytes(root / "templates/brick/Tree.json"), before);
    EXPECT_TRUE(tree.brokenScenes().empty());
    // Back in the scene, which no longer loads as it stands: it says why and keeps its world.
    ASSERT_TRUE(pages->Back());
    EXPECT_NE(scene.lastError().find("no child \"Crown\""), std::string::npos) << scene.lastError();
    EXPECT_NE(scene.scene().FindRoot("Tree 1"), nullptr);
}

} // namespace
