// Units: the walk at the fixed speed with its turn about the vertical axis, standing still while
// fighting, and the engagement's detection, blows and death.
#include "games/towers/Unit.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/visual/Animator.h"
#include "games/towers/Tower.h"
#include "games/towers/UnitData.h"
#include "tests/games/towers/TowersKit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using towers_test::FindTower;
using towers_test::Generator;
using towers_test::MakeWorld;
using towers_test::Spawn;

const pa::Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// The kind must name a unit template whose root object carries a Unit, because the component is
// dereferenced unchecked. The world owns the clone; callers only borrow the reference.
Unit& Clone(pa::World& w, const std::string& kind, const pa::Vec3& at,
            const pa::Quat& rotation = kNoRotation) {
    pa::TemplateRef t{
        &w.Service<pa::AssetDatabase>().LoadTemplate("templates/towers/units/" + kind + ".json")};
    return *w.Instantiate(t, at, rotation).GetComponent<Unit>();
}

TEST(UnitWalk, WalksFivePerSecondAndFacesItsTargetUpright) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Generator("T", 0, 1, 10, 0)}));
    // Spawned as a tower would: looking at the target's centre, so tilted down at first.
    const pa::Vec3 start(0.0f, 2.5f, 0.0f);
    // The look direction is (10, -2.5, 0), so the unit starts out pitched downwards and the first
    // frame has a tilt to remove.
    Unit& u = Clone(w.world(), "Cat", start, pa::LookRotation(pa::Vec3(10, 0, 0) - start));
    u.SetTargetTower(FindTower(w.world(), "T"));
    w.Frame();
    const pa::Vec3 forward = u.transform().forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f) << "no tilt after the first frame";
    EXPECT_NEAR(glm::length(u.transform().position() - start), Unit::kWalkSpeed / 60.0f, 1e-4f)
        << "the first step follows the spawn rotation";
    // Read after the first step, which still followed the tilted rotation and so lost a little
    // height. From here on the height must stay the same.
    const pa::Vec3 before = u.transform().position();
    w.RunFor(0.5f);
    // Half a second at 5 units per second is 2.5 units along x.
    EXPECT_NEAR(u.transform().position().x - before.x, 2.5f, 0.01f);
    EXPECT_NEAR(u.transform().position().y, before.y, 1e-4f) << "walking is level";
}

// The idle unit has no target; the fighter has one, but also an enemy, which must hold it back.
// Positions are compared exactly, as a unit that stands still should not drift at all.
TEST(UnitWalk, StandsStillWithoutTargetOrWithAnEnemy) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Generator("T", 0, 1, 10, 0)}));
    Unit& idle = Clone(w.world(), "Cow", {0, 2.5f, -5});
    Unit& fighter = Clone(w.world(), "Cow", {0, 2.5f, 5});
    Unit& enemy = Clone(w.world(), "Cat", {-20, 2.5f, 5});
    fighter.SetTargetTower(FindTower(w.world(), "T"));
    fighter.ChangeEnemy(&enemy);
    w.RunFor(0.5f);
    EXPECT_EQ(idle.transform().position(), pa::Vec3(0, 2.5f, -5));
    EXPECT_EQ(fighter.transform().position(), pa::Vec3(0, 2.5f, 5));
}

TEST(UnitWalk, IdentifiersAreDrawnAtCreation) {
    auto w = MakeWorld();
    Unit& u = Clone(w.world(), "Chicken", {0, 2.5f, 0});
    // A search with rfind limited to position 0 is a prefix test: it gives 0 only if the text
    // starts with "u_". The number starts at index 2, and kIdLimit itself is out of range.
    ASSERT_EQ(u.ID.rfind("u_", 0), 0u);
    const int n = std::stoi(u.ID.substr(2));
    EXPECT_GE(n, 1);
    EXPECT_LT(n, Unit::kIdLimit);
}

// Two units face to face: a sends from a tower, b belongs to the other side.
struct Duel {
    // Owns the world that the three pointers below point into, so they are valid only while the
    // Duel lives and their objects have not been destroyed.
    pa::test::TestWorld w = MakeWorld();
    Tower* home = nullptr;
    Unit* a = nullptr;
    Unit* b = nullptr;
    explicit Duel(int bTeam = 2, const char* aKind = "Cow", const char* bKind = "Cat") {
        Spawn(w.world(), json::array({Generator("Home", 1, 1, 0, -30)}));
        home = FindTower(w.world(), "Home");
        a = &Clone(w.world(), aKind, {0, 2.5f, 0});
        b = &Clone(w.world(), bKind, {0, 2.5f, 1.0f}, pa::AngleAxis(180.0f, pa::kUp));
        a->SetTower(home);
        b->SetTower(home);
        // Set after SetTower, so that bTeam is the last word on b's side. Home is on team 1, so
        // the default of 2 makes b an enemy.
        b->SetTeam(bTeam);
        w.Frame();
    }
};

