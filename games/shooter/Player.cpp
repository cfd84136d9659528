/*
 * Turns key input into a hand that slides sideways and grows and releases one ball at a time.
 * While active, each frame moves, clamps to the limits, then puffs while the space key is down and
 * shoots when it comes up. Puffing and Shoot share m_currentBall: when it is empty, the next puff
 * takes a new ball from the template, otherwise the puff grows the held one. Power is kept on the
 * ball as its label's text, which ParsePower reads back, and the released ball is handed on
 * through OnBallShoot.
 */
#include "games/shooter/Player.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/TextLabel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Gustorb {

namespace {
// The constructor takes w first, so this is the identity rotation.
const pa::Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
const pa::Vec3 kSideways{1.0f, 0.0f, 0.0f};

// Whether the ball template prints a whole number, the power a ball carries before it grows.
bool BallShowsWholeNumber(const Player& p) {
    const pa::TemplateRef& ball = p.ballPrefab();
    if (!ball || !ball.asset->root()) return true; // Required reports the empty field
    const pa::TextLabel* label = Player::PowerLabel(*ball.asset->root());
    return label && Player::ParsePower(label->text()).has_value();
}
} // namespace

// Puffing turns the shapes off and Shoot turns them on again, so the two calls have to stay
// paired. Shoot enables each collider the search finds, even one the template had left disabled.
void Player::SetBallTouches(pa::SceneObject& ball, bool touches) {
    for (pa::Collider* shape : ball.GetComponentsInChildren<pa::Collider>(true)) {
        if (shape->enabled() != touches) shape->SetEnabled(touches);
    }
}

void Player::Describe(pa::TypeBuilder<Player>& t) {
    t.Group("Level Props")
        .Field("m_ballPrefab", &Player::m_ballPrefab)
        .Required()
        .Check(&BallShowsWholeNumber,
               "the ball template needs a text label showing a whole number (its power)")
        .Field("m_moveSpeed", &Player::m_moveSpeed)
        .Range(0.0f, 100.0f)
        .Field("m_puffSpeed", &Player::m_puffSpeed)
        .Range(0.0f, 10.0f)
        .Field("m_angularSpeed", &Player::m_angularSpeed)
        .Range(0.0f, 100.0f)
        .Field("m_movementLimit", &Player::m_movementLimit)
        .Check([](const Player& p) { return p.m_movementLimit[0] <= p.m_movementLimit[1]; },
               "the lowest x [0] must not be above the highest [1]")
        .Field("m_isActive", &Player::isActive, &Player::SetActive);
    t.Group("Effects").Field("m_shootAudio", &Player::m_shootAudio);
    t.Method("Puffing", &Player::Puffing);
    t.Method("Shoot", &Player::Shoot);
}

std::optional<int> Player::ParsePower(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not belong to the number, so p != end
    // turns down "1.5" and "12a". A number too big for int sets ec, and "-3" parses but fails
    // value < 0.
    if (text.empty() || ec != std::errc() || p != end || value < 0) return std::nullopt;
    return value;
}

pa::TextLabel* Player::PowerLabel(const pa::SceneObject& ball) {
    return ball.GetComponentInChildren<pa::TextLabel>(true);
}

void Player::Update() {
    if (!m_isActive) return;
    const auto& input = world().Service<pa::Input>();
    // A wins when both keys are down.
    if (input.GetKey(pa::Key::A))
        MoveLeft();
    else if (input.GetKey(pa::Key::D))
        MoveRight();
    // The moves change the world position while the limits bound the local x, so it is read back
    // after them. std::clamp needs [0] <= [1], which the check in Describe covers. SetPosition
    // does not clamp; its slide is brought within the limits here.
    pa::Vec3 local = transform().localPosition();
    local.x = std::clamp(local.x, m_movementLimit[0], m_movementLimit[1]);
    transform().SetLocalPosition(local);
    if (input.GetKey(pa::Key::Space)) Puffing();
    if (input.GetKeyUp(pa::Key::Space)) Shoot();
}

void Player::MoveLeft() {
    transform().SetPosition(transform().position() -
                            kSideways * world().time().deltaTime * m_moveSpeed);
}

void Player::MoveRight() {
    transform().SetPosition(transform().position() +
                            kSideways * world().time().deltaTime * m_moveSpeed);
}

void Player::SetPosition(const pa::Vec3& delta) {
    if (!m_isActive) return;
    transform().SetLocalPosition(transform().localPosition() +
                                 delta * world().time().deltaTime * m_angularSpeed);
}

// Does not look at m_isActive, and neither does Shoot: only the key path through Update is gated.
void Player::Puffing() {
    if (!m_currentBall) {
        if (!m_ballPrefab) return;
        // The sum restarts when a ball is taken, not when one is shot, so after Shoot it still
        // holds the last ball's value.
        puffValue = 0.0f;
        pa::SceneObject& ball =
            world().Instantiate(m_ballPrefab, transform().position(), kNoRotation);
        m_currentBall = ball.ref();
        // A held ball touches nothing: an enemy that walks into the hand passes it unhurt and the
        // ball keeps its power. It touches from the shot on, so an enemy it overlaps then is hit.
        SetBallTouches(ball, false);
        ball.transform().SetParent(&object());
        ball.transform().SetLocalPosition(pa::Vec3(0.0f));
        ball.transform().SetLocalRotation(kNoRotation);
        ball.transform().SetLocalScale(pa::Vec3(1.0f));
        // Taking a ball uses up this call; scale 1 and the template's number stay until the next
        // one.
        return;
    }
    pa::Transform& ball = m_currentBall->transform();
    // Growth is per call and not scaled by frame time.
    ball.SetLocalScale(ball.localScale() + pa::Vec3(1.0f) * m_puffSpeed);
    const float s = ball.localScale().x;
    // The offset follows the scale: at scale 2 the ball sits 0.7 up and 1.2 ahead.
    ball.SetLocalPosition(pa::Vec3(ball.localPosition().x, kBallRise * s, kBallAhead * s));
    // Seven steps sum to about 1.4, which the label shows as 1.
    puffValue += kPuffStep;
    if (pa::TextLabel* label = PowerLabel(*m_currentBall))
        label->SetText(std::to_string(static_cast<int>(std::floor(puffValue))));
}

void Player::Shoot() {
    if (!m_currentBall) return;
    pa::SceneObject& ball = *m_currentBall;
    if (auto* body = ball.GetComponent<pa::Rigidbody>()) body->SetKinematic(false);
    ball.transform().SetParent(nullptr);
    SetBallTouches(ball, true);
    if (m_shootAudio) m_shootAudio->Play();
    // Listeners run while currentBall() still returns this ball; clearing it afterwards lets the
    // next Puffing take a new one.
    OnBallShoot.Raise(&ball);
    m_currentBall = nullptr;
}

} // namespace Gustorb
