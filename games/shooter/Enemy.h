#pragma once

#include "engine/core/Asset.h"
#include "engine/core/ClassEvent.h"
#include "engine/core/Component.h"

namespace pa {
class Animator;
class Material;
class Rigidbody;
class SkinnedMeshRenderer;
class TextLabel;
} // namespace pa

namespace Gustorb {

/// An enemy walking down the lane towards the player with its health shown above it. A ball
/// that touches it is reported to the manager (one hit per re-arm time); at 0 health it turns
/// into a limp body of several parts thrown upwards, and some seconds later its shapes become
/// triggers so that it falls through the ground into the destroyer.
///
/// While alive the parts' own bodies are disabled, so their shapes ride on the kinematic main
/// body and every contact reaches this component; at death the parts' bodies wake and their
/// joints bind them into a ragdoll.
class Enemy : public pa::Component {
public:
    /// Layer of the finish line's trigger volume.
    static constexpr int kFinishLayer = 12;
    /// Layer of the balls.
    static constexpr int kBallLayer = 13;
    /// Layer of the parts of enemy bodies.
    static constexpr int kBodyLayer = 14;
    /// Seconds after a hit before another ball can hit.
    static constexpr float kRearmSeconds = 0.5f;
    /// Seconds after death before the body falls through the ground.
    static constexpr float kFallSeconds = 3.0f;

    /// Raised when a ball touches an enemy that is not serving a hit.
    inline static const pa::ClassEvent<Enemy*, pa::SceneObject*> OnBallCollide;
    /// Raised when a living enemy enters the finish line.
    inline static const pa::ClassEvent<> OnEnemyEnterFinish;
    /// Raised when an enemy dies.
    inline static const pa::ClassEvent<> OnEnemyDead;

    /// Describes the fields and the delayed calls for scene files.
    static void Describe(pa::TypeBuilder<Enemy>& t);

    /// Shows the health on the label.
    void Awake() override;
    /// Walks along its forward direction (dead or alive).
    void Update() override;
    /// A ball hit, when the enemy is armed.
    void OnCollisionEnter(const pa::Contact& contact) override;
    /// Reaching the finish line, while alive.
    void OnTriggerEnter(const pa::Contact& contact) override;

    /// Takes ballDamage from the health; re-arms in 0.5 s, or dies at 0.
    void Throw(int ballDamage);
    /// Turns every shape of the body into a trigger, so that it falls through the ground.
    void TriggerIt();
    /// Lets balls hit again.
    void ActiveCollision();

    /// Remaining health.
    int Health() const { return m_health; }
    /// Whether a hit is being served (balls are ignored).
    bool isBallCollide() const { return m_isBallCollide; }
    /// Walking speed in world units per second.
    float speed() const { return m_speed; }

private:
    void ShowHealth();

    pa::Ref<pa::Animator> m_anim;
    pa::Ref<pa::Rigidbody> m_mainRigid;
    pa::Ref<pa::SkinnedMeshRenderer> m_mesh;
    pa::AssetRef<pa::Material> m_deadMat;
    float m_speed = 0.0f;
    float m_throwSpeed = 0.0f;
    int m_health = 0;
    pa::Ref<pa::TextLabel> m_healthText;
    bool m_isBallCollide = false;
    pa::TemplateRef m_hitFX;
    pa::TemplateRef m_deathFX;
};

} // namespace Gustorb
