// Numbering of the places, the star table, the colour button, the tap marker, broken kinds and
// broken managers.
#include "app/Registration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "games/brick/BuildBtn.h"
#include "games/brick/GM.h"
#include "games/brick/GMPixel.h"
#include "games/brick/UI.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/InputDriver.h"
#include "tests/support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Brick {
namespace {

void SetFields(pa::Component& c, const std::string& json) {
    pa::ReadContext ctx;
    ctx.file = "test";
    // Strings in fields that refer to objects are resolved by name in the component's own world,
    // so those objects must exist before this call. Asset paths go to the world's asset database.
    ctx.findObject = [&c](const std::string& id) { return c.world().FindObject(id); };
    ctx.assets = &c.world().Service<pa::AssetDatabase>();
    c.type()->ReadFields(&c, nlohmann::json::parse(json), ctx);
}

struct Rules : ::testing::Test {
    pa::test::TestWorld w;
    // Field reading and asset kinds depend on the registered types. googletest makes a new fixture
    // for every test, so this runs repeatedly in one process and the registration has to tolerate
    // that.
    Rules() { pa::app::RegisterAllTypes(); }
};

TEST_F(Rules, ClassicPlacesAreNumberedRowByRow) {
    GM& gm = w->CreateObject("Game").AddComponent<GM>();
    // Authored rows and columns are overwritten; kinds are kept.
    SetFields(gm, R"({"m_columns": 3, "m_levelBricks": [{"Row": 7, "Column": 7}, {}, {}, {}, {}, {},
                      {"Row": 2}]})");
    gm.SetupRowColumnToLevelBricks();
    // With three columns, entry i goes to row i / 3 and column i % 3: entry 5 gets {1, 2} and
    // entry 6 gets {2, 0}. The seventh entry checks that an unfilled last row is numbered too.
    const std::pair<int, int> expected[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}};
    ASSERT_EQ(gm.levelBricks().size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(gm.levelBricks()[i].Row, expected[i].first) << i;
        EXPECT_EQ(gm.levelBricks()[i].Column, expected[i].second) << i;
    }
}

TEST_F(Rules, PixelRowsAreNumberedAndTheirColumnsKept) {
    GMPixel& gm = w->CreateObject("Game").AddComponent<GMPixel>();
    // The authored Row 5 must become 0, the index of its list. The columns 2, 3 and 5 leave a gap
    // on purpose: counting them through would turn the 5 into a 4 and shift the picture.
    SetFields(gm, R"({"m_levelRows": [{"LevelBricks": [{"Row": 5, "Column": 2}, {"Column": 3},
                      {"Column": 5}]}, {"LevelBricks": [{"Column": 0}]}]})");
    gm.SetupRowColumnToLevelBricks();
    const auto& rows = gm.levelRows();
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& place : rows[0].LevelBricks)
        EXPECT_EQ(place.Row, 0);
    EXPECT_EQ(rows[0].LevelBricks[0].Column, 2);
    EXPECT_EQ(rows[0].LevelBricks[2].Column, 5);
    EXPECT_EQ(rows[1].LevelBricks[0].Row, 1);
}

TEST_F(Rules, StarsByWrongPixels) {
    // The index is the number of wrong pixels: 0 and 1 give three stars, 2 to 5 give two, and 6 or
    // more give one. Both sides of each step are in the table.
    const int stars[] = {3, 3, 2, 2, 2, 2, 1, 1, 1};
    // This w is the number of wrong pixels and hides the fixture's world of the same name inside
    // the loop.
    for (int w = 0; w < 9; ++w)
        EXPECT_EQ(GMPixel::StarsFor(w), stars[w]) << w << " wrong pixels";
}

