#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "games/towers/UnitData.h"

#include <string>

namespace pa {
class Animator;
class Material;
} // namespace pa

class Tower;

/// A walking figure sent by a tower: it walks straight at its target tower at a fixed speed,
/// turning about the vertical axis to keep facing it, until the target counts it. It also carries
/// a one-on-one engagement (detect a unit of another team just ahead, attack it at the rate of its
/// stats, take damage until it dies), which the tower flow never starts.
class Unit : public pa::Component {
public:
    /// World units a unit walks per second, whatever its kind's Speed says.
    static constexpr float kWalkSpeed = 5.0f;
    /// Radius and reach of the sweep that looks for an enemy ahead.
    static constexpr float kDetectRadius = 1.0f;
    static constexpr float kDetectDistance = 0.5f;
    /// A dead unit's object is removed this long after the killing blow.
    static constexpr float kRemoveDelay = 0.1f;
    /// Identifiers are "u_" followed by a number drawn from [1, kIdLimit).
    static constexpr int kIdLimit = 100000;

    /// "u_" and a number drawn at creation; two units may draw the same.
    std::string ID;

    static void Describe(pa::TypeBuilder<Unit>& t);

    /// Draws the identifier and finds the animator.
    void Awake() override;
    /// Walks towards the target tower while there is no enemy.
    void Update() override;

    /// The stats of the unit's kind.
    UnitData* Data() const { return m_unitData.get(); }
    /// The tower that sent the unit.
    ::Tower* Tower() const { return m_tower.get(); }
    /// Sets the tower that sent the unit.
    void SetTower(::Tower* tower) { m_tower = tower; }
    /// The tower the unit walks to.
    ::Tower* TargetTower() const { return m_targetTower.get(); }
    /// Sets the tower the unit walks to.
    void SetTargetTower(::Tower* tower) { m_targetTower = tower; }
    /// The engagement side.
    int Team() const { return m_team; }
    /// Sets the engagement side.
    void SetTeam(int team) { m_team = team; }
    /// Health left.
    int Health() const { return m_health; }
    /// The unit being fought, or nullptr (also once its object is destroyed).
    Unit* Enemy() const;
    /// Whether an attack sequence is running.
    bool IsAttacking() const { return static_cast<bool>(AttackCoroutine); }

    /// Gives mat to the first skinned mesh renderer on the unit or its children.
    void ChangeMesh(pa::AssetRef<pa::Material> mat);
    /// Looks just ahead for a unit of another team and starts attacking the first one found.
    void DetectEnemy();
    /// Turns to the enemy, or ends the attack when there is none.
    void AttackToEnemy();
    /// Takes enemy as the one fought and ends the running attack.
    void ChangeEnemy(Unit* enemy);
    /// Stops the running attack and returns the animation to idle.
    void ResetAttack();
    /// Takes one blow of attacker's power; at 0 health the unit dies.
    void DecreaseHealth(Unit& attacker);

    /// The running attack sequence, or none.
    pa::RoutineHandle AttackCoroutine;

private:
    pa::Routine Attack();

    pa::AssetRef<UnitData> m_unitData;
    pa::TemplateRef m_hitFx;
    pa::Ref<::Tower> m_tower;
    pa::Ref<::Tower> m_targetTower;
    int m_team = 0;
    pa::Ref<pa::Animator> m_animator;
    pa::Ref<Unit> m_enemy;
    int m_health = 0;
};
