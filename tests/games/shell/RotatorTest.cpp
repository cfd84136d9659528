// The stepping spinner: endless incremental 15 degree steps about x, from code and from its shipped
// prop template.
#include "games/shell/Rotator.h"

#include "app/Registration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/tween/Tweener.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The angle between two rotations in degrees. The absolute value is needed because q and -q are
// the same rotation, and the cap at 1 keeps rounding from pushing acos out of its domain. Whole
// turns vanish: -450 and -90 degrees compare as equal.
float DegreesBetween(const pa::Quat& a, const pa::Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

struct StepCase {
    const char* name;
    int frames;
    float expectedX; // degrees about x, turned so far
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of StepCase.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class RotatorSteps : public ::testing::TestWithParam<StepCase> {};

// A step lasts six frames of a sixtieth of a second, so 60 frames make ten steps: 10 x -15 = -150
// degrees.
TEST_P(RotatorSteps, TurnsFifteenDegreesAboutXEveryTenthOfASecond) {
    const StepCase& c = GetParam();
    pa::test::TestWorld tw;
    pa::SceneObject& prop = tw->CreateObject("Prop");
    prop.AddComponent<Rotator>();
    tw.Frames(c.frames);
    EXPECT_LT(DegreesBetween(prop.transform().rotation(), pa::AngleAxis(c.expectedX, pa::kRight)),
              0.05f)
        << "at " << pa::QuatToEuler(prop.transform().rotation()).x;
}

// Out-quad at half time gives 1 - 0.5 x 0.5 = 0.75, and 0.75 x -15 = -11.25 degrees.
INSTANTIATE_TEST_SUITE_P(
    Times, RotatorSteps,
    ::testing::Values(
        // Half a step in: the default out-quad ease has covered three quarters of it.
        StepCase{"HalfAStep", 3, -11.25f}, StepCase{"OneStep", 6, -15.0f},
        StepCase{"OneSecond", 60, -150.0f},
        // Past a half turn the steps carry on the same way, never wrapping back.
        StepCase{"TwoSeconds", 120, -300.0f}, StepCase{"ThreeSeconds", 180, -450.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The quarter turn about y moves the prop's x axis away from the world's, so a spin about the
// world axis would fail. Multiplying the step rotation on the right of the placement turns about
// the prop's own axis.
TEST(Rotator, APropPlacedTurnedSpinsAboutItsOwnXAxisOnly) {
    pa::test::TestWorld tw;
    pa::SceneObject& prop = tw->CreateObject("Prop");
    const pa::Quat placed = pa::EulerToQuat({0.0f, 90.0f, 0.0f});
    prop.transform().SetRotation(placed);
    prop.AddComponent<Rotator>();
    tw.RunFor(1.0f);
    EXPECT_LT(
        DegreesBetween(prop.transform().rotation(), placed * pa::AngleAxis(-150.0f, pa::kRight)),
        0.05f)
        << "at " << pa::QuatToEuler(prop.transform().rotation()).x << ", "
        << pa::QuatToEuler(prop.transform().rotation()).y;
}

TEST(Rotator, ThePaddleWheelTemplateStepsAboutItsXAxisAndStopsWithTheObject) {
    pa::app::RegisterAllTypes();
    pa::test::TestWorld tw;
    pa::Template& wheel =
        tw->Service<pa::AssetDatabase>().LoadTemplate("templates/shell/PaddleWheel.json");
    pa::SceneObject& prop = tw->Instantiate(pa::TemplateRef{&wheel});
    tw.RunFor(1.0f);
    EXPECT_LT(DegreesBetween(prop.transform().rotation(), pa::AngleAxis(-150.0f, pa::kRight)),
              0.05f);
    // After about ten steps a single tween is active, so finished steps do not pile up.
    EXPECT_EQ(tw->Service<pa::Tweener>().activeCount(), 1u);

    // The tween has to go with its object; two frames are allowed for that before the count must
    // be zero.
    tw->Destroy(prop);
    tw.Frame();
    tw.Frame();
    EXPECT_EQ(tw->Service<pa::Tweener>().activeCount(), 0u);
}

} // namespace
