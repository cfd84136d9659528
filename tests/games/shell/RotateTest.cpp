// Spinning props: the frame-by-frame spin about the object's own z axis, its shipped template, and
// the read-only flag its computed rate carries for the inspector.
#include "games/shell/Rotate.h"

#include "app/Registration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"
#include "games/shell/ReadOnlyAttribute.h"
#include "tests/support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// How far apart two rotations are, in degrees.
float DegreesBetween(const pa::Quat& a, const pa::Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

struct SpinCase {
    const char* name;
    float rotateSpeed;
    int frames;
    float expectedDegrees; // about the object's own z axis
};

void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.name;
}

class Spin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(Spin, TurnsAboutItsOwnZAxisAtTheRate) {
    const SpinCase& c = GetParam();
    pa::test::TestWorld tw;
    pa::SceneObject& prop = tw->CreateObject("Prop");
    // A tilted prop: its own z axis is not the world's, so a world-space turn would show.
    const pa::Quat tilt = pa::EulerToQuat({30.0f, 45.0f, 0.0f});
    prop.transform().SetLocalRotation(tilt);
    auto& rotate = prop.AddComponent<Rotate>();
    rotate.rotateSpeed = c.rotateSpeed;

    tw.Frames(c.frames);

    EXPECT_FLOAT_EQ(rotate._rotate.z, c.rotateSpeed);
    const pa::Quat expected = tilt * pa::AngleAxis(c.expectedDegrees, pa::kForward);
    EXPECT_LT(DegreesBetween(prop.transform().localRotation(), expected), 0.05f)
        << "at " << pa::QuatToEuler(prop.transform().localRotation()).z;
}

INSTANTIATE_TEST_SUITE_P(
    Rates, Spin,
    ::testing::Values(SpinCase{"QuarterSecondAtTheInitialRate", 360.0f, 15, 90.0f},
                      SpinCase{"HalfSecondAtTheInitialRate", 360.0f, 30, 180.0f},
                      SpinCase{"OneSecondAtTheInitialRateIsOneRevolution", 360.0f, 60, 360.0f},
                      SpinCase{"OneSecondAt90", 90.0f, 60, 90.0f},
                      SpinCase{"SpeedZeroStandsStill", 0.0f, 60, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rotate, StartsAtTheInitialRateAndFixesItsEulerRateAtStart) {
    pa::test::TestWorld tw;
    auto& rotate = tw->CreateObject("Prop").AddComponent<Rotate>();
    EXPECT_FLOAT_EQ(rotate.rotateSpeed, 360.0f);
    tw.Frame();
    EXPECT_EQ(rotate._rotate, pa::Vec3(0.0f, 0.0f, 360.0f));
    // A later change of the speed does not change the rate fixed at start.
    rotate.rotateSpeed = 10.0f;
    tw.Frame();
    EXPECT_EQ(rotate._rotate, pa::Vec3(0.0f, 0.0f, 360.0f));
}

TEST(Rotate, FollowsTheSmoothedFrameTime) {
    pa::test::TestWorld tw;
    pa::SceneObject& prop = tw->CreateObject("Prop");
    prop.AddComponent<Rotate>().rotateSpeed = 100.0f;
    tw.Frame();
    // One long frame after short ones: the smoothed time moves only a fifth of the way.
    const float before = pa::QuatToEuler(prop.transform().localRotation()).z;
    tw->Step(0.5f);
    const float smoothed = tw->time().smoothDeltaTime;
    ASSERT_LT(smoothed, 0.5f);
    const float after = pa::QuatToEuler(prop.transform().localRotation()).z;
    EXPECT_NEAR(after - before, 100.0f * smoothed, 0.01f);
}

TEST(Rotate, ThePropellerTemplateTurnsAtItsTunedRate) {
    pa::app::RegisterAllTypes();
    pa::test::TestWorld tw;
    pa::Template& propeller =
        tw->Service<pa::AssetDatabase>().LoadTemplate("templates/shell/SpinningPropeller.json");
    const float speed = propeller.root()->GetComponent<Rotate>()->rotateSpeed;
    ASSERT_GT(speed, 0.0f);
    ASSERT_LT(speed, 360.0f);
    pa::SceneObject& prop = tw->Instantiate(pa::TemplateRef{&propeller});

    tw.RunFor(1.0f);

    EXPECT_NEAR(pa::QuatToEuler(prop.transform().localRotation()).z, speed, 0.05f);
}

TEST(ReadOnlyAttribute, MarksTheComputedRateForTheObjectEditorAndNothingElse) {
    pa::app::RegisterAllTypes();
    const pa::TypeInfo* type = pa::TypeRegistry::Global().Find("Rotate");
    ASSERT_NE(type, nullptr);
    const pa::FieldInfo* computed = type->FindField("_rotate");
    const pa::FieldInfo* tuned = type->FindField("rotateSpeed");
    ASSERT_NE(computed, nullptr);
    ASSERT_NE(tuned, nullptr);
    EXPECT_TRUE(ReadOnlyAttribute::IsDefined(*computed));
    EXPECT_FALSE(ReadOnlyAttribute::IsDefined(*tuned));
    EXPECT_TRUE(tuned->hasRange);
    EXPECT_EQ(tuned->min, 0.0f);
    EXPECT_EQ(tuned->max, 360.0f);
}

} // namespace
