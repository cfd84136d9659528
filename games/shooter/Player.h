#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <array>
#include <optional>
#include <string_view>

namespace pa {
class AudioSource;
class TextLabel;
} // namespace pa

namespace Gustorb {

/// The shooter at the near end of the lane: holds one ball at a time, puffs it up one step a
/// frame (its power, printed on the ball, rises by 0.2 a step), releases it down the lane and
/// slides sideways within its limits.
class Player : public pa::Component {
public:
    /// Puff amount added by one growth step; the power is the floor of the sum.
    static constexpr float kPuffStep = 0.2f;
    /// A held ball rises by this much of its scale above the player...
    static constexpr float kBallRise = 0.35f;
    /// ...and sits this much of its scale ahead of it.
    static constexpr float kBallAhead = 0.6f;

    /// Puff amount of the held ball; its power is the floor of this value.
    float puffValue = 0.0f;
    /// Raised with the ball when a ball is released.
    pa::Event<pa::SceneObject*> OnBallShoot;

    /// Describes the fields for scene files.
    static void Describe(pa::TypeBuilder<Player>& t);

    /// Keys A and D slide, the space key puffs while held and shoots on release (while active).
    void Update() override;

    /// Lets the player slide and take key input (true) or freezes it.
    void SetActive(bool status) { m_isActive = status; }
    /// Whether the player takes key input and slides.
    bool isActive() const { return m_isActive; }
    /// One puff step: takes a new ball when none is held, else grows the held one.
    void Puffing();
    /// Releases the held ball down the lane; nothing without one.
    void Shoot();
    /// Slides by delta scaled by frame time and the slide factor, while active.
    void SetPosition(const pa::Vec3& delta);
    /// One frame of sideways movement to the left (-x).
    void MoveLeft();
    /// One frame of sideways movement to the right (+x).
    void MoveRight();

    /// The ball being held, or nullptr.
    pa::SceneObject* currentBall() const { return m_currentBall.get(); }
    /// Factor of the touch slide: world units per pixel of finger movement per second.
    float angularSpeed() const { return m_angularSpeed; }
    /// The ball template.
    const pa::TemplateRef& ballPrefab() const { return m_ballPrefab; }
    /// The sideways limits of the local x position: [0] lowest, [1] highest.
    const std::array<float, 2>& movementLimit() const { return m_movementLimit; }

    /// The power a ball's label shows, when it is a whole number (0 or more).
    static std::optional<int> ParsePower(std::string_view text);
    /// Switches whether a ball's shapes take part in physics (touch enemies and are pushed).
    static void SetBallTouches(pa::SceneObject& ball, bool touches);
    /// The first text label among a ball's children (or on the ball), or nullptr.
    static pa::TextLabel* PowerLabel(const pa::SceneObject& ball);

private:
    pa::TemplateRef m_ballPrefab;
    float m_moveSpeed = 0.0f;
    float m_puffSpeed = 0.0f;
    float m_angularSpeed = 0.0f;
    pa::Ref<pa::AudioSource> m_shootAudio;
    std::array<float, 2> m_movementLimit{0.0f, 0.0f};
    bool m_isActive = false;
    pa::Ref<pa::SceneObject> m_currentBall;
};

} // namespace Gustorb
