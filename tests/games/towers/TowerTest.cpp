// Towers built from the shipped templates: the stack with its heights, labels, collision box and
// pointer volume, counting units, sending them, being captured, the operator's expected units and
// its labels.
#include "games/towers/Tower.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/visual/TextLabel.h"
#include "games/towers/Unit.h"
#include "tests/games/towers/TowersKit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using towers_test::FindTower;
using towers_test::Generator;
using towers_test::MakeWorld;
using towers_test::Operator;
using towers_test::Spawn;

// The heights come in child order and are local to the piece parent, so a test that compares them
// by index also checks that the pieces are stacked from the bottom up.
std::vector<float> PieceHeights(const Tower& t) {
    std::vector<float> out;
    for (const pa::SceneObject* p : t.PieceParent()->children())
        out.push_back(p->transform().localPosition().y);
    return out;
}

// A unit marked for destruction can still be found by FindAll, so it is skipped here. Otherwise a
// unit that a tower has just swallowed would count as alive.
int LiveUnits(pa::World& w) {
    int n = 0;
    for (const Unit* u : w.FindAll<Unit>())
        n += u->object().destroyPending() ? 0 : 1;
    return n;
}

// The label texts in the order they appeared while the world ran for seconds.
std::vector<std::string> Watch(pa::test::TestWorld& w, const Tower& t, float seconds) {
    // Starting with the present text makes seen.back() valid on the first poll and puts the label
    // from before the run at the front of the result.
    std::vector<std::string> seen{t.TowerText()->text()};
    w.RunUntil(
        [&] {
            // Only a change is recorded, so a text that stays for many frames appears once, while
            // one that returns later appears again.
            if (seen.back() != t.TowerText()->text()) seen.push_back(t.TowerText()->text());
            // The condition is never met on purpose: RunUntil then serves as a per-frame hook that
            // lasts the full time.
            return false;
        },
        seconds);
    return seen;
}

TEST(TowerStack, AGeneratorOfFiveStandsOnFivePiecesWithItsLabelAndBoxAbove) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Generator("G", 2, 5, 0, 0)}));
    Tower* g = FindTower(w.world(), "G");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->TowerText()->text(), "5");
    // The lowest piece stands at 1.35 and each further one 0.35 higher, so the fifth is at 1.35 +
    // 4 x 0.35 = 2.75. The panel checked below sits 0.8 above that, at 3.55.
    const std::vector<float> want{1.35f, 1.70f, 2.05f, 2.40f, 2.75f};
    const auto heights = PieceHeights(*g);
    // This has to stop the test on a mismatch, because the loop below indexes heights by the size
    // of want.
    ASSERT_EQ(heights.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(heights[i], want[i], 1e-5f) << "piece " << i;
    for (const pa::SceneObject* p : g->PieceParent()->children())
        EXPECT_FLOAT_EQ(p->transform().localScale().x, Tower::kPieceScale);
    const pa::Vec3 panel = g->Panel()->transform().localPosition();
    EXPECT_NEAR(panel.y, 3.55f, 1e-5f);
    EXPECT_NEAR(panel.z, 0.2f, 1e-5f);
    // For five units the centre is 2.2 and the height 2.4, so the box runs from 1.0 to 3.4. In
    // these two sums the count cancels out of the lower edge (0.2n + 1.2 less 0.2n + 0.2), so a
    // growing stack raises only the top.
    EXPECT_NEAR(g->Collider()->center().y, 0.2f * 5 + 1.2f, 1e-5f);
    EXPECT_NEAR(g->Collider()->size().y, 0.4f * 5 + 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(g->Collider()->size().x, 2.0f) << "the box keeps its width";
}

// The two sizes cover both things that can hold up the top of the volume. By the sums of the test
// above, the label is at 1.8 + 0.35n and the box ends at 1.4 + 0.4n. For 5 units that is 3.55 over
// 3.4, so the label leads; for 40 it would be 15.8 under 17.4, so the box does.
TEST(TowerStack, ThePointerVolumeRisesAndFallsWithTheLabelAroundTheBox) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Generator("G", 2, 5, 0, 0), Generator("Tall", 2, 40, 9, 0)}));
    for (const char* name : {"G", "Tall"}) {
        Tower* g = FindTower(w.world(), name);
        const pa::BoxCollider* v = g->PointerVolume();
        // The null check must end the test, since top and bottom dereference the volume below.
        ASSERT_TRUE(v && v->isTrigger()) << name;
        // If both were the same component, the comparisons between volume and box below would hold
        // trivially.
        ASSERT_NE(v, g->Collider());
        EXPECT_FALSE(g->Collider()->isTrigger());
        auto top = [](const pa::BoxCollider& b) { return b.center().y + 0.5f * b.size().y; };
        auto bottom = [](const pa::BoxCollider& b) { return b.center().y - 0.5f * b.size().y; };
        // Above the label panel by what the template gives a bare tower, and never below the box.
        const float aboveLabel = top(*v) - g->Panel()->transform().localPosition().y;
        EXPECT_GE(top(*v), top(*g->Collider()) - 1e-4f) << name;
        EXPECT_LE(bottom(*v), bottom(*g->Collider()) + 1e-4f) << name;
        EXPECT_GE(v->size().x, g->Collider()->size().x) << name;
        EXPECT_GE(v->size().z, g->Collider()->size().z) << name;
        // Both before and aboveLabel have to be measured ahead of the removal, as they are the
        // reference for how far the volume moved and whether its gap to the label stayed the same.
        const float before = top(*v);
        g->AddUnit(false, -1);
        if (std::string(name) == "G") {
            EXPECT_NEAR(top(*v), before - Tower::kPieceStep, 1e-4f) << "it follows the label";
            EXPECT_NEAR(top(*v) - g->Panel()->transform().localPosition().y, aboveLabel, 1e-4f);
        } else {
            EXPECT_NEAR(top(*v), before, 1e-4f) << "a tall stack's box keeps its height";
        }
    }
}

