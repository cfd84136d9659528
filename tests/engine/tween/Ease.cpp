// Every ease against its defining curve.
#include "engine/tween/Ease.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <string>

namespace pa {
namespace {

// Compares the engine's easing function, which works in float, with reference curves computed in
// double. Each family is given by one base shape, and Out and InOut derive the other forms from it
// by mirroring and joining. The table pairs an Ease with its curve, and the first two tests walk
// it: one at inner points, one at the ends and beyond. The last test pins single values worked out
// by hand, including those with a stated overshoot.
constexpr double kPi = std::numbers::pi;

using Curve = std::function<double(double)>;

// The "in" shape of each family; the out and in-out forms follow from it by symmetry, which is
// a different route to the same numbers than the closed forms in the engine.
double InSine(double t) {
    return 1.0 - std::cos(t * kPi / 2.0);
}
Curve InPow(int n) {
    // n is captured by value because the returned closure outlives this call.
    return [n](double t) { return std::pow(t, n); };
}
double InExpo(double t) {
    // The power alone would give 2^-10, about 0.001, at t = 0, so the start is set to zero.
    return t == 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
}
double InCirc(double t) {
    // Needs t within -1 to 1; past that the root is of a negative number and the result is NaN.
    return 1.0 - std::sqrt(1.0 - t * t);
}
Curve InBack(double s) {
    // Ends on 1 for any s, and is negative while t < s / (s + 1): with s = 3, up to t = 0.75.
    return [s](double t) { return t * t * ((s + 1.0) * t - s); };
}
// Decaying sine of period p (in tenths of the time), ending on 1 at t = 1.
Curve InElastic(double p) {
    return [p](double t) {
        // The ends are returned as they are, since the formula leaves a small remainder at 0 and
        // rounding at 1.
        if (t == 0.0 || t == 1.0) return t;
        return -std::pow(2.0, 10.0 * t - 10.0) *
               std::sin((10.0 * t - 10.0 - p / 4.0) * 2.0 * kPi / p);
    };
}
// Four parabolic hops of shrinking height; values at known points are checked below too.
double OutBounceRef(double t) {
    // n is d squared, so the first parabola reaches exactly 1 at t = 1/d, where the next hop takes
    // over.
    const double d = 2.75, n = 7.5625;
    if (t < 1.0 / d) return n * t * t;
    // Lowest at t = 1.5/d with value 0.75. For t = 0.5: 7.5625 * 0.04545^2 + 0.75 = 0.765625.
    if (t < 2.0 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
    if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
    return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}
double InBounce(double t) {
    return 1.0 - OutBounceRef(1.0 - t);
}

Curve Out(Curve in) {
    // A half turn about (0.5, 0.5). With t squared as the input, t = 0.25 gives 1 - 0.75^2 =
    // 0.4375.
    return [in](double t) { return 1.0 - in(1.0 - t); };
}
Curve InOut(Curve in) {
    // Both halves meet at 0.5. With t squared, t = 0.75 gives 1 - 0.5^2 / 2 = 0.875.
    return [in](double t) { return t < 0.5 ? in(2.0 * t) / 2.0 : 1.0 - in(2.0 - 2.0 * t) / 2.0; };
}

struct EaseCase {
    const char* name;
    Ease ease;
    Curve curve;
};

// The in-out forms of Back and Elastic take their own parameters, a larger overshoot and a longer
// period, so they are not the plain in shape joined to its mirror.
const EaseCase kCases[] = {
    {"Linear", Ease::Linear, [](double t) { return t; }},
    {"InSine", Ease::InSine, InSine},
    {"OutSine", Ease::OutSine, Out(InSine)},
    {"InOutSine", Ease::InOutSine, InOut(InSine)},
    {"InQuad", Ease::InQuad, InPow(2)},
    {"OutQuad", Ease::OutQuad, Out(InPow(2))},
    {"InOutQuad", Ease::InOutQuad, InOut(InPow(2))},
    {"InCubic", Ease::InCubic, InPow(3)},
    {"OutCubic", Ease::OutCubic, Out(InPow(3))},
    {"InOutCubic", Ease::InOutCubic, InOut(InPow(3))},
    {"InQuart", Ease::InQuart, InPow(4)},
    {"OutQuart", Ease::OutQuart, Out(InPow(4))},
    {"InOutQuart", Ease::InOutQuart, InOut(InPow(4))},
    {"InQuint", Ease::InQuint, InPow(5)},
    {"OutQuint", Ease::OutQuint, Out(InPow(5))},
    {"InOutQuint", Ease::InOutQuint, InOut(InPow(5))},
    {"InExpo", Ease::InExpo, InExpo},
    {"OutExpo", Ease::OutExpo, Out(InExpo)},
    {"InOutExpo", Ease::InOutExpo, InOut(InExpo)},
    {"InCirc", Ease::InCirc, InCirc},
    {"OutCirc", Ease::OutCirc, Out(InCirc)},
    {"InOutCirc", Ease::InOutCirc, InOut(InCirc)},
    {"InBack", Ease::InBack, InBack(1.70158)},
    {"OutBack", Ease::OutBack, Out(InBack(1.70158))},
    {"InOutBack", Ease::InOutBack, InOut(InBack(1.70158 * 1.525))},
    {"InElastic", Ease::InElastic, InElastic(3.0)},
    {"OutElastic", Ease::OutElastic, Out(InElastic(3.0))},
    {"InOutElastic", Ease::InOutElastic, InOut(InElastic(4.5))},
    {"InBounce", Ease::InBounce, InBounce},
    {"OutBounce", Ease::OutBounce, OutBounceRef},
    {"InOutBounce", Ease::InOutBounce, InOut(InBounce)},
};

TEST(Ease, EveryEaseFollowsItsCurve) {
    const double points[] = {0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9};
    for (const EaseCase& c : kCases) {
        for (double t : points) {
            EXPECT_NEAR(Eased(c.ease, static_cast<float>(t)), c.curve(t), 2e-5)
                << c.name << " at t = " << t;
        }
    }
}

TEST(Ease, EndsAreExactAndOutsideIsClamped) {
    for (const EaseCase& c : kCases) {
        // Exact comparison on purpose: a tween must land on its end value without a rounding
        // remainder.
        EXPECT_EQ(Eased(c.ease, 0.0f), 0.0f) << c.name;
        EXPECT_EQ(Eased(c.ease, 1.0f), 1.0f) << c.name;
        EXPECT_EQ(Eased(c.ease, -0.5f), 0.0f) << c.name;
        EXPECT_EQ(Eased(c.ease, 2.0f), 1.0f) << c.name;
    }
}

TEST(Ease, KnownValues) {
    EXPECT_NEAR(Eased(Ease::OutBounce, 0.5f), 0.765625, 1e-6);
    EXPECT_NEAR(Eased(Ease::OutQuad, 0.5f), 0.75, 1e-6);
    // Back pulls below zero before it starts; a stated overshoot replaces 1.70158.
    EXPECT_NEAR(Eased(Ease::InBack, 0.5f), 0.5 * 0.5 * (2.70158 * 0.5 - 1.70158), 1e-6);
    // 0.25 * (4 * 0.5 - 3) = -0.25.
    EXPECT_NEAR(Eased(Ease::InBack, 0.5f, 3.0f), -0.25, 1e-6);
    // With no overshoot the back curve shrinks to t cubed, so the result is that of out-cubic,
    // 0.875.
    EXPECT_NEAR(Eased(Ease::OutBack, 0.5f, 0.0f), Out(InPow(3))(0.5), 1e-6);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

} // namespace
} // namespace pa
