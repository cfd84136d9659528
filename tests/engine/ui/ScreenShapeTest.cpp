// Layout on screens of every shape: the fitting scale mode and its turning reference, the safe
// area, and the grid that reflows its cells into columns and shrinks them only when it must.
#include "UiFixture.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/SafeArea.h"

namespace pa {
namespace {

using ScreenShape = test::UiFixture;

void ExpectRect(const UiRect& r, Vec2 min, Vec2 max, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-2f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-2f) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-2f) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-2f) << what;
}

TEST_F(ScreenShape, FitKeepsTheWholeReferenceOnScreenAndTurnsWithIt) {
    struct Case {
        Vec2 screen;
        bool turn;
        float scale;
    };
    const Case cases[] = {
        {{1080, 1920}, false, 1.0f},
        {{1536, 2048}, false, 2048.0f / 1920.0f},
        {{900, 2100}, false, 900.0f / 1080.0f},
        {{1920, 1080}, false, 1080.0f / 1920.0f},
        {{1920, 1080}, true, 1.0f},
        {{2048, 1536}, true, 2048.0f / 1920.0f},
        {{2100, 900}, true, 900.0f / 1080.0f},
        {{1080, 1080}, true, 1080.0f / 1920.0f},
        {{0, 1080}, true, 1.0f},
    };
    canvas.SetScaleMode(Canvas::ScaleMode::Fit);
    for (const Case& c : cases) {
        canvas.SetTurnWithScreen(c.turn);
        const std::string what = std::to_string(int(c.screen.x)) + "x" +
                                 std::to_string(int(c.screen.y)) + (c.turn ? " turning" : "");
        const float s = canvas.ScaleFactor(c.screen);
        EXPECT_NEAR(s, c.scale, 1e-5f) << what;
        // The reference, turned or not, lies inside the screen and touches two of its edges.
        const Vec2 ref = canvas.ReferenceFor(c.screen) * s;
        if (c.screen.x > 0) {
            EXPECT_LE(ref.x, c.screen.x + 1e-2f) << what;
            EXPECT_LE(ref.y, c.screen.y + 1e-2f) << what;
            EXPECT_TRUE(std::abs(ref.x - c.screen.x) < 1e-2f ||
                        std::abs(ref.y - c.screen.y) < 1e-2f)
                << what;
        }
    }
    EXPECT_EQ(canvas.ReferenceFor({1920, 1080}), Vec2(1920, 1080));
    canvas.SetTurnWithScreen(false);
    EXPECT_EQ(canvas.ReferenceFor({1920, 1080}), Vec2(1080, 1920));
}

TEST_F(ScreenShape, SafeAreaKeepsItsChildrenOffTheEdgesAndTheInsets) {
    // A full-screen safe area with a 40 px margin; a corner badge inside it.
    SceneObject& area = w->CreateObject("Safe", &root);
    auto& areaRect = area.AddComponent<RectTransform>();
    areaRect.SetAnchors({0, 0}, {1, 1});
    areaRect.SetSizeDelta({0, 0});
    area.AddComponent<SafeArea>().SetMargin(40.0f);
    SceneObject& badge = w->CreateObject("Badge", &area);
    auto& badgeRect = badge.AddComponent<RectTransform>();
    badgeRect.SetAnchors({1, 1}, {1, 1});
    badgeRect.SetPivot({1, 1});
    badgeRect.SetSizeDelta({100, 100});

    // 540 x 960 is half the reference: margins of 20 screen pixels.
    ExpectRect(areaRect.ScreenRect(), {20, 20}, {520, 940}, "margin only");
    ExpectRect(badgeRect.ScreenRect(), {470, 890}, {520, 940}, "badge, margin only");
    // A notch at the top and a bar on the left push the area in further.
    ui.SetSafeInsets({30, 0, 0, 60});
    ExpectRect(areaRect.ScreenRect(), {50, 20}, {520, 880}, "with insets");
    ExpectRect(badgeRect.ScreenRect(), {470, 830}, {520, 880}, "badge, with insets");
    // Insets larger than the screen leave an empty area, never a negative one.
    ui.SetSafeInsets({600, 0, 0, 0});
    EXPECT_GE(areaRect.ScreenRect().size().x, 0.0f);
    area.GetComponent<SafeArea>()->SetMargin(-5.0f);
    EXPECT_EQ(area.GetComponent<SafeArea>()->margin(), 0.0f);
}

