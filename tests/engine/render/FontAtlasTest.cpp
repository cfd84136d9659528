/*
 * Loads the default font into an atlas and checks the baked coverage, the placing of glyph quads,
 * the wrapping of text and the errors for bad files. The atlas is loaded once and shared by the
 * fixture's tests through a static pointer. Layout fills a list of quads and returns the line's
 * width, while Measure gives the size that Wrap is checked against. Expected values are mostly
 * relations between results, such as one width as a multiple of another, so they do not depend on
 * exact font metrics.
 */
#include "engine/render/FontAtlas.h"

#include "tests/support/TestFolder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace pa {
namespace {

class FontAtlasTest : public ::testing::Test {
protected:
    // Load hands back an owning pointer; release() moves that ownership to the raw static, and
    // TearDownTestSuite deletes it after the last test of the suite.
    static void SetUpTestSuite() {
        std::string error;
        s_atlas = FontAtlas::Load(FontAtlas::kDefaultPath, error).release();
        ASSERT_NE(s_atlas, nullptr) << error;
    }
    static void TearDownTestSuite() { delete s_atlas; }
    static FontAtlas* s_atlas;
};
FontAtlas* FontAtlasTest::s_atlas = nullptr;

TEST_F(FontAtlasTest, BakesCoverageIntoTheBitmap) {
    // One byte of coverage for each texel, so the byte count equals width times height.
    ASSERT_EQ(s_atlas->pixels().size(), std::size_t(s_atlas->width() * s_atlas->height()));
    auto lit = std::count_if(s_atlas->pixels().begin(), s_atlas->pixels().end(),
                             [](std::uint8_t p) { return p > 128; });
    // An atlas that was allocated but never drawn into would have the right size too; the count of
    // texels over half covered tells them apart.
    EXPECT_GT(lit, 5000);
}

TEST_F(FontAtlasTest, AlignmentPlacesTheLineAroundTheAnchor) {
    struct Case {
        TextAlign align;
        float expectedLeft; // in units of the line's width
    };
    for (Case c : {Case{TextAlign::Left, 0.0f}, Case{TextAlign::Center, -0.5f},
                   Case{TextAlign::Right, -1.0f}}) {
        std::vector<GlyphQuad> quads;
        float width = s_atlas->Layout("HH", c.align, quads);
        ASSERT_EQ(quads.size(), 2u);
        ASSERT_GT(width, 0.5f);
        // 'H' has a small left bearing; the first glyph starts just right of the pen.
        EXPECT_NEAR(quads[0].min.x, c.expectedLeft * width, 0.1f);
        // The first glyph ends before the second begins; the small slack is for float rounding.
        EXPECT_LT(quads[0].max.x, quads[1].min.x + 1e-4f);
        // A capital stands on the baseline, so the line is centred near y = 0.
        EXPECT_LT(quads[0].min.y, 0.0f);
        EXPECT_GT(quads[0].max.y, 0.0f);
    }
}

TEST_F(FontAtlasTest, LinesStackDownwardsAndBlanksMakeNoQuads) {
    std::vector<GlyphQuad> quads;
    // The middle line holds only a space: it makes no quad but still takes up its height, so the
    // two letters are two line steps apart.
    s_atlas->Layout("A\n \nA", TextAlign::Center, quads);
    ASSERT_EQ(quads.size(), 2u);
    // y grows upwards, so the first line has the larger y and the difference is positive.
    float lineStep = quads[0].min.y - quads[1].min.y;
    EXPECT_GT(lineStep, 1.5f); // two line heights of roughly 1.1 each
    // Blocks are centred on y = 0: the middle of three lines sits where a single line does.
    std::vector<GlyphQuad> single;
    s_atlas->Layout("A", TextAlign::Center, single);
    ASSERT_EQ(single.size(), 1u);
    // The first and third lines lie equally far above and below the middle one, so their mean is
    // where a single line sits.
    EXPECT_NEAR((quads[0].min.y + quads[1].min.y) * 0.5f, single[0].min.y, 1e-4f);
}

TEST_F(FontAtlasTest, CharactersOutsideTheAtlasShowAsQuestionMarks) {
    std::vector<GlyphQuad> unknown, question;
    // Three UTF-8 bytes make one character, so one question mark is expected and not three.
    s_atlas->Layout("\xE2\x82\xAC", TextAlign::Left, unknown); // the euro sign, U+20AC
    s_atlas->Layout("?", TextAlign::Left, question);
    ASSERT_EQ(unknown.size(), 1u);
    ASSERT_EQ(question.size(), 1u);
    // Equal texture corners mean both quads show the same glyph in the atlas.
    EXPECT_EQ(unknown[0].uvMin, question[0].uvMin);
    std::vector<GlyphQuad> latin;
    s_atlas->Layout("\xC3\xA9", TextAlign::Left, latin); // e acute is in the atlas
    ASSERT_EQ(latin.size(), 1u);
    EXPECT_NE(latin[0].uvMin, question[0].uvMin);
}

TEST_F(FontAtlasTest, WrapBreaksBetweenWordsToFitAWidth) {
    // Widths are given in multiples of this measured word, which keeps the cases valid if the
    // font's size changes.
    const float one = s_atlas->Measure("engine").x;
    struct Case {
        const char* text;
        float width;
        const char* wrapped;
    };
    // At 1.2 words' width "engine" fits only by itself, so each word gets a line; at 1.9 "the
    // engine" fits but adding "demo" does not. Line breaks already in the text are kept.
    const Case cases[] = {
        {"the engine demo", one * 10, "the engine demo"},
        {"the engine demo", one * 1.2f, "the\nengine\ndemo"},
        {"the engine demo", one * 1.9f, "the engine\ndemo"},
        {"unbreakable", one * 0.5f, "unbreakable"}, // a long word keeps its own line
        {"two\nlines here", one * 10, "two\nlines here"},
        {"", one, ""},
    };
    for (const Case& c : cases) {
        std::string wrapped = s_atlas->Wrap(c.text, c.width);
        EXPECT_EQ(wrapped, c.wrapped) << c.text << " in " << c.width;
        // A word wider than the limit is not split, so it alone may exceed the width. The other
        // results must fit, give or take rounding.
        if (std::string(c.text) != "unbreakable") {
            EXPECT_LE(s_atlas->Measure(wrapped).x, c.width + 1e-4f) << c.text;
        }
    }
}

TEST(FontAtlasLoad, BadFilesGiveAnErrorNamingTheFile) {
    test::TestFolder scratch;
    std::string missing = scratch.File("no-such-font.ttf");
    std::string notFont = scratch.File("not-a-font.ttf");
    std::ofstream(notFont) << "this is not a font";
    for (const std::string& path : {missing, notFont}) {
        std::string error;
        EXPECT_EQ(FontAtlas::Load(path, error), nullptr);
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

} // namespace
} // namespace pa