// One call of AddUnit and what it should leave behind. With status true it adds and with false it
// removes; a value of -1 stands for one counted unit with its piece, while another value is a
// number of pieces that leaves the count alone.
struct AddCase {
    const char* name;
    int start;
    bool status;
    int value;
    int count;
    int pieces;
    const char* label;
};

class AddingUnits : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddingUnits, ChangesCountPiecesAndLabelByTheRules) {
    const AddCase& c = GetParam();
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Generator("G", 1, c.start, 0, 0)}));
    Tower* g = FindTower(w.world(), "G");
    g->AddUnit(c.status, c.value);
    EXPECT_EQ(g->UnitsCount(), c.count);
    EXPECT_EQ(g->PieceCount(), c.pieces);
    EXPECT_EQ(g->TowerText()->text(), c.label);
}

// With 2 units, a value of 3 gives 2 + 3 = 5 pieces, yet count and label stay at 2. Removing from
// 0 stays at 0 rather than going to -1, and a value of 0 is a real amount of no pieces, not the
// default of one unit.
INSTANTIATE_TEST_SUITE_P(TowerStack, AddingUnits,
                         ::testing::Values(AddCase{"OneMore", 2, true, -1, 3, 3, "3"},
                                           AddCase{"OneFewer", 2, false, -1, 1, 1, "1"},
                                           AddCase{"NoneFromNothing", 0, false, -1, 0, 0, "0"},
                                           AddCase{"PiecesOnlyForAValue", 2, true, 3, 2, 5, "2"},
                                           AddCase{"NothingForZero", 2, true, 0, 2, 2, "2"}),
                         [](const ::testing::TestParamInfo<AddCase>& i) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs the names to be unique within the suite, so a new case must
                             // follow that too.
                             return std::string(i.param.name);
                         });

