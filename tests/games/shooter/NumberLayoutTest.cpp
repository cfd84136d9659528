// The lane's numbers on the screen: a ball's power stays inside the screen and no taller than a
// share of it however big the ball grows, and of enemies walking one behind the other only the
// front one's health is drawn whole.
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/visual/TextLabel.h"
#include "games/shooter/Enemy.h"
#include "games/shooter/GM.h"
#include "games/shooter/Player.h"
#include "tests/games/shooter/ShooterKit.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

namespace {

using namespace shooter_test;
using Gustorb::Player;
using Kind = pa::InputEvent::Kind;

// The share of the screen's height a number may take, as the shipped levels set it.
constexpr float kMostOfTheScreen = 0.08f;

// A label's height on the screen in pixels.
float PixelsHigh(const pa::Camera& camera, const pa::TextLabel& label) {
    const float depth = camera.WorldToScreenPoint(label.transform().position()).z;
    const float t = std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    return label.size() * label.transform().lossyScale().y * camera.screenSize().y /
           (2.0f * depth * t);
}

TEST(ShooterNumbers, ABigBallsPowerStaysOnTheScreenAndNoTallerThanItsShare) {
    for (const pa::Vec2 size : {pa::Vec2(540, 960), pa::Vec2(1080, 2520), pa::Vec2(960, 540)}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        Lane g(1, false);
        g.world().Service<pa::Input>().SetScreenSize(int(size.x), int(size.y));
        g.Frame();
        g.Tap(g.hud()->startButton());
        g.Feed(Kind::TouchDown, {size.x * 0.5f, size.y * 0.2f});
        const Player& player = *g.gm()->player();
        const pa::Camera& camera = *pa::Camera::Main(g.world());
        for (const float power : {3.0f, 20.0f, 60.0f, 90.0f}) {
            ASSERT_TRUE(g.RunUntil([&] { return player.puffValue >= power; }, 10.0f));
            ASSERT_FALSE(g.gm()->isGameOver());
            const pa::TextLabel& label = *Player::PowerLabel(*player.currentBall());
            const pa::Vec3 at = camera.WorldToScreenPoint(label.transform().position());
            const float high = PixelsHigh(camera, label);
            EXPECT_GT(at.y - high * 0.5f, 0.0f) << "power " << power;
            EXPECT_LT(at.y + high * 0.5f, size.y) << "power " << power;
            EXPECT_GT(at.x, 0.0f);
            EXPECT_LT(at.x, size.x);
            EXPECT_LE(high, kMostOfTheScreen * size.y + 0.5f) << "power " << power;
            EXPECT_GE(high, 0.02f * size.y) << "power " << power << ": still readable";
            // In front of the ball as the camera sees it, so the ball never hides it.
            const pa::Vec3 ball =
                camera.WorldToScreenPoint(player.currentBall()->transform().position());
            EXPECT_LT(at.z, ball.z) << "power " << power;
        }
    }
}

TEST(ShooterNumbers, OfEnemiesInSingleFileOnlyTheFrontOnesHealthIsDrawnWhole) {
    Lane g(1, false);
    g.world().Service<pa::Input>().SetScreenSize(540, 960);
    g.Tap(g.hud()->startButton());
    Gustorb::GM& gm = *g.gm();
    ASSERT_TRUE(g.RunUntil([&] { return gm.enemies().size() >= 3; }, 10.0f));
    // One in front, one right behind it, one beside that one.
    const pa::Vec3 places[] = {{0.0f, 0.0f, 8.0f}, {0.0f, 0.0f, 8.8f}, {2.5f, 0.0f, 8.8f}};
    for (int i = 0; i < 3; ++i)
        gm.enemies()[static_cast<std::size_t>(i)]->transform().SetPosition(places[i]);
    g.Frame();
    auto alpha = [&](int i) {
        return gm.enemies()[static_cast<std::size_t>(i)]
            ->GetComponentInChildren<pa::TextLabel>()
            ->color()
            .a;
    };
    EXPECT_FLOAT_EQ(alpha(0), 1.0f) << "the front one";
    EXPECT_LT(alpha(1), 0.5f) << "the one behind it, whose number lies on the front one's";
    EXPECT_FLOAT_EQ(alpha(2), 1.0f) << "the one beside, in a column of its own";

    gm.enemies()[0]->transform().SetPosition({-2.5f, 0.0f, 8.0f});
    g.Frame();
    EXPECT_FLOAT_EQ(alpha(1), 1.0f) << "whole again once nothing covers it";
}

} // namespace