TEST_F(Rules, ABrokenManagerSaysWhatIsMissingAndStops) {
    // Neither manager gets any field, so their required references and lists are all unset.
    GMPixel& pixel = w->CreateObject("Pixel Game").AddComponent<GMPixel>();
    GM& classic = w->CreateObject("Classic Game").AddComponent<GM>();
    // The checks run when the managers start, so frames are needed before the log is read. Each
    // complaint names the component and its object, which tells the two managers apart.
    w.Frames(2);
    EXPECT_TRUE(w->log().Contains("Brick.GMPixel on \"Pixel Game\""));
    EXPECT_TRUE(w->log().Contains("m_cam: is required but names nothing"));
    EXPECT_TRUE(w->log().Contains("m_levelRows: is required but the list is empty"));
    EXPECT_TRUE(w->log().Contains("Brick.GM on \"Classic Game\""));
    // Disabling themselves keeps the managers from running on with references that are not set.
    EXPECT_FALSE(pixel.enabled());
    EXPECT_FALSE(classic.enabled());
}

// A colour button in front of a camera, pressed through the pointer path.
TEST_F(Rules, AButtonPressReportsItsKindAtOnceAndDipsItsCap) {
    pa::SceneObject& camera = w->CreateObject("Camera");
    camera.AddComponent<pa::Camera>().SetMain(true);
    pa::SceneObject& button = w->CreateObject("Button");
    // The button lies straight ahead of the camera, so a ray through the centre of the screen
    // meets its collider.
    button.transform().SetPosition({0.0f, 0.0f, 5.0f});
    button.AddComponent<pa::BoxCollider>();
    // The cap has to exist before SetFields, which looks it up by name.
    pa::SceneObject& cap = w->CreateObject("Cap", &button);
    BuildBtn& btn = button.AddComponent<BuildBtn>();
    SetFields(btn, R"({"m_btnObj": "Cap", "m_data": "data/brick/Red.json"})");
    ASSERT_NE(btn.data(), nullptr);
    std::vector<BrickData*> reported;
    // The subscription is to this world's side of the event, so presses in other worlds are not
    // recorded here.
    BuildBtn::OnBuildBtnClicked.In(w.world()).Subscribe(
        w.world(), [&](BrickData* d) { reported.push_back(d); });

    pa::test::InputDriver input(w);
    const pa::Vec2 centre{270.0f, 480.0f};
    input.Press(centre);
    // Checked before the release: the report belongs to the press and does not wait for the finger
    // to lift or for the dip to end.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], btn.data());
    input.Release();
    // The release has let the dip begin, so the cap is now below its rest height of 0.
    EXPECT_LT(cap.transform().localPosition().y, 0.0f);
    input.Tap(centre);
    EXPECT_EQ(reported.size(), 2u) << "a second press during the dip reports again";
    // Two presses overlapped, yet the cap must come back to exactly its rest height and not to the
    // lower point where the second dip began.
    w.RunFor(0.4f);
    EXPECT_NEAR(cap.transform().localPosition().y, 0.0f, 1e-5f);
}