// The target is 40 away so that no unit arrives during the run. An arrival would remove a unit and
// could hide a spawn in the same frame, because spawns are detected by the live count growing.
TEST(TowerSending, AGeneratorOfThreeSendsOneUnitEachHalfSecondThenChangesHands) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Generator("A", 2, 3, 0, 0), Generator("Far", 0, 1, 40, 0)}));
    Tower* a = FindTower(w.world(), "A");
    a->MoveUnitsTo(FindTower(w.world(), "Far"));
    std::vector<int> spawnedAt; // frames at which the unit count grew
    int units = 0;
    for (int f = 1; f <= 120; ++f) {
        w.Frame();
        if (LiveUnits(w.world()) > units) spawnedAt.push_back(f);
        units = LiveUnits(w.world());
    }
    EXPECT_EQ(spawnedAt, (std::vector<int>{30, 60, 90})) << "0.5 s, 1.0 s and 1.5 s";
    // The tower started on team 2: sending its last unit hands it to team 1, whoever owned it
    // before.
    EXPECT_EQ(a->Team(), 1);
    EXPECT_EQ(a->UnitsCount(), 0);
    // The stack does not vanish with the last unit. This differs from a generator that is built
    // with 0 units, which has no piece at all in the AddingUnits cases.
    EXPECT_EQ(a->PieceCount(), 1) << "one base piece";
    EXPECT_EQ(a->TowerText()->text(), "0");
    EXPECT_FALSE(a->IsSending());
    for (const Unit* u : w->FindAll<Unit>()) {
        // Each unit remembers its source, not its target.
        EXPECT_EQ(u->Tower(), a);
        EXPECT_NEAR(u->transform().position().y, Tower::kSpawnHeight, 1e-3f);
    }
}

TEST(TowerSending, TheLabelCountsDownAsUnitsLeave) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Generator("A", 1, 3, 0, 0), Generator("Far", 0, 1, 40, 0)}));
    Tower* a = FindTower(w.world(), "A");
    a->MoveUnitsTo(FindTower(w.world(), "Far"));
    EXPECT_EQ(Watch(w, *a, 2.0f), (std::vector<std::string>{"3", "2", "1", "0"}));
}

// A count of 0 at the start is not the same as sending down to 0: the sending never begins, so the
// change of team that follows the last unit does not happen either.
TEST(TowerSending, NothingIsSentFromAnEmptyCountAndNoTeamChanges) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Generator("A", 2, 0, 0, 0), Generator("Far", 0, 1, 40, 0)}));
    Tower* a = FindTower(w.world(), "A");
    a->MoveUnitsTo(FindTower(w.world(), "Far"));
    w.RunFor(1.0f);
    EXPECT_EQ(LiveUnits(w.world()), 0);
    EXPECT_EQ(a->Team(), 2);
    EXPECT_FALSE(a->IsSending());
}

// Three units meet a count of 2: the first two bring it down to 0 and the third is added for the
// new owner, which gives the label sequence 2, 1, 0, 1.
TEST(TowerArrival, ARedGeneratorOfTwoHitByThreeUnitsIsCapturedThenCountsUp) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Generator("Source", 1, 3, 0, 0), Generator("Red", 2, 2, 6, 0)}));
    Tower* red = FindTower(w.world(), "Red");
    FindTower(w.world(), "Source")->MoveUnitsTo(red);
    int effects = 0;
    std::vector<std::string> seen{red->TowerText()->text()};
    w.RunUntil(
        [&] {
            // The label is followed here by hand instead of through Watch, because the effects
            // have to be looked for in the same frames.
            if (seen.back() != red->TowerText()->text()) seen.push_back(red->TowerText()->text());
            // An effect is added once for each frame in which it exists, so the sum is no number
            // of captures and only being above zero means something.
            for (const pa::SceneObject* r : w->ActiveScene().roots())
                effects += r->name() == "Build FX" && r->transform().position().y > 0.0f ? 1 : 0;
            return false;
        },
        4.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "1", "0", "1"}));
    EXPECT_EQ(red->Team(), 1);
    EXPECT_EQ(red->UnitsCount(), 1);
    EXPECT_EQ(red->PieceCount(), 2) << "the base piece and the unit counted after the capture";
    EXPECT_GT(effects, 0) << "the capture effect was spawned";
    EXPECT_EQ(LiveUnits(w.world()), 0) << "every arriving unit is removed";
}