TEST(UnitEngagement, ACowBeatsACatInTwoBlowsAndGoesBackToIdle) {
    Duel d; // cow: power 2, 1.0 s per attack; cat: health 3
    d.a->DetectEnemy();
    ASSERT_EQ(d.a->Enemy(), d.b);
    ASSERT_TRUE(d.a->IsAttacking());
    EXPECT_TRUE(d.w->log().Contains("Cow attack Cat"));
    // Runs just past the 1.0 s attack time, so exactly one blow has landed: 3 - 2 leaves 1.
    d.w.RunFor(1.02f);
    EXPECT_EQ(d.b->Health(), 1);
    d.w.RunFor(1.0f);
    // The second blow would take 1 - 2 below zero, but health stops at 0.
    EXPECT_EQ(d.b->Health(), 0);
    EXPECT_EQ(d.a->Enemy(), nullptr);
    EXPECT_FALSE(d.a->IsAttacking());
    // The Ref is taken while the dead unit still exists and turns false once it is removed. The
    // raw pointer d.b cannot show this and must not be used afterwards.
    const pa::Ref<Unit> victim(d.b);
    d.w.RunFor(0.15f);
    EXPECT_FALSE(victim) << "the dead unit is removed 0.1 s after the blow";
    d.w.RunFor(0.6f);
    EXPECT_EQ(d.a->GetComponentInChildren<pa::Animator>()->currentState(), "Idle A");
}

TEST(UnitEngagement, AVanishedEnemyEndsTheAttackAtTheNextStep) {
    Duel d;
    d.a->DetectEnemy();
    ASSERT_TRUE(d.a->IsAttacking());
    // The enemy goes before the first blow is due at 1.0 s, so the attack has to end because its
    // target is missing, not because it was beaten.
    d.w->Destroy(d.b->object());
    d.w.RunFor(1.05f);
    EXPECT_FALSE(d.a->IsAttacking());
    EXPECT_EQ(d.a->Enemy(), nullptr);
}

// One reason not to fight. Each case changes a single condition of the default Duel, which does
// engage, so a failure points to that condition.
struct NoFight {
    const char* name;
    int bTeam;
    bool sameId;
    bool aHasTower;
};

class UnitsThatNeverEngage : public ::testing::TestWithParam<NoFight> {};

TEST_P(UnitsThatNeverEngage, FindNoEnemy) {
    const NoFight& c = GetParam();
    Duel d(c.bTeam);
    // Identifiers are drawn when the units are created, so a clash has to be forced afterwards.
    if (c.sameId) d.b->ID = d.a->ID;
    if (!c.aHasTower) d.a->SetTower(nullptr);
    d.a->DetectEnemy();
    EXPECT_EQ(d.a->Enemy(), nullptr);
    EXPECT_FALSE(d.a->IsAttacking());
}

INSTANTIATE_TEST_SUITE_P(UnitEngagement, UnitsThatNeverEngage,
                         ::testing::Values(NoFight{"SameTeam", 1, false, true},
                                           NoFight{"SameId", 2, true, true},
                                           NoFight{"NoSourceTower", 2, false, false}),
                         [](const ::testing::TestParamInfo<NoFight>& i) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores, and no duplicates.
                             return std::string(i.param.name);
                         });

TEST(UnitKinds, EveryKindHasStatsAndAFigureThatWalks) {
    auto w = MakeWorld();
    auto& assets = w->Service<pa::AssetDatabase>();
    for (const auto& [name, type] : std::vector<std::pair<std::string, UnitData::TYPE>>{
             {"Cat", UnitData::TYPE::Cat},
             {"Cow", UnitData::TYPE::Cow},
             {"Elephant", UnitData::TYPE::Elephant},
             {"Chicken", UnitData::TYPE::Chicken}}) {
        // The cast is unchecked and relies on LoadAsset being asked for the UnitData type.
        const auto& data = static_cast<const UnitData&>(assets.LoadAsset(
            "data/towers/units/" + name + ".json", pa::TypeRegistry::Global().Of<UnitData>()));
        EXPECT_EQ(data.Type, type) << name;
        EXPECT_GT(data.Power, 0) << name;
        EXPECT_GT(data.AttackTime, 0.0f) << name;
        Unit& u = Clone(w.world(), name, {0, 2.5f, 0});
        // Comparing addresses, not contents, proves that the clone points at the loaded asset and
        // holds no copy.
        EXPECT_EQ(u.Data(), &data) << name << ": the template shares the kind's asset";
        EXPECT_EQ(u.Team(), 1) << name;
        EXPECT_GT(u.Health(), 0) << name;
        const auto* anim = u.GetComponentInChildren<pa::Animator>();
        ASSERT_NE(anim, nullptr) << name;
        // No frame has been stepped in this world, so Walk must be the state a unit is created in.
        EXPECT_EQ(anim->currentState(), "Walk") << name;
    }
}

} // namespace