TEST_F(Rules, TheTapMarkerAppearsAtTheFirstTapWithItsOffsetsAndPulses) {
    pa::SceneObject& canvas = w->CreateObject("Canvas");
    canvas.AddComponent<pa::Canvas>();
    pa::SceneObject& marker = w->CreateObject("Marker", &canvas);
    auto& rect = marker.AddComponent<pa::RectTransform>();
    // Both anchors are at the corner, so the marker's place is measured from there and can be
    // compared with the tap in screen pixels.
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    auto& image = marker.AddComponent<pa::Image>();
    pa::SceneObject& dot = w->CreateObject("Dot", &marker);
    auto& dotImage = dot.AddComponent<pa::Image>();
    UI& ui = marker.AddComponent<UI>();
    SetFields(ui, R"({"m_offsetX": 10, "m_offsetY": 20})");

    pa::test::InputDriver input(w);
    input.Press({100.0f, 200.0f}); // the first frame: Start, then the tap
    // The marker's own image and the one on its child must both appear; changing only the first
    // would leave the dot invisible.
    EXPECT_FLOAT_EQ(image.color().a, 1.0f);
    EXPECT_FLOAT_EQ(dotImage.color().a, 1.0f);
    EXPECT_NEAR(image.color().r, 207.0f / 255.0f, 1e-5f);
    const pa::Vec2 at = rect.ScreenPosition();
    // Tap plus offset: 100 + 10 = 110 across and 200 + 20 = 220 up.
    EXPECT_NEAR(at.x, 110.0f, 0.01f);
    EXPECT_NEAR(at.y, 220.0f, 0.01f);
    EXPECT_EQ(ui.scaleTo, ui.scaleFrom + pa::Vec3(0.1f));
    input.Release();
    w.RunFor(0.05f);
    // Shortly after the tap the marker is larger than normal, and 0.3 seconds later it is back at
    // 1. The alpha check that follows shows that the end of the pulse does not hide it again.
    EXPECT_GT(marker.transform().localScale().x, 1.0f);
    w.RunFor(0.3f);
    EXPECT_NEAR(marker.transform().localScale().x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(image.color().a, 1.0f) << "visible from the first tap on";
}

TEST_F(Rules, TheMarkerStaysInvisibleUntilATap) {
    pa::SceneObject& marker = w->CreateObject("Marker");
    auto& image = marker.AddComponent<pa::Image>();
    marker.AddComponent<UI>();
    // Frames without input let the component start, which must leave the image fully transparent.
    w.Frames(10);
    EXPECT_FLOAT_EQ(image.color().a, 0.0f);
}

TEST_F(Rules, BrokenKindsNameTheFileAndTheField) {
    pa::test::TempDir dir;
    auto put = [&](const std::string& path, const std::string& text) {
        // An output stream does not create missing folders, so they are made first.
        std::filesystem::create_directories((dir.Path() / path).parent_path());
        std::ofstream(dir.Path() / path) << text;
    };
    put("templates/Plain.json", R"({"name": "Plain"})");
    put("templates/Brick.json", R"({"name": "Brick", "components": [{"type": "Brick.Brick"}]})");
    put("data/Mat.json", R"({"type": "Material"})");
    // Each broken file fails a different check: no template at all, a template without the Brick
    // component, and a transparent material without the opaque one.
    put("data/NoPrefab.json", R"({"type": "Brick.BrickData", "fields": {}})");
    put("data/NoBrick.json",
        R"({"type": "Brick.BrickData", "fields": {"prefab": "templates/Plain.json"}})");
    put("data/NoMat.json",
        R"({"type": "Brick.BrickData", "fields": {"prefab": "templates/Brick.json",
        "TransMat": "data/Mat.json"}})");
    put("data/Good.json",
        R"({"type": "Brick.BrickData", "fields": {"prefab": "templates/Brick.json",
        "Mat": "data/Mat.json", "TransMat": "data/Mat.json", "IsObs": true}})");
    auto& assets = w->Service<pa::AssetDatabase>();
    // The root is moved before anything is loaded, so the relative paths, also those inside the
    // files, resolve in the temporary folder.
    assets.SetRoot(dir.Path());
    const pa::TypeInfo& kind = pa::TypeRegistry::Global().Of<BrickData>();
    const std::pair<const char*, const char*> cases[] = {
        {"data/NoPrefab.json", "data/NoPrefab.json: /fields/prefab: a brick kind needs a template"},
        {"data/NoBrick.json",
         "data/NoBrick.json: /fields/prefab: the template \"templates/Plain.json\" "
         "has no Brick.Brick component"},
        {"data/NoMat.json", "data/NoMat.json: /fields/Mat: a brick kind needs an opaque material"},
    };
    for (const auto& [file, message] : cases) {
        try {
            assets.LoadAsset(file, kind);
            // Reached only when the load did not throw, so a missing error is reported and the
            // other cases still run.
            ADD_FAILURE() << "no error for " << file;
        } catch (const pa::LoadError& e) {
            // The text is searched for instead of compared whole, so the error may carry more
            // around it. File, field path and reason must appear together.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    // The control case uses the same template and material files as the broken ones, which shows
    // that those errors come from the missing piece and not from the setup.
    auto& good = static_cast<BrickData&>(assets.LoadAsset("data/Good.json", kind));
    EXPECT_TRUE(good.IsObs);
}

} // namespace
} // namespace Brick
