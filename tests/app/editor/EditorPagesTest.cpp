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

class Pages : public ::testing::Test {
protected:
    void SetUp() override {
        root = m_folder / "assets";
        fs::copy(pa::AssetDatabase::DefaultRoot(), root, fs::copy_options::recursive);
        std::string error;
        auto s = EditSession::Open(root, "brick-pixel", "Level3", error);
        ASSERT_TRUE(s) << error;
        pages = std::make_unique<EditorPages>(std::move(s));
    }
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
    ASSERT_TRUE(scene.Undo());
    EXPECT_NE(scene.scene().FindRoot("Sun"), nullptr);
    EXPECT_FALSE(pages->Back()) << "the first session has nothing below it";
}

} // namespace
