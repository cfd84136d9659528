// Laying one picture into a rectangle of another: where its corners land, mirrored or upside
// down, blended by its alpha, and nothing outside the rectangle touched.
#include "engine/visual/TextureImage.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kWhite{1, 1, 1, 1};

// A 2 x 2 picture: red bottom left, green bottom right, blue top left, white top right.
void FillQuarters(TextureImage& source) {
    source.Blend(0, 0, kRed, 1);
    source.Blend(1, 0, kGreen, 1);
    source.Blend(0, 1, kBlue, 1);
    source.Blend(1, 1, kWhite, 1);
}

bool Near(const Color& a, const Color& b) {
    return glm::distance(a, b) < 0.02f;
}

TEST(TextureImageDraw, TheSourcesCornersLandWhereFromAndToSay) {
    TextureImage source(2, 2, Color(0, 0, 0, 1));
    FillQuarters(source);
    struct Case {
        const char* name;
        Vec2 from, to;
        Color bottomLeft, bottomRight, topLeft, topRight; // of the rectangle, as drawn
    };
    const Case cases[] = {
        {"upright", {0.25f, 0.25f}, {0.75f, 0.75f}, kRed, kGreen, kBlue, kWhite},
        {"mirrored", {0.75f, 0.25f}, {0.25f, 0.75f}, kGreen, kRed, kWhite, kBlue},
        {"upside down", {0.25f, 0.75f}, {0.75f, 0.25f}, kBlue, kWhite, kRed, kGreen},
    };
    for (const Case& c : cases) {
        TextureImage image(64, 64, Color(0.5f, 0.5f, 0.5f, 1));
        image.Draw(source, c.from, c.to);
        // Texels well inside each quarter of the rectangle [16, 48).
        EXPECT_TRUE(Near(image.Texel(18, 18), c.bottomLeft)) << c.name;
        EXPECT_TRUE(Near(image.Texel(45, 18), c.bottomRight)) << c.name;
        EXPECT_TRUE(Near(image.Texel(18, 45), c.topLeft)) << c.name;
        EXPECT_TRUE(Near(image.Texel(45, 45), c.topRight)) << c.name;
        // Outside the rectangle nothing changed.
        for (const auto& [x, y] : {std::pair{15, 30}, {48, 30}, {30, 15}, {30, 48}, {0, 0}})
            EXPECT_TRUE(Near(image.Texel(x, y), Color(0.5f, 0.5f, 0.5f, 1)))
                << c.name << " at " << x << ", " << y;
    }
}

TEST(TextureImageDraw, BlendsBySourceAlphaClipsAtTheEdgesAndChangesTheVersion) {
    TextureImage source(4, 4, Color(1, 0, 0, 0.5f));
    TextureImage image(8, 8, Color(0, 0, 1, 1));
    const auto before = image.version();
    // Half of the rectangle lies beyond the image's right edge.
    image.Draw(source, {0.5f, 0.0f}, {1.5f, 1.0f});
    EXPECT_GT(image.version(), before);
    EXPECT_TRUE(Near(image.Texel(6, 3), Color(0.5f, 0, 0.5f, 1))) << "half red over blue";
    EXPECT_TRUE(Near(image.Texel(2, 3), Color(0, 0, 1, 1))) << "left of the rectangle";

    const auto unchanged = image.version();
    image.Draw(source, {0.3f, 0.3f}, {0.3f, 0.9f}); // no width: nothing to draw
    EXPECT_EQ(image.version(), unchanged);
}

TEST(TextureImageSample, BlendsNeighboursAndClampsAtTheEdges) {
    TextureImage source(2, 1, kRed);
    source.Blend(1, 0, kGreen, 1);
    EXPECT_TRUE(Near(source.Sample({0.5f, 0.5f}), Color(0.5f, 0.5f, 0, 1)));
    EXPECT_TRUE(Near(source.Sample({-1.0f, 0.5f}), kRed));
    EXPECT_TRUE(Near(source.Sample({2.0f, 7.0f}), kGreen));
}

} // namespace
} // namespace pa