TEST(TowerArrival, ANeutralGeneratorSwallowsUnitsWithoutCountingThem) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Generator("Source", 1, 2, 0, 0), Generator("Grey", 0, 3, 6, 0)}));
    Tower* grey = FindTower(w.world(), "Grey");
    FindTower(w.world(), "Source")->MoveUnitsTo(grey);
    w.RunFor(3.0f);
    EXPECT_EQ(grey->UnitsCount(), 3);
    EXPECT_EQ(grey->Team(), 0);
    EXPECT_EQ(LiveUnits(w.world()), 0);
}

// An operator keeps two separate counts: the current unit count is how many arrivals it still
// waits for, the units count is how many it will send. Here 4 come in and 2 go out. Counts and
// target are set before the source starts, so that they are in place at the first arrival.
TEST(TowerArrival, AnOperatorSendsOnlyWhenItsLastExpectedUnitArrives) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Generator("Source", 1, 4, 0, 0), Operator("Op", "Plus", 6, 0),
                                  Generator("Far", 0, 1, 6, 40)}));
    Tower* op = FindTower(w.world(), "Op");
    op->SetCurrentUnitCount(4);
    op->SetUnitsCount(2);
    op->SetTarget(FindTower(w.world(), "Far"));
    FindTower(w.world(), "Source")->MoveUnitsTo(op);
    // At 1, three of the four units have arrived, the last moment at which the operator must still
    // be waiting.
    ASSERT_TRUE(w.RunUntil([&] { return op->CurrentUnitCount() == 1; }, 5.0f));
    EXPECT_FALSE(op->IsSending());
    ASSERT_TRUE(w.RunUntil([&] { return op->CurrentUnitCount() == 0; }, 2.0f));
    EXPECT_TRUE(op->IsSending());
    ASSERT_TRUE(w.RunUntil([&] { return !op->IsSending(); }, 3.0f));
    EXPECT_EQ(op->Team(), 0) << "an operator that has sent everything is neutral";
    EXPECT_EQ(op->UnitsCount(), 0);
}

// Nothing is expected, so the single arrival takes the count from 0 to -1. It never comes down to
// 0, and that is the step which starts the sending in the test above.
TEST(TowerArrival, AnOperatorExpectingNothingGoesNegativeAndNeverSends) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Generator("Source", 1, 1, 0, 0), Operator("Op", "Plus", 6, 0)}));
    Tower* op = FindTower(w.world(), "Op");
    FindTower(w.world(), "Source")->MoveUnitsTo(op);
    w.RunFor(2.5f);
    EXPECT_EQ(op->CurrentUnitCount(), -1);
    EXPECT_FALSE(op->IsSending());
}

TEST(TowerArrival, AUnitPassesThroughTheTowerItCameFrom) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Generator("Home", 1, 3, 0, 0), Generator("Far", 0, 1, 40, 0)}));
    Tower* home = FindTower(w.world(), "Home");
    home->MoveUnitsTo(FindTower(w.world(), "Far"));
    // The first unit leaves at 0.5 s, so it has walked for only about 0.1 s. Had its own tower
    // taken it in, the unit would be gone; label and pieces at 2 show that just the sending
    // changed them.
    w.RunFor(0.6f); // the first unit is out and walking through its own tower's box
    EXPECT_EQ(LiveUnits(w.world()), 1);
    EXPECT_EQ(home->TowerText()->text(), "2");
    EXPECT_EQ(home->PieceCount(), 2);
}

