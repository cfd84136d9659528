// The pixel wall's picture painted on a grid: the rows of places a level holds read as cells, a
// painted cell changes that one place and nothing else of the file, and a picture painted in the
// editor is a level the game loads.
#include "app/editor/PixelPicture.h"

#include "app/editor/EditSession.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using pa::app::PaintPicture;
using pa::app::ReadPicture;
using Json = nlohmann::json;

const char* const kRed = "data/brick/Red.json";
const char* const kWhite = "data/brick/White.json";

Json Rows() {
    return Json::parse(R"([
        {"LevelBricks": [{"Column": 0, "BrickData": "data/brick/Red.json"},
                         {"Column": 2, "BrickData": "data/brick/White.json", "Row": 0}]},
        {"LevelBricks": [{"Column": 1, "BrickData": "data/brick/Red.json"}]}])");
}

TEST(PixelPicture, PaintingChangesOnePlaceAndKeepsTheRestAsWritten) {
    const auto g = ReadPicture(Rows(), 0);
    EXPECT_EQ(g.rows, 2);
    EXPECT_EQ(g.columns, 3) << "as wide as the widest row";
    EXPECT_EQ(g.At(0, 2), kWhite);
    EXPECT_EQ(g.At(1, 0), "");
    EXPECT_EQ(g.Kinds(), (std::vector<std::string>{kRed, kWhite}));
    EXPECT_EQ(ReadPicture(Rows(), 5).columns, 5) << "at least the level's columns";

    struct Case {
        int row, column;
        const char* kind;
        bool painted;
        const char* row0; // the bottom row afterwards
    };
    const char* const bottom =
        R"([{"Column":0,"BrickData":"data/brick/Red.json"},{"Column":2,"BrickData":"data/brick/White.json","Row":0}])";
    const Case cases[] = {
        {0, 1, kWhite, true,
         R"([{"Column":0,"BrickData":"data/brick/Red.json"},{"Column":1,"BrickData":"data/brick/White.json"},{"Column":2,"BrickData":"data/brick/White.json","Row":0}])"},
        {0, 2, kRed, true,
         R"([{"Column":0,"BrickData":"data/brick/Red.json"},{"Column":2,"BrickData":"data/brick/Red.json","Row":0}])"},
        {0, 0, "", true, R"([{"Column":2,"BrickData":"data/brick/White.json","Row":0}])"},
        {0, 3, kRed, true,
         R"([{"Column":0,"BrickData":"data/brick/Red.json"},{"Column":2,"BrickData":"data/brick/White.json","Row":0},{"Column":3,"BrickData":"data/brick/Red.json"}])"},
        {0, 4, kRed, false, bottom}, // beyond the new column
        {0, 3, "", false, bottom},   // nothing to erase there
        {-1, 0, kRed, false, bottom},
        {3, 0, kRed, false, bottom}, // beyond the new row
    };
    for (const Case& c : cases) {
        Json rows = Rows();
        EXPECT_EQ(PaintPicture(rows, 0, c.row, c.column, c.kind), c.painted)
            << c.row << "," << c.column;
        EXPECT_EQ(rows[0]["LevelBricks"], Json::parse(c.row0)) << c.row << "," << c.column;
        EXPECT_EQ(rows[1], Rows()[1]);
    }
    // The row above the top adds a row; the top row goes with its last place.
    Json rows = Rows();
    ASSERT_TRUE(PaintPicture(rows, 0, 2, 1, kRed));
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(ReadPicture(rows, 0).At(2, 1), kRed);
    ASSERT_TRUE(PaintPicture(rows, 0, 2, 1, ""));
    ASSERT_TRUE(PaintPicture(rows, 0, 1, 1, ""));
    EXPECT_EQ(rows.size(), 1u);
}

TEST(PixelPicture, APicturePaintedInTheEditorIsALevelTheGameLoads) {
    const pa::test::TestFolder folder;
    const auto root = folder / "assets";
    std::filesystem::copy(pa::AssetDatabase::DefaultRoot(), root,
                          std::filesystem::copy_options::recursive);
    std::string error;
    auto s = pa::app::EditSession::Open(root, "brick-pixel", "Level3", error);
    ASSERT_TRUE(s) << error;
    pa::SceneObject* game = s->scene().FindRoot("Game");
    ASSERT_NE(game, nullptr);
    const std::size_t k = 0;
    ASSERT_EQ(game->components()[k]->type()->name, "Brick.GMPixel");
    Json rows;
    for (const auto& f : pa::app::FieldEditor::Fields(*game->components()[k])) {
        if (f.name == "m_levelRows") rows = f.value;
    }
    const auto before = ReadPicture(rows, 0);
    ASSERT_TRUE(PaintPicture(rows, 0, before.rows, 0, kWhite));
    ASSERT_TRUE(s->SetField(*s->scene().FindRoot("Game"), k, "m_levelRows", rows))
        << s->lastError();
    ASSERT_TRUE(s->Save()) << s->lastError();
    auto again = pa::app::EditSession::Open(root, "brick-pixel", "Level3", error);
    ASSERT_TRUE(again) << error;
    for (const auto& f :
         pa::app::FieldEditor::Fields(*again->scene().FindRoot("Game")->components()[k])) {
        if (f.name == "m_levelRows") {
            EXPECT_EQ(ReadPicture(f.value, 0).rows, before.rows + 1);
        }
    }
    // A hole in a lower row leaves an empty row, which the level refuses, saying why.
    Json holed = rows;
    for (int c = 0; c < before.columns; ++c)
        PaintPicture(holed, 0, 0, c, "");
    EXPECT_FALSE(again->SetField(*again->scene().FindRoot("Game"), k, "m_levelRows", holed));
    EXPECT_NE(again->lastError().find("at least one place"), std::string::npos)
        << again->lastError();
}

} // namespace
