// The held ball: one growth step a frame with its exact scale, place and label, the release, the
// sideways limits and the reading of a ball's power.
#include "games/shooter/Player.h"

#include "engine/physics/Rigidbody.h"
#include "engine/visual/TextLabel.h"
#include "tests/games/shooter/ShooterKit.h"
#include "tests/support/InputDriver.h"

#include <gtest/gtest.h>

namespace {

using namespace shooter_test;
using Gustorb::Player;

// The scale gained per growth step. The fixture feeds the same value into the player's
// m_puffSpeed, so the expected scales below follow it if it changes.
constexpr float kPuff = 0.05f;

// A lone player without a GM: the test itself listens to OnBallShoot and records each ball let go,
// in order. The limits of -2 to 2 and the speed of 5 are what the sliding test relies on.
struct Held {
    pa::test::TestWorld tw = MakeWorld();
    Player* player = nullptr;
    std::vector<pa::SceneObject*> shot;

    Held() {
        auto roots = Spawn(tw.world(), {{{"name", "Player"},
                                         {"components",
                                          {{{"type", "Gustorb.Player"},
                                            {"fields",
                                             {{"m_ballPrefab", "templates/shooter/Ball.json"},
                                              {"m_moveSpeed", 5},
                                              {"m_puffSpeed", kPuff},
                                              {"m_angularSpeed", 1},
                                              {"m_movementLimit", {-2, 2}},
                                              {"m_isActive", true}}}}}}}});
        player = roots[0]->GetComponent<Player>();
        player->OnBallShoot.Subscribe(pa::CallbackOwner(*roots[0]),
                                      [this](pa::SceneObject* b) { shot.push_back(b); });
        tw.Frame();
    }
    // Needs a ball in the hand, since currentBall() is null before the first press and after a
    // shot.
    std::string Label() const { return Player::PowerLabel(*player->currentBall())->text(); }
};

TEST(ShooterPlayer, EachHeldFrameIsOnePuffStepWithItsScalePlaceAndLabel) {
    struct Case {
        int frames;
        const char* label;
    };
    // Power grows by 0.2 a step and the label drops the fraction. Ten frames are 9 steps, 1.8,
    // shown as "1"; eleven are 10 steps, 2.0, shown as "2"; sixteen are 15 steps, 3.0. With one
    // frame nothing has grown, and the "1" is the template's own text.
    for (const Case c : {Case{1, "1"}, Case{10, "1"}, Case{11, "2"}, Case{16, "3"}}) {
        Held h;
        pa::test::InputDriver keys(h.tw);
        keys.KeyDown(pa::Key::Space);
        // The loop starts at 1 because KeyDown already runs the frame in which the ball is taken.
        for (int i = 1; i < c.frames; ++i)
            h.tw.Frame();
        ASSERT_NE(h.player->currentBall(), nullptr);
        const int steps = c.frames - 1; // the first frame takes the ball
        const pa::Transform& ball = h.player->currentBall()->transform();
        const float s = 1.0f + static_cast<float>(steps) * kPuff;
        EXPECT_NEAR(ball.localScale().x, s, 1e-5f) << c.frames;
        // Height and distance grow with the scale, so a bigger ball is held higher and further
        // ahead. After 15 steps the factor is 1 + 15 * 0.05 = 1.75.
        if (steps > 0) {
            EXPECT_NEAR(ball.localPosition().y, Player::kBallRise * s, 1e-5f);
            EXPECT_NEAR(ball.localPosition().z, Player::kBallAhead * s, 1e-5f);
        }
        EXPECT_EQ(h.Label(), c.label) << c.frames << " frames, the template's text before growth";
        // While held, the ball is a child of the player and kinematic, so it moves along with the
        // player and physics does not pull it away. The release must undo both.
        EXPECT_EQ(h.player->currentBall()->parent(), &h.player->object());
        EXPECT_TRUE(h.player->currentBall()->GetComponent<pa::Rigidbody>()->isKinematic());
    }
}

TEST(ShooterPlayer, ReleasingSpaceShootsTheBallOnceAndAnEmptyHandShootsNothing) {
    Held h;
    pa::test::InputDriver keys(h.tw);
    // A release with no ball taken must raise no event.
    keys.KeyUp(pa::Key::Space);
    EXPECT_TRUE(h.shot.empty());

    keys.KeyDown(pa::Key::Space);
    keys.KeyUp(pa::Key::Space);
    ASSERT_EQ(h.shot.size(), 1u) << "a ball let go before it grew is shot too";
    pa::SceneObject* ball = h.shot[0];
    EXPECT_EQ(h.player->currentBall(), nullptr);
    EXPECT_EQ(ball->parent(), nullptr);
    EXPECT_FALSE(ball->GetComponent<pa::Rigidbody>()->isKinematic());
    EXPECT_EQ(Player::PowerLabel(*ball)->text(), "1") << "the template's power";
    // The hand is already empty, so a direct call must not send the same ball out a second time.
    h.player->Shoot();
    EXPECT_EQ(h.shot.size(), 1u);
}

TEST(ShooterPlayer, ASecondBallStartsAtPowerZeroAfterTheFirstWasShot) {
    Held h;
    pa::test::InputDriver keys(h.tw);
    keys.KeyDown(pa::Key::Space);
    for (int i = 0; i < 42; ++i) // 42 growth steps: 8.4
        h.tw.Frame();
    EXPECT_EQ(h.Label(), "8");
    keys.KeyUp(pa::Key::Space);
    ASSERT_EQ(h.shot.size(), 1u);

    keys.KeyDown(pa::Key::Space); // takes a new ball
    h.tw.Frame();                 // its first growth step
    ASSERT_NE(h.player->currentBall(), h.shot[0]);
    // One step gives 0.2, which the label shows as "0". A power carried over from the first ball
    // would be 8.4 + 0.2 = 8.6 and show "8", and an untouched label would still show the
    // template's "1".
    EXPECT_FLOAT_EQ(h.player->puffValue, Player::kPuffStep);
    EXPECT_EQ(h.Label(), "0") << "the power starts again from nothing";
    EXPECT_NEAR(h.player->currentBall()->transform().localScale().x, 1.0f + kPuff, 1e-5f);
    EXPECT_EQ(Player::PowerLabel(*h.shot[0])->text(), "8") << "the shot ball keeps its own";
}

TEST(ShooterPlayer, KeysSlideWithinTheLimitsOnlyWhileActive) {
    Held h;
    pa::test::InputDriver keys(h.tw);
    // At speed 5, two seconds would carry the player 10 units, so stopping at exactly 2 shows the
    // clamp. The way back to -2 is 4 units, or 0.8 s, and ends at the other limit in the same way.
    keys.HoldKey(pa::Key::D, 2.0f);
    EXPECT_FLOAT_EQ(h.player->transform().localPosition().x, 2.0f);
    keys.HoldKey(pa::Key::A, 2.0f);
    EXPECT_FLOAT_EQ(h.player->transform().localPosition().x, -2.0f);

    // Once inactive, the player must ignore both the keys and a direct SetPosition, so x stays
    // where the last slide left it.
    h.player->SetActive(false);
    keys.HoldKey(pa::Key::D, 0.5f);
    h.player->SetPosition({100.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(h.player->transform().localPosition().x, -2.0f);
}

// Only plain digits count: a sign, a space, a decimal point or a trailing letter makes the whole
// text unreadable instead of being cut off. An unreadable text gives nullopt, which keeps it apart
// from a real "0".
TEST(ShooterPlayer, APowerIsAWholeNumberOrNothing) {
    const std::pair<const char*, std::optional<int>> cases[] = {{"7", 7},
                                                                {"0", 0},
                                                                {"125", 125},
                                                                {"", std::nullopt},
                                                                {"3.5", std::nullopt},
                                                                {"x", std::nullopt},
                                                                {"-2", std::nullopt},
                                                                {"12a", std::nullopt},
                                                                {" 4", std::nullopt}};
    for (const auto& [text, power] : cases)
        EXPECT_EQ(Player::ParsePower(text), power) << '"' << text << '"';
}

} // namespace
