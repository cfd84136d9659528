/*
 * Writes small pictures to PNG and reads them back, and checks that failures return false with a
 * message that names the path. The files go into the test's temporary folder.
 */
#include "engine/render/Bitmap.h"

#include <fstream>
#include <gtest/gtest.h>

namespace pa {
namespace {

TEST(Bitmap, PngRoundTripKeepsEveryPixel) {
    Bitmap image;
    image.width = 3;
    image.height = 2;
    // Four bytes per pixel in the order red, green, blue, alpha, with the top row first. Pixel (0,
    // 1) starts the second line: 10, 20, 30, 40 packs to 0x0A141E28. The partly transparent pixels
    // show that colour is not multiplied by alpha on the way.
    image.rgba = {255, 0,  0,  255, 0, 255, 0, 255, 0,   0,   255, 255,
                  10,  20, 30, 40,  0, 0,   0, 0,   255, 255, 255, 128};
    std::string path = ::testing::TempDir() + "pa-image/roundtrip.png";
    std::string error;
    ASSERT_TRUE(image.WritePng(path, error)) << error;
    Bitmap back;
    ASSERT_TRUE(Bitmap::Load(path, back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, image.rgba);
    EXPECT_EQ(back.Pixel(0, 1), 0x0A141E28u);
    // Reading outside the 3 x 2 picture gives 0 instead of failing.
    EXPECT_EQ(back.Pixel(5, 5), 0u);
}

TEST(Bitmap, BadFilesGiveAnErrorNamingTheFile) {
    std::string missing = ::testing::TempDir() + "missing-picture.png";
    std::string broken = ::testing::TempDir() + "broken-picture.png";
    // The unnamed stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(broken) << "not a picture";
    for (const std::string& path : {missing, broken}) {
        Bitmap image;
        std::string error;
        EXPECT_FALSE(Bitmap::Load(path, image, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    Bitmap empty;
    std::string error;
    EXPECT_FALSE(empty.WritePng(::testing::TempDir() + "empty.png", error));
    EXPECT_NE(error.find("empty.png"), std::string::npos);
}

} // namespace
} // namespace pa