// The change takes about a second in two halves: the label shrinks to nothing, swaps its text
// while it can't be seen, then grows back.
TEST(TowerLabels, ChangeOpTextShrinksShowsAndGrowsBack) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Operator("Op", "Plus", 0, 0)}));
    Tower* op = FindTower(w.world(), "Op");
    const pa::Transform& label = op->TowerText()->transform();
    op->ChangeOpText("7", true);
    w.RunFor(0.5f);
    EXPECT_NEAR(label.localScale().x, 0.0f, 0.05f);
    // One more frame lets the swap at the end of the shrinking take place before the text is read.
    w.Frame();
    EXPECT_EQ(op->TowerText()->text(), "7");
    w.RunFor(0.55f);
    EXPECT_NEAR(label.localScale().x, 1.0f, 1e-4f);
}

TEST(TowerLabels, HidingTheResultBringsBackTheSymbolOfEachOperator) {
    for (const auto& [kind, symbol] : std::vector<std::pair<std::string, std::string>>{
             {"Plus", "+"}, {"Minus", "-"}, {"Times", "x"}, {"Divide", "/"}}) {
        auto w = MakeWorld();
        Spawn(w.world(), json::array({Operator("Op", kind, 0, 0)}));
        Tower* op = FindTower(w.world(), "Op");
        op->ChangeOpText("12", true);
        w.RunFor(1.1f);
        // Without this stop the check below could pass on a label that had never left its symbol.
        ASSERT_EQ(op->TowerText()->text(), "12");
        // With false the given text is ignored: the operator's own symbol returns, not the 12
        // passed here.
        op->ChangeOpText("12", false);
        w.RunFor(1.1f);
        EXPECT_EQ(op->TowerText()->text(), symbol) << kind;
    }
}

// The symbol is set at once, whereas the holder first scales for half a second and only then moves
// for another half. Hiding ends at both starting values within the same 1.1 s.
TEST(TowerLabels, TheSubLabelShowsTheSymbolAndItsHolderMovesAfterScaling) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Operator("Op", "Times", 0, 0)}));
    Tower* op = FindTower(w.world(), "Op");
    const pa::Transform& holder = op->SubTextHolder()->transform();
    op->ChangeOpSubText(true);
    EXPECT_EQ(op->TowerSubText()->text(), "x");
    w.RunFor(0.5f);
    EXPECT_NEAR(holder.localScale().x, 1.0f, 0.05f);
    // The wide tolerance leaves room for the first frames of the move, which may already have
    // begun at this point.
    EXPECT_NEAR(holder.localPosition().y, Tower::kSubHiddenY, 1.0f) << "the move starts after";
    w.RunFor(0.6f);
    EXPECT_NEAR(holder.localPosition().y, Tower::kSubShownY, 1e-3f);
    op->ChangeOpSubText(false);
    w.RunFor(1.1f);
    EXPECT_NEAR(holder.localScale().x, 0.0f, 1e-4f);
    EXPECT_NEAR(holder.localPosition().y, Tower::kSubHiddenY, 1e-3f);
}

// ChangeMesh paints without changing the owner: after painting with team 1, asking for -1 brings
// back red, since the tower still belongs to team 2.
TEST(TowerTeams, ChangeMeshColoursEveryPieceByTeam) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Generator("G", 2, 3, 0, 0)}));
    Tower* g = FindTower(w.world(), "G");
    auto colours = [&] {
        std::vector<std::string> out;
        for (const auto* m : g->PieceParent()->GetComponentsInChildren<pa::MeshRenderer>())
            out.push_back(m->sharedMaterial()->path());
        return out;
    };
    const std::string red = "data/towers/materials/TeamTwo.json";
    const std::string blue = "data/towers/materials/TeamOne.json";
    EXPECT_EQ(colours(), std::vector<std::string>(3, red));
    g->ChangeMesh(1);
    EXPECT_EQ(colours(), std::vector<std::string>(3, blue));
    g->ChangeMesh(7);
    EXPECT_EQ(colours(), std::vector<std::string>(3, blue)) << "other numbers change nothing";
    g->ChangeMesh(-1);
    EXPECT_EQ(colours(), std::vector<std::string>(3, red)) << "-1 is the tower's own team";
}

