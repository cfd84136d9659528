// The ground generator's two editor commands on a live world: Generate lays out m_row rows of
// m_column tiles spaced by the template's scale, Paint lays a checkerboard and leaves its
// materials exchanged after an even number of rows; both refuse, changing nothing, what they
// cannot do.
#include "games/prototypes/GenerateGround.h"

#include "app/Registration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a fresh world holding one ground of 4 rows by 3 columns, wired to the tile
// template and two materials. Nothing is laid out yet: a test calls Build before it paints or
// looks at tiles.
class Ground : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes first, because Load looks the Material type up in the registry.
        pa::app::RegisterAllTypes();
        auto& assets = tw->Service<pa::AssetDatabase>();
        tile = &assets.LoadTemplate("templates/prototypes/Tile.json");
        light = Load(assets, "data/prototypes/Light.json");
        dark = Load(assets, "data/prototypes/Dark.json");
        ground = &tw->CreateObject("Ground").AddComponent<GenerateGround>();
        ground->m_groundPrefab.asset = tile;
        ground->m_color1 = light;
        ground->m_color2 = dark;
        ground->m_row = 4;
        ground->m_column = 3;
    }
    // The cast is unchecked. It holds because the same Material type is passed to LoadAsset, so
    // the two must be changed together.
    static pa::Material* Load(pa::AssetDatabase& assets, const char* path) {
        return static_cast<pa::Material*>(
            &assets.LoadAsset(path, pa::TypeRegistry::Global().Of<pa::Material>()));
    }
    // Tiles are children in row order: with 3 columns, row 2 column 1 is child 2 * 3 + 1 = 7. The
    // index uses the current m_column, so after changing that field a test has to Build again
    // before calling this.
    const pa::Material* MaterialOf(int row, int column) const {
        const auto* tileObject =
            ground->object().children()[static_cast<std::size_t>(row * ground->m_column + column)];
        return tileObject->GetComponent<pa::MeshRenderer>()->sharedMaterial();
    }

    pa::test::TestWorld tw;
    pa::Template* tile = nullptr;
    pa::Material* light = nullptr;
    pa::Material* dark = nullptr;
    GenerateGround* ground = nullptr;
};

TEST_F(Ground, GenerateTwiceLeavesOneGridSpacedByTheTemplateScaleAtScaleOne) {
    // Unequal scales on x and z show which axis each count runs along: the tile at row 2, column 1
    // belongs at (2, 0, 6). The tiles themselves must still come out at scale one.
    tile->root()->transform().SetLocalScale(pa::Vec3(2.0f, 1.0f, 3.0f));
    // Moving the ground off the origin shows that tiles are placed relative to it, since the
    // positions expected below are local and do not contain this offset.
    ground->object().transform().SetPosition(pa::Vec3(10.0f, 1.0f, 0.0f));
    ground->Build();
    ground->Build();
    const auto& tiles = ground->object().children();
    ASSERT_EQ(tiles.size(), 12u) << "the first run's tiles are removed first";
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            const pa::Transform& t = tiles[static_cast<std::size_t>(r * 3 + c)]->transform();
            EXPECT_EQ(t.localPosition(), pa::Vec3(2.0f * c, 0.0f, 3.0f * r)) << r << "," << c;
            EXPECT_EQ(t.localScale(), pa::Vec3(1.0f));
            EXPECT_EQ(t.rotation(), pa::Quat(1, 0, 0, 0));
        }
    }
}

TEST_F(Ground, ZeroOrNegativeCountsRemoveTheOldTilesAndMakeNone) {
    ground->Build();
    // The first pair finds 12 tiles and has to remove them. The later pairs start from an empty
    // ground and show that a zero or a negative count on either axis creates nothing.
    for (auto [rows, columns] : {std::pair{0, 3}, std::pair{4, 0}, std::pair{-2, 5}}) {
        ground->m_row = rows;
        ground->m_column = columns;
        ground->Build();
        EXPECT_TRUE(ground->object().children().empty()) << rows << " x " << columns;
    }
}

