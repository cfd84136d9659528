#pragma once

#include "engine/core/Asset.h"
#include "engine/core/ClassEvent.h"
#include "engine/core/Component.h"
#include "games/dotbattle/Dot.h"

#include <array>
#include <utility>
#include <vector>

namespace pa {
class Animator;
class Material;
class Outline;
class SkinnedMeshRenderer;
} // namespace pa

namespace Mathc3 {

class BarFill;

/// A fighter made from a cleared chain (or the boss placed in a scene): once released it walks
/// toward the other side, takes the first free enemy within its search range as its target,
/// chases it, stops within attack range and hits it on every swing of its attack animation. It
/// damages a board it walks into. In push mode it walks up to the obstacle and pushes instead.
class Player : public pa::Component {
public:
    enum class TYPE { Normal = 1, Big = 2, Boss = 3 };

    /// Names of the fighter kinds in files.
    friend std::array<std::pair<const char*, TYPE>, 3> DescribeEnum(TYPE) {
        return {{{"Normal", TYPE::Normal}, {"Big", TYPE::Big}, {"Boss", TYPE::Boss}}};
    }

    /// Layer of the fighters' colliders, searched for enemies.
    static constexpr int kLayer = 9;
    static constexpr unsigned kLayerMask = 1u << kLayer;
    /// Layer of the push obstacle.
    static constexpr int kPushLayer = 10;
    static constexpr unsigned kPushLayerMask = 1u << kPushLayer;
    /// Layer of the zones that remove a fighter entering them.
    static constexpr int kRemovalLayer = 11;
    /// Reach of the push ray, and the distance to the obstacle's origin below which a pusher stops.
    static constexpr float kPushReach = 1.5f;
    /// Search radius of every fighter on levels that are a multiple of kBossLevelEvery.
    static constexpr float kBossLevelRange = 5.0f;
    static constexpr int kBossLevelEvery = 5;
    /// A boss's health is drawn from [kBossMinHealth, kBossMaxHealth].
    static constexpr int kBossMinHealth = 500;
    static constexpr int kBossMaxHealth = 1499;
    /// Local rotation of the floating health bar about x, in degrees.
    static constexpr float kHealthBarTilt = 65.0f;

    /// Raised the first time a fighter starts pushing the obstacle.
    static const pa::ClassEvent<Player*> OnPlayerPushing;
    /// Raised when a boss dies.
    static const pa::ClassEvent<> OnBossKilled;

    /// Push mode, copied from the board that made the fighter.
    bool IsPushActive = false;
    /// The fighters that have taken this fighter as their target.
    std::vector<pa::Ref<Player>> Attackers;
    /// The most attackers this fighter accepts.
    int AttackersCount = 1;

    /// Describes the fields for scene files.

    static void Describe(pa::TypeBuilder<Player>& t);

    /// Looks up the animator, sets the boss's health, the boss-level search range and the health
    /// bar (before the fighter's first frame, once its board has set its side).
    void Start() override;
    /// Health bar, then detection (enemies or the obstacle), then the walk.
    void Update() override;
    /// Damage on entering a board; removal on entering a removal zone.
    void OnTriggerEnter(const pa::Contact& contact) override;
    /// Removal inside a removal zone whose entry came while the fighter was inactive.
    void OnTriggerStay(const pa::Contact& contact) override;

    /// Gives the fighter the colour of a dot.
    void SetMesh(Dot::TYPE type);
    /// Colours the outline after a side's colour.
    void SetOutLine(Dot::TYPE type);
    /// Shows the head of one colour and hides the others.
    void SetHead(Dot::TYPE type);
    /// Releases (true) the fighter, which starts running.
    void MoveForward(bool status);
    /// Forgets an attacker and drops the current target.
    void CancelAttacking(Player* player);
    /// One hit of the attack animation on the current target.
    void Damage();

    /// Whether the fighter is released.
    bool ISActive() const { return m_isActive; }
    /// Releases the fighter (the match start releases the boss this way).
    void SetISActive(bool active);
    /// The floating health bar object.
    pa::SceneObject* HealthUI() const { return m_ui.get(); }
    /// Whether the fighter plays for the player.
    bool IsPlayer() const { return m_isPlayer; }
    /// Puts the fighter on the player's side (true) or the computer's.
    void SetIsPlayer(bool isPlayer) { m_isPlayer = isPlayer; }
    /// Normal, big or boss.
    TYPE Type() const { return m_type; }

    /// Hit points left.
    int health() const { return m_health; }
    /// Hit points at the start, for the health bar.
    int totalHealth() const { return m_totalHealth; }
    /// Radius of the search for enemies.
    float range() const { return m_range; }
    /// The colour given by SetMesh.
    Dot::TYPE dotColorType() const { return m_dotColorType; }
    /// The target, or nullptr.
    Player* currentEnemy() const { return m_currentEnemy.get(); }
    /// Whether the fighter walks this frame.
    bool canMove() const { return m_canMove; }
    /// Whether the fighter is within attack range of its target.
    bool isAttacking() const { return m_isAttacking; }
    /// Whether the fighter has started pushing the obstacle.
    bool isPushing() const { return m_isPushing; }
    /// The colour of the material of a dot colour (white when the template lacks it).
    pa::Color MaterialColor(Dot::TYPE type) const;

private:
    void ShowHealthBar();
    void EnemyDetection();
    void PushDetection();
    void FaceAhead();
    void Remove();
    void LeaveThroughZone();
    static bool Alive(const pa::Ref<Player>& fighter);
    /// The fighter on o, or nullptr.
    static const Player* FighterOn(const pa::SceneObject& o);
    /// Whether this fighter, without a target, may take other as its target: an active enemy with
    /// a place left among its attackers. Only looks.
    bool CanTake(const Player& other) const;

    TYPE m_type = TYPE::Normal;
    bool m_isPlayer = false;
    bool m_isActive = false;
    int m_health = 0;
    int m_totalHealth = 0;
    float m_speed = 0.0f;
    float m_range = 0.0f;
    float m_attackRange = 0.0f;
    int m_attackDamage = 0;
    pa::Ref<pa::SkinnedMeshRenderer> m_mesh;
    pa::Ref<pa::Outline> m_outline;
    std::vector<pa::AssetRef<pa::Material>> m_materials;
    std::vector<pa::Ref<pa::SceneObject>> m_heads;
    Dot::TYPE m_dotColorType = Dot::TYPE::Blue;
    pa::TemplateRef m_dieFX;
    pa::TemplateRef m_uiPrefab;
    pa::Vec3 m_uiOffset{0.0f};

    pa::Ref<pa::SceneObject> m_ui;
    pa::Ref<BarFill> m_healthBar;
    pa::Ref<pa::Animator> m_anim;
    bool m_canMove = false;
    bool m_isAttacking = false;
    bool m_isPushing = false;
    pa::Ref<Player> m_currentEnemy;
};

} // namespace Mathc3
