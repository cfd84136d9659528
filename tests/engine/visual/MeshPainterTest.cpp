// Printing stamps into a surface's texture through its texture coordinates.
#include "engine/visual/MeshPainter.h"

#include "engine/core/Serialization.h"
#include "engine/visual/StampPicture.h"
#include "engine/visual/TextureImage.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

// A 4 x 4 world-unit square in the x-z plane at y = 0, uv (0,0) at (-2, 0, -2) and (1,1) at
// (2, 0, 2): uv = (x + 2) / 4, (z + 2) / 4.
struct Sheet {
    std::vector<Vec3> positions{{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
    std::vector<Vec2> uvs{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<std::uint32_t> triangles{0, 1, 2, 0, 2, 3};
    PaintMesh mesh() const { return {positions, uvs, triangles}; }
};

StampPicture Red() {
    StampPicture p;
    p.Set({"RR", "RR"}, "R", {Color(1, 0, 0, 1)});
    return p;
}

// Straight down onto the sheet, the picture's up along +z.
StampShot Down(Vec3 at, float size, int seed = 0) {
    StampShot s;
    s.position = at;
    s.rotation = AngleAxis(90.0f, kRight);
    s.size = Vec2(size);
    s.seed = seed;
    return s;
}

bool Painted(const TextureImage& image, int x, int y) {
    return image.Texel(x, y).g < 0.9f;
}

TEST(MeshPainter, AStampLandsOnTheTexelsOfItsUvAndNowhereElse) {
    Sheet sheet;
    TextureImage image(64, 64, Color(1.0f));
    const StampPicture red = Red();
    // Centre (1, 0, -1) is uv (0.75, 0.25): texel (48, 16); a 1-unit stamp covers 16 texels.
    const int printed = PaintStamp(image, sheet.mesh(), red, Down({1.0f, 0.0f, -1.0f}, 1.0f));
    EXPECT_NEAR(printed, 16 * 16, 40);
    EXPECT_TRUE(Painted(image, 48, 16));
    EXPECT_TRUE(Painted(image, 42, 11));
    EXPECT_TRUE(Painted(image, 53, 21));
    EXPECT_FALSE(Painted(image, 36, 16));
    EXPECT_FALSE(Painted(image, 48, 28));
    EXPECT_FALSE(Painted(image, 16, 48)) << "the opposite corner stays clean";
    const Color c = image.Texel(48, 16);
    EXPECT_GT(c.r, 0.95f);
    EXPECT_LT(c.g, 0.2f);
}

TEST(MeshPainter, ThePictureKeepsItsOrientationOnTheSurface) {
    Sheet sheet;
    TextureImage image(32, 32, Color(1.0f));
    StampPicture topHalf; // the upper row coloured, the lower one clear
    topHalf.Set({"RR", ".."}, "R", {Color(1, 0, 0, 1)});
    PaintStamp(image, sheet.mesh(), topHalf, Down({0.0f, 0.0f, 0.0f}, 2.0f));
    // The picture's up is world +z, which is +v: the upper half lands above the centre.
    EXPECT_TRUE(Painted(image, 16, 21));
    EXPECT_FALSE(Painted(image, 16, 10));
}

TEST(MeshPainter, SurfacesBeyondTheStampDepthAreNotPrinted) {
    Sheet sheet;
    TextureImage image(16, 16, Color(1.0f));
    const StampPicture red = Red();
    StampShot far = Down({0.0f, 3.0f, 0.0f}, 1.0f);
    far.depth = 0.5f;
    EXPECT_EQ(PaintStamp(image, sheet.mesh(), red, far), 0);
}

TEST(MeshPainter, PrintingIsDeterministicForASeedAndTheSeedChangesTheGrain) {
    Sheet sheet;
    const StampPicture red = Red();
    TextureImage a(32, 32, Color(1.0f)), b(32, 32, Color(1.0f)), c(32, 32, Color(1.0f));
    PaintStamp(a, sheet.mesh(), red, Down({0, 0, 0}, 2.0f, 7));
    PaintStamp(b, sheet.mesh(), red, Down({0, 0, 0}, 2.0f, 7));
    PaintStamp(c, sheet.mesh(), red, Down({0, 0, 0}, 2.0f, 8));
    EXPECT_EQ(a.rgba(), b.rgba());
    EXPECT_NE(a.rgba(), c.rgba());
    EXPECT_GT(a.version(), 1u) << "a print marks the image changed for the renderer";
}

TEST(StampPicture, RowsOfUnequalLengthOrKeysWithoutColoursAreRefused) {
    StampPicture p;
    EXPECT_THROW(p.Set({"RR", "R"}, "R", {Color(1.0f)}), LoadError);
    EXPECT_THROW(p.Set({"RR"}, "RG", {Color(1.0f)}), LoadError);
    EXPECT_THROW(p.Set({}, "", {}), LoadError);
}

} // namespace
} // namespace pa
