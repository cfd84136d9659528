// Loop kinds, endless loops and the incremental spin used by spinning props.
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

// Angle of q about +x, in (-180, 180], for rotations about x alone.
float AboutX(const Quat& q) {
    EXPECT_NEAR(
        std::fabs(glm::dot(glm::normalize(Vec3(q.x, q.y, q.z) + Vec3(1e-9f, 0, 0)), kRight)), 1.0f,
        1e-4f);
    return WrapAngle(glm::degrees(2.0f * std::atan2(q.x, q.w)));
}

// Turns its object by -15 degrees about x every 0.1 s, forever, starting at Start.
class Spinner : public Component {
public:
    void Start() override {
        Tween::Rotate(transform(), Vec3{-15, 0, 0}, 0.1f, RotateMode::Full)
            .SetLoops(-1, LoopType::Incremental)
            .OnComplete(*this, [this] { ++completions; });
    }
    int completions = 0;
};

TEST(TweenLoops, IncrementalSpinReachesMinus150AfterOneSecond) {
    test::TestWorld w;
    SceneObject& prop = w->CreateObject("prop");
    Spinner& spinner = prop.AddComponent<Spinner>();

    w.RunFor(0.05f); // half a step: -15 * out-quad(0.5)
    EXPECT_NEAR(AboutX(prop.transform().rotation()), -11.25f, 1e-3f);
    w.RunFor(0.95f);
    EXPECT_NEAR(AboutX(prop.transform().rotation()), -150.0f, 1e-3f);
    w.RunFor(1.0f); // keeps turning: -300 is +60
    EXPECT_NEAR(AboutX(prop.transform().rotation()), 60.0f, 1e-3f);
    w.RunFor(60.0f);
    EXPECT_NEAR(AboutX(prop.transform().rotation()), WrapAngle(-150.0f * 62.0f), 1e-2f);
    EXPECT_EQ(spinner.completions, 0);
}

TEST(TweenLoops, EachKindOnALocalCoordinate) {
    struct Case {
        const char* name;
        LoopType type;
        float at75;  // x after 0.75 s: halfway through the second loop
        float atEnd; // x when three loops are done (1.5 s)
    };
    // Loops of 0 -> 1 over 0.5 s, out-quad: halfway through a loop is 0.75 of the way.
    const Case cases[] = {
        {"restart", LoopType::Restart, 0.75f, 1.0f},
        {"yoyo", LoopType::Yoyo, 0.75f, 1.0f},
        {"incremental", LoopType::Incremental, 1.75f, 3.0f},
    };
    for (const Case& c : cases) {
        test::TestWorld w;
        Transform& t = w->CreateObject("o").transform();
        std::int64_t completedAt = -1;
        Tween::LocalMoveX(t, 1.0f, 0.5f).SetLoops(3, c.type).OnComplete(w.world(), [&] {
            completedAt = w->time().frameCount;
        });
        w.RunFor(0.75f);
        EXPECT_NEAR(t.localPosition().x, c.at75, 1e-4f) << c.name;
        w.RunFor(0.75f);
        EXPECT_EQ(completedAt, 90) << c.name;
        EXPECT_EQ(t.localPosition().x, c.atEnd) << c.name;
    }
}

TEST(TweenLoops, LoopsWithoutAKindRestart) {
    test::TestWorld w;
    Transform& t = w->CreateObject("o").transform();
    Tween::LocalMoveX(t, 1.0f, 0.5f).SetLoops(2).SetEase(Ease::Linear);
    w.RunFor(0.75f);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
}

TEST(TweenLoops, YoyoScalePulseReturnsToTheStart) {
    test::TestWorld w;
    Transform& t = w->CreateObject("button").transform();
    int completions = 0;
    Tween pulse =
        Tween::Scale(t, 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete(w.world(), [&] {
            ++completions;
        });
    for (int pulseNo = 1; pulseNo <= 5; ++pulseNo) {
        w.RunFor(0.5f);
        EXPECT_NEAR(t.localScale().x, 1.1f, 1e-5f) << "top of pulse " << pulseNo;
        w.RunFor(0.25f);
        EXPECT_NEAR(t.localScale().x, 1.075f, 1e-4f) << "on the way back, as time reversed";
        w.RunFor(0.25f);
        EXPECT_NEAR(t.localScale().x, 1.0f, 1e-5f) << "back at the start " << pulseNo;
    }
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_EQ(completions, 0);

    // A finite yoyo of two loops ends exactly where it began.
    Transform& u = w->CreateObject("other").transform();
    u.SetLocalScale(Vec3(0.3f));
    Tween::Scale(u, 2.0f, 0.5f).SetLoops(2, LoopType::Yoyo);
    w.RunFor(1.0f);
    EXPECT_EQ(u.localScale(), Vec3(0.3f));
}

TEST(TweenLoops, IncrementalShortestRotationRepeatsTheTurn) {
    test::TestWorld w;
    Transform& t = w->CreateObject("o").transform();
    Tween::Rotate(t, Vec3{0, 40, 0}, 0.25f).SetLoops(4, LoopType::Incremental);
    w.RunFor(1.0f);
    EXPECT_NEAR(t.eulerAngles().y, 160.0f, 1e-3f);
}

TEST(TweenLoops, EndlessZeroLengthLoopHoldsItsEndWithoutHanging) {
    test::TestWorld w;
    Transform& t = w->CreateObject("o").transform();
    Tween loop = Tween::LocalMoveX(t, 4.0f, 0.0f).SetLoops(-1);
    w.Frames(3);
    EXPECT_EQ(t.localPosition().x, 4.0f);
    EXPECT_TRUE(loop.IsActive());
}

} // namespace
} // namespace pa
