/*
 * Checks ShortestText and ParseNumber against std::to_chars and std::from_chars, which serve as
 * the reference. Writing is compared as text, first over chosen floats and doubles, then over a
 * seeded random run. Reading compares both whether a text is accepted and the value it gives, and
 * a text counts as accepted when it is a number from end to end.
 */
#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <system_error>

namespace pa {
namespace {

// to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
template <typename T> std::string Library(T v) {
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The values a script or a dump holds (pixels, seconds), the edges of both types, and values of
// every magnitude drawn from random bit patterns.
TEST(NumberText, WritesWhatTheLibraryWrites) {
    for (const float f :
         {0.5f, 270.0f, 154.89232f, 1e-5f, 1e-4f, 1e5f, 123456.0f, 16777217.0f, -3.25f, 0.1f,
          1.0f / 3.0f, -0.0f, 0.0f, std::numeric_limits<float>::min(),
          std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
          -std::numeric_limits<float>::infinity()})
        EXPECT_EQ(ShortestText(f), Library(f)) << f;
    for (const double d :
         {0.5, 1e21, 1e22, 1e23, 0.1, 1.0 / 3.0, 239.46693420410156,
          std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()})
        EXPECT_EQ(ShortestText(d), Library(d)) << d;

    std::mt19937_64 random(7);
    int mismatches = 0;
    // Stops once five mismatches are reported, so a broken writer does not flood the log.
    for (int i = 0; i < 30000 && mismatches < 5; ++i) {
        const auto bits32 = static_cast<std::uint32_t>(random());
        const std::uint64_t bits64 = random();
        float f;
        double d;
        // Random bits can also form NaN or infinity; comparing texts handles these too, where NaN
        // would differ from itself.
        std::memcpy(&f, &bits32, sizeof f);
        std::memcpy(&d, &bits64, sizeof d);
        const float pixel = std::uniform_real_distribution<float>(0.0f, 2000.0f)(random);
        for (const auto& [mine, library] :
             {std::pair{ShortestText(f), Library(f)}, std::pair{ShortestText(d), Library(d)},
              std::pair{ShortestText(pixel), Library(pixel)}}) {
            if (mine != library) {
                ADD_FAILURE() << mine << " where the library writes " << library;
                ++mismatches;
            }
        }
    }
}

TEST(NumberText, ReadsWhatTheLibraryReads) {
    for (const char* text :
         {"0",      "-0",    "12.25",  "154.89232", ".5",   "5.",        "1E5", "1e-05",
          "-7e+22", "1e400", "1e-400", "1e-310",    "inf",  "-infinity", "nan", "+1",
          " 1",     "0x10",  "1e",     "",          "1.5x", "--1",       "1..2"}) {
        const std::string_view s(text);
        double library = 0.0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), library);
        // from_chars reads 1.5 from "1.5x" and stops at the x, so success alone is not enough: the
        // end must be reached too.
        const bool libraryReads = r.ec == std::errc() && r.ptr == s.data() + s.size();
        double mine = 0.0;
        EXPECT_EQ(ParseNumber(s, mine), libraryReads) << '"' << text << '"';
        // NaN equals nothing, itself included, so for "nan" just the acceptance is compared.
        if (libraryReads && !std::isnan(library)) {
            EXPECT_EQ(mine, library) << text;
        }
    }
}

} // namespace
} // namespace pa