// The first material of every piece, and whether any piece wears a second one over it.
std::vector<std::string> PieceLooks(const Tower& t) {
    // Joining the paths of both materials into one string lets a single comparison check the base
    // colour and the veil together.
    std::vector<std::string> out;
    for (const auto* m : t.PieceParent()->GetComponentsInChildren<pa::MeshRenderer>())
        out.push_back(m->sharedMaterial()->path() +
                      (m->materialCount() > 1 ? " + " + m->sharedMaterial(1)->path() : ""));
    return out;
}

TEST(TowerTeams, AnOperatorLooksLikeAnOperatorWhateverItsTeam) {
    auto w = MakeWorld();
    json red = Operator("RedTimes", "Times", 0, 0);
    // This assignment replaces the whole fields entry of the spawn description, and sets the
    // serialized team before the tower is built.
    red["fields"] = {{"Tower", {{"m_team", 2}}}};
    Spawn(w.world(),
          json::array({Operator("Plus", "Plus", 4, 0), red, Generator("RedGen", 2, 2, 8, 0)}));
    const Tower* neutral = FindTower(w.world(), "Plus");
    const Tower* enemy = FindTower(w.world(), "RedTimes");
    const Tower* generator = FindTower(w.world(), "RedGen");
    // If the team had not been taken over, the comparison of looks below would prove nothing about
    // red operators.
    ASSERT_EQ(enemy->Team(), 2);
    const std::string look = PieceLooks(*neutral).front();
    EXPECT_EQ(PieceLooks(*enemy), std::vector<std::string>(enemy->PieceCount(), look));
    EXPECT_NE(look, PieceLooks(*generator).front()) << "a red operator is no red tower";
    EXPECT_NE(look, "data/towers/materials/TeamZero.json");
}

TEST(TowerTeams, AGeneratorWithNothingToSendIsGreyedUntilAUnitArrives) {
    auto w = MakeWorld();
    Spawn(w.world(), json::array({Generator("G", 1, 2, 0, 0), Generator("Far", 1, 1, 30, 0)}));
    Tower* g = FindTower(w.world(), "G");
    const pa::MeshRenderer* badge = g->Panel()->FindChild("Back")->GetComponent<pa::MeshRenderer>();
    const std::string blue = "data/towers/materials/TeamOne.json";
    const std::string grey = "data/towers/materials/EmptyBadge.json";
    // The normal badge and text colour are read while the tower still has units, as the reference
    // for the restoring checked at the end.
    const std::string back = badge->sharedMaterial()->path();
    const pa::Color ink = g->TowerText()->color();
    EXPECT_FALSE(g->LooksEmpty());

    g->MoveUnitsTo(FindTower(w.world(), "Far"));
    // Two units leave at 0.5 s and 1.0 s, so the tower is empty by now.
    w.RunFor(1.2f);
    ASSERT_EQ(g->UnitsCount(), 0);
    ASSERT_EQ(g->PieceCount(), 1) << "the base piece of a tower that has sent everything";
    EXPECT_TRUE(g->LooksEmpty());
    EXPECT_EQ(badge->sharedMaterial()->path(), grey);
    EXPECT_NE(g->TowerText()->color(), ink);
    // A repaint in the tower's own colour must not wipe off the second material that marks it as
    // empty.
    g->ChangeMesh(-1);
    EXPECT_EQ(PieceLooks(*g), std::vector<std::string>(g->PieceCount(), blue + " + " + grey))
        << "the team colour stays under the veil";

    // One counted unit is enough to undo all three signs of emptiness: the badge, the text colour
    // and the veil on the pieces.
    g->AddUnit(true, -1);
    EXPECT_FALSE(g->LooksEmpty());
    EXPECT_EQ(badge->sharedMaterial()->path(), back);
    EXPECT_EQ(g->TowerText()->color(), ink);
    EXPECT_EQ(PieceLooks(*g), std::vector<std::string>(g->PieceCount(), blue));
}

} // namespace