TEST_F(ScreenShape, GridTakesTheColumnsThatMakeTheLargestCells) {
    GridLayout grid;
    grid.SetCellSize({480, 270});
    grid.SetSpacing({36, 36});
    struct Case {
        int count;
        Vec2 size;
        int maxColumns;
        int columns, rows;
        float scale;
    };
    const Case cases[] = {
        {6, {1000, 1200}, 0, 2, 3, 1.0f},           // portrait: two columns fit as authored
        {6, {3000, 1000}, 0, 3, 2, 1.0f},           // landscape: three columns, nearest its shape
        {6, {1600, 400}, 0, 3, 2, 400.0f / 576.0f}, // too low: shrunk, more columns than rows
        {6, {700, 2000}, 0, 1, 6, 1.0f},            // narrow and tall: one column
        {6, {5000, 300}, 0, 6, 1, 1.0f},            // a strip: one row
        {6, {5000, 300}, 4, 3, 2, 300.0f / 576.0f}, // capped columns shrink the cells instead
        {5, {1000, 1200}, 0, 2, 3, 1.0f},
        {0, {1000, 1200}, 0, 0, 0, 1.0f},
    };
    for (const Case& c : cases) {
        grid.SetMaxColumns(c.maxColumns);
        const auto a = grid.Arrange(c.count, c.size);
        const std::string what = std::to_string(c.count) + " in " + std::to_string(int(c.size.x)) +
                                 "x" + std::to_string(int(c.size.y));
        EXPECT_EQ(a.columns, c.columns) << what;
        EXPECT_EQ(a.rows, c.rows) << what;
        EXPECT_NEAR(a.scale, c.scale, 1e-4f) << what;
    }
}

TEST_F(ScreenShape, GridCellsFillTheRectTopDownWithAShortLastRowCentred) {
    // A grid over the whole 540 x 960 screen (1080 x 1920 reference) with five 400 x 300 cells.
    SceneObject& holder = w->CreateObject("Grid", &root);
    auto& holderRect = holder.AddComponent<RectTransform>();
    holderRect.SetAnchors({0, 0}, {1, 1});
    holderRect.SetSizeDelta({0, 0});
    auto& grid = holder.AddComponent<GridLayout>();
    grid.SetCellSize({400, 300});
    grid.SetSpacing({40, 60});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        SceneObject& cell = w->CreateObject("Cell", &holder);
        cells.push_back(&cell.AddComponent<RectTransform>());
    }
    // Two columns, three rows: the block is 840 x 1020, centred in 1080 x 1920.
    ExpectRect(cells[0]->ScreenRect(), {60, 585}, {260, 735}, "first");
    ExpectRect(cells[1]->ScreenRect(), {280, 585}, {480, 735}, "second");
    ExpectRect(cells[3]->ScreenRect(), {280, 405}, {480, 555}, "fourth");
    ExpectRect(cells[4]->ScreenRect(), {170, 225}, {370, 375}, "last, centred");
    // An inactive cell leaves no hole: four cells fit one column as authored, nearer the shape.
    cells[1]->object().SetActive(false);
    ExpectRect(cells[2]->ScreenRect(), {170, 495}, {370, 645}, "third, second in one column");
    cells[1]->object().SetActive(true);
    // On a landscape screen (scale 1) the same grid turns into three columns of two rows.
    input.SetScreenSize(1920, 1080);
    for (RectTransform* cell : cells) {
        const UiRect r = cell->ScreenRect();
        EXPECT_GE(r.min.x, 0.0f);
        EXPECT_GE(r.min.y, 0.0f);
        EXPECT_LE(r.max.x, 1920.0f);
        EXPECT_LE(r.max.y, 1080.0f);
    }
    EXPECT_EQ(grid.Arrange(5, {1920.0f, 1080.0f}).columns, 3);
    EXPECT_NEAR(cells[0]->ScreenRect().max.y, cells[2]->ScreenRect().max.y, 1e-3f);
}

} // namespace
} // namespace pa
