/*
 * Checks that pictures survive being saved and read back as PNG, and that each failure is reported
 * through the error string instead of a half-filled result. Files are made in a scratch folder,
 * and WritePng and Load both return false and name the path when they fail. A Bitmap counts as
 * drawable only once its width, height and rgba bytes agree, so the tests set all three by hand.
 */
#include "engine/render/Bitmap.h"

#include "tests/support/TestFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace pa {
namespace {

TEST(Bitmap, PngRoundTripKeepsEveryPixel) {
    Bitmap image;
    image.width = 3;
    image.height = 2;
    // Four bytes a pixel in red, green, blue, alpha order, row after row: 3 x 2 x 4 = 24 bytes.
    // The pixel 10, 20, 30, 40 is the fourth, so it opens the second row.
    image.rgba = {255, 0,  0,  255, 0, 255, 0, 255, 0,   0,   255, 255,
                  10,  20, 30, 40,  0, 0,   0, 0,   255, 255, 255, 128};
    test::TestFolder scratch;
    std::string path = scratch.File("pa-image/roundtrip.png");
    std::string error;
    ASSERT_TRUE(image.WritePng(path, error)) << error;
    Bitmap back;
    ASSERT_TRUE(Bitmap::Load(path, back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, image.rgba);
    // Pixel packs red into the highest byte and alpha into the lowest: 10, 20, 30, 40 becomes 0A
    // 14 1E 28.
    EXPECT_EQ(back.Pixel(0, 1), 0x0A141E28u);
    // A point outside the picture reads as 0 and does not index past the array.
    EXPECT_EQ(back.Pixel(5, 5), 0u);
}

TEST(Bitmap, BadFilesGiveAnErrorNamingTheFile) {
    test::TestFolder scratch;
    std::string missing = scratch.File("missing-picture.png");
    std::string broken = scratch.File("broken-picture.png");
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
    EXPECT_FALSE(empty.WritePng(scratch.File("empty.png"), error));
    EXPECT_NE(error.find("empty.png"), std::string::npos);

    // A 33-byte file that says it holds 10000 x 10000 pixels (400 MB) is refused by its header.
    const std::string huge = scratch.File("huge-picture.png");
    const unsigned char header[] = {0x89, 'P',  'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0,    0, 0,
                                    13,   'I',  'H', 'D', 'R',  0,    0,    0x27, 0x10, 0, 0,
                                    0x27, 0x10, 8,   6,   0,    0,    0,    0,    0,    0, 0};
    // Binary mode keeps the newline bytes in the header from being translated on platforms that do
    // so.
    std::ofstream(huge, std::ios::binary)
        .write(reinterpret_cast<const char*>(header), sizeof header);
    Bitmap big;
    EXPECT_FALSE(Bitmap::Load(huge, big, error));
    EXPECT_NE(error.find("is 10000x10000 pixels; a picture is at most 4096 on a side"),
              std::string::npos)
        << error;
    EXPECT_TRUE(big.rgba.empty());

    // A disk that takes no bytes: the picture is not written, and that is said.
    if (std::filesystem::exists("/dev/full")) {
        // On Linux this device opens normally and fails only when bytes are written, so WritePng
        // has to check the writing as well as the opening.
        Bitmap pixel;
        pixel.width = pixel.height = 1;
        pixel.rgba = {1, 2, 3, 4};
        EXPECT_FALSE(pixel.WritePng("/dev/full", error));
        EXPECT_NE(error.find("cannot write '/dev/full'"), std::string::npos) << error;
    }
}

} // namespace
} // namespace pa