TEST_F(Ground, PaintLaysACheckerboardAndTwiceWithEvenRowsSwapsTheCorner) {
    ground->Build();
    ground->Paint();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(MaterialOf(r, c), (r + c) % 2 == 0 ? light : dark) << r << "," << c;
    }
    // The outcome matches one exchange between neighbouring rows: 4 rows make 3 exchanges and end
    // swapped, 3 rows make 2 and end as they began.
    EXPECT_EQ(ground->m_color1.get(), dark) << "an even row count leaves the fields exchanged";
    EXPECT_EQ(ground->m_color2.get(), light);
    ground->Paint();
    // The second run starts from the exchanged fields, so the corner takes what was the second
    // colour.
    EXPECT_EQ(MaterialOf(0, 0), dark);
    EXPECT_EQ(MaterialOf(0, 1), light);

    EXPECT_EQ(ground->m_color1.get(), light) << "two even runs exchange the fields back";

    ground->m_row = 3; // odd: the fields end as they began
    // The layout is rebuilt so that the 9 tiles match the new row count. The fields are back at
    // light and dark here, which is why the corner is expected light again.
    ground->Build();
    ground->Paint();
    EXPECT_EQ(ground->m_color1.get(), light);
    EXPECT_EQ(MaterialOf(0, 0), light);
    EXPECT_EQ(MaterialOf(2, 0), light);
}

TEST_F(Ground, CommandsThatCannotRunSayWhyAndChangeNothing) {
    ground->Build();
    pa::SceneObject* first = ground->object().children().front();
    // There is no Build after this change, so Paint wants 5 * 3 = 15 tiles and finds 12. The
    // message has to name both numbers.
    ground->m_row = 5; // one row more than laid out
    try {
        ground->Paint();
        FAIL() << "Paint ran over too few tiles";
    } catch (const pa::CommandError& e) {
        EXPECT_NE(std::string(e.what()).find("15 tiles"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("has 12 children"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ground->m_color1.get(), light);
    // A checkerboard would make this tile dark, so light means that Paint checked the count before
    // touching the first tile.
    EXPECT_EQ(MaterialOf(0, 1), light) << "nothing painted before the refusal";

    ground->m_groundPrefab.asset = nullptr;
    EXPECT_THROW(ground->Build(), pa::CommandError);
    ground->m_groundPrefab.asset = tile;
    // With 3 columns this asks for three million tiles, which Build must refuse before it removes
    // the old ones.
    ground->m_row = 1'000'000;
    EXPECT_THROW(ground->Build(), pa::CommandError);
    ASSERT_EQ(ground->object().children().size(), 12u) << "a refused Generate keeps the tiles";
    // The count alone could not tell kept tiles from rebuilt ones; the same first object does.
    EXPECT_EQ(ground->object().children().front(), first);
}

TEST(GroundCommands, AreRegisteredBesideTheFieldsUnderTheirCaptions) {
    pa::app::RegisterAllTypes();
    const pa::TypeInfo* t = pa::TypeRegistry::Global().Find("GenerateGround");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->FindCommand("Generate"), nullptr);
    ASSERT_NE(t->FindCommand("Paint"), nullptr);
    // Commands and methods are looked up separately, so a command stays out of reach for whatever
    // calls methods by name.
    EXPECT_EQ(t->FindMethod("Generate"), nullptr) << "never a delayed call or button in play";
    // A field's group carries the name of the command it feeds, which puts the two together under
    // one caption.
    EXPECT_EQ(t->FindField("m_color1")->group, "Paint");
    EXPECT_EQ(t->FindField("m_color2")->group, "Paint");
    EXPECT_EQ(t->FindField("m_row")->group, "Generate");
    EXPECT_EQ(t->FindField("m_column")->group, "Generate");
}

} // namespace
