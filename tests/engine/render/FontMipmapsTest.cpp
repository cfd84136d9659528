// The font's mipmap levels, filtered on the CPU.
#include "engine/render/gl/FontMipmaps.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

// HalveR8 averages blocks of 2x2 texels: in the 4x2 case, 10, 20, 10 and 20 give 15, and 30, 40,
// 30 and 40 give 35. Where one side is a single texel, pairs along the other side are averaged
// instead, so 100 and 101 give 100.5, rounded up to 101.
TEST(FontMipmaps, EachLevelIsTheRoundedMeanOfTheTexelsAboveIt) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> above;
        int width, height;
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {
        {"2x2 to one", {0, 255, 255, 255}, 2, 2, {191}}, // 191.25
        {"a half rounds up", {0, 0, 1, 1}, 2, 2, {1}},   // 0.5
        {"4x2 to 2x1", {10, 20, 30, 40, 10, 20, 30, 40}, 4, 2, {15, 35}},
        {"a row of one texel high", {0, 255, 100, 101}, 4, 1, {128, 101}}, // 127.5, 100.5
        {"a column of one texel wide", {0, 255, 7, 9}, 1, 4, {128, 8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HalveR8(c.above, c.width, c.height), c.expected) << c.what;
}

} // namespace
} // namespace pa
