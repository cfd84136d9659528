// The touch path as a finger takes it on a shipped level: a press takes a ball, holding puffs
// it, sliding moves the player by the finger's pixels, lifting shoots, and a touch the system
// cancels lets the ball go as a lifted finger does.
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/TextLabel.h"
#include "games/shooter/GM.h"
#include "games/shooter/Player.h"
#include "tests/games/shooter/ShooterKit.h"

#include <gtest/gtest.h>

namespace {

using namespace shooter_test;
using Gustorb::Player;
using Kind = pa::InputEvent::Kind;

TEST(ShooterTouch, SlidePuffReleaseAndACancelledTouchGoThroughTheInputFeed) {
    Lane g(1, false);
    g.Tap(g.hud()->startButton());
    Gustorb::GM& gm = *g.gm();
    Player& player = *gm.player();
    const auto& input = g.world().Service<pa::Input>();
    pa::Vec2 finger(input.screenWidth() * 0.5f, input.screenHeight() * 0.2f);

    g.Feed(Kind::TouchDown, finger);
    EXPECT_EQ(player.currentBall(), nullptr) << "the press only marks where the finger is";
    for (int i = 0; i < 10; ++i)
        g.Frame(); // held still: the first frame takes the ball, nine grow it
    ASSERT_NE(player.currentBall(), nullptr);
    EXPECT_EQ(Player::PowerLabel(*player.currentBall())->text(), "1");

    // The slide is the finger's pixels since the last frame x frame time x the slide factor.
    const float startX = player.transform().localPosition().x;
    for (int i = 0; i < 10; ++i) {
        finger.x += 6.0f;
        g.Feed(Kind::TouchMove, finger);
    }
    EXPECT_NEAR(player.transform().localPosition().x - startX,
                60.0f * pa::test::TestWorld::kFrame * player.angularSpeed(), 1e-3f);
    EXPECT_EQ(Player::PowerLabel(*player.currentBall())->text(), "3") << "sliding puffs too";

    const pa::Ref<pa::SceneObject> first(player.currentBall());
    g.Feed(Kind::TouchUp, finger);
    EXPECT_EQ(player.currentBall(), nullptr);
    ASSERT_TRUE(first);
    EXPECT_TRUE(gm.IsFlying(first.get()));
    EXPECT_FALSE(first->GetComponent<pa::Rigidbody>()->isKinematic());
    const float shotAt = first->transform().position().z;
    g.Frames(10);
    EXPECT_GT(first->transform().position().z, shotAt + 1.0f) << "rolling down the lane";

    g.Feed(Kind::TouchDown, finger);
    g.Frames(5);
    const pa::Ref<pa::SceneObject> second(player.currentBall());
    ASSERT_TRUE(second);
    g.Feed(Kind::TouchCancel, finger);
    EXPECT_EQ(player.currentBall(), nullptr) << "a cancelled touch lets go of the ball";
    EXPECT_TRUE(gm.IsFlying(second.get()));
    g.Frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(player.currentBall(), nullptr) << "nothing grows after the touch is gone";
}

} // namespace
