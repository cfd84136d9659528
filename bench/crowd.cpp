// Crowds through the games' own components: the cost of one frame of a crowded game, measured
// over steady frames.
// Goal: 300 units at most 0.5 ms a frame on one desktop core, 1,000 at most 2 ms; the cost grows
// with the crowd, not with its square.
//
// Each game's crowd is a scene the benchmark builds from the game's shipped scenes and templates,
// set going the way the game sets it going:
// - dot battle: two teams of fighters released against each other; in the steady battle every
//   fighter that dies or leaves the field is replaced at its army's back rank;
// - ball shooter: lanes of 199 walking enemies, each with 50 balls rolling through them, shot by
//   the player as they are used up; enemies are hit, die as ragdolls and fall away as in the
//   game, and each dead one is followed by a new one at the far end;
// - tower board: rings of generator towers, each sending its units to the next, which counts
//   them as they arrive.
#include "app/CommandLine.h"
#include "app/Registration.h"
#include "app/Session.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectReader.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/PreferenceStore.h"
#include "games/common/Progress.h"
#include "games/dotbattle/Player.h"
#include "games/shooter/Enemy.h"
#include "games/shooter/GM.h"
#include "games/shooter/Player.h"
#include "games/towers/Tower.h"
#include "games/towers/Unit.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace pa;

constexpr float kFrame = 1.0f / 60.0f;
// Frames after the release before timing starts: the front ranks have met by then.
constexpr int kWarmFrames = 60;
// Frames timed: three seconds of fighting, chasing, deaths and removals.
constexpr int kTimedFrames = 180;
// Battles fought per measurement. Fixed, because the reported time is that of one frame: the
// library would take it for the cost of an iteration and run thousands of battles.
constexpr int kBattles = 5;
const Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
// The turn the shooter's spawner gives an enemy: facing -z, towards the player.
const Vec3 kFacePlayer{0.0f, 180.0f, 0.0f};

// A figure reported beside the time: read at the end of a battle, or counted over its timed
// frames (the reading after them minus the reading before).
struct Gauge {
    const char* name;
    bool overTimedFrames;
    std::function<double()> read;
};

// One crowd of one game, built and released, ready for its first frame.
struct CrowdScene {
    std::unique_ptr<app::Session> session; // the program's own set-up, when the game needs one
    std::unique_ptr<World> ownWorld;       // a bare world otherwise
    World* world = nullptr;
    // Frames after the release before timing starts.
    int warmFrames = kWarmFrames;
    // Frames timed; their mean is the reported time.
    int timedFrames = kTimedFrames;
    // When set, the timed frames are also reported in blocks of this many (counters "third 1",
    // ...), and one block more is run and reported after them.
    int thirdFrames = 0;
    // Runs before every frame: what the player or the game's flow would feed the crowd.
    std::function<void()> beforeFrame;
    // How many units are still in the battle (reported, so that a run that stopped fighting shows).
    std::function<int()> unitsLeft;
    // Further figures of the battle.
    std::vector<Gauge> gauges;
    // Why the run does not measure what it should, or nullptr.
    std::function<const char*()> fault;
};

// Dot battle: two teams of n / 2 fighters from the shipped fighter template, five ranks deep and
// as wide as the crowd needs, facing each other three units apart, with the game's removal zones
// behind both teams. Every size fights at the same density, so each fighter brings the same work
// to a frame, and a cost that grows faster than the crowd is the engine's.
struct Battlefield {
    static constexpr int kRanks = 5;
    static constexpr float kAcross = 0.9f;
    static constexpr float kBetweenRanks = 1.0f;
    static constexpr float kFrontGap = 1.5f; // from the middle line to each front rank

    World* world = nullptr;
    TemplateRef fighter;
    int perTeam = 0;
    int columns = 0;

    // A fighter of a team (0: the player's side, starting at -z) in a column and rank.
    Mathc3::Player* Enlist(int team, int column, int rank, int index) const {
        const bool playerSide = team == 0;
        const float back = playerSide ? -1.0f : 1.0f;
        const Quat facing = LookRotation(playerSide ? kForward : -kForward);
        const Vec3 at{(static_cast<float>(column) - 0.5f * static_cast<float>(columns - 1)) *
                          kAcross,
                      0.0f, back * (kFrontGap + kBetweenRanks * static_cast<float>(rank))};
        auto* p = world->Instantiate(fighter, at, facing).GetComponent<Mathc3::Player>();
        p->SetIsPlayer(playerSide);
        p->SetMesh(static_cast<Mathc3::Dot::TYPE>(index % 5));
        p->SetOutLine(playerSide ? Mathc3::Dot::TYPE::Blue : Mathc3::Dot::TYPE::Red);
        return p;
    }
};

CrowdScene DotBattle(int n, Battlefield* field, std::vector<Mathc3::Player*>* enlisted) {
    app::RegisterAllTypes();
    CrowdScene scene;
    scene.ownWorld = std::make_unique<World>(1);
    scene.world = scene.ownWorld.get();
    World& w = *scene.world;
    w.log().ToNothing();
    w.Service<PreferenceStore>().SetInt("Level", 1);
    Battlefield f;
    f.world = &w;
    f.fighter =
        TemplateRef{&w.Service<AssetDatabase>().LoadTemplate("templates/dotbattle/Fighter.json")};
    f.perTeam = n / 2;
    f.columns = (f.perTeam + Battlefield::kRanks - 1) / Battlefield::kRanks;

    // A rank behind the back rank.
    const float depth = Battlefield::kFrontGap + Battlefield::kBetweenRanks * Battlefield::kRanks;
    for (const float side : {-1.0f, 1.0f}) {
        SceneObject& zone = w.CreateObject("Removal Zone");
        zone.SetLayer(Mathc3::Player::kRemovalLayer);
        zone.transform().SetPosition({0.0f, 0.0f, side * depth});
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetTrigger(true);
        box.SetSize({static_cast<float>(f.columns) * Battlefield::kAcross + 4.0f, 1.0f, 1.0f});
        box.SetCenter({0.0f, 0.5f, 0.0f});
    }

    std::vector<Mathc3::Player*> fighters;
    for (int team = 0; team < 2; ++team) {
        for (int i = 0; i < f.perTeam; ++i)
            fighters.push_back(f.Enlist(team, i % f.columns, i / f.columns, i));
    }
    w.Step(kFrame); // Start runs: animators found, health bars made
    // Released together, as a board releases the fighters of a launch.
    for (Mathc3::Player* p : fighters)
        p->MoveForward(true);
    World* world = &w;
    scene.unitsLeft = [world] { return static_cast<int>(world->FindAll<Mathc3::Player>().size()); };
    if (field) *field = f;
    if (enlisted) *enlisted = std::move(fighters);
    return scene;
}

CrowdScene DotBattle(int n) {
    return DotBattle(n, nullptr, nullptr);
}

// A steady battle: the dot battle above, with every fighter that dies or walks into a removal zone
// replaced at once at its army's back rank (its columns in turn), released as it comes, so that the
// population holds as in a long match. The frames are timed in thirds of 200, and a fourth third
// follows the timed ones: a cost that grows with time at a constant population shows there.
CrowdScene SteadyBattle(int n) {
    struct Armies {
        Battlefield field;
        std::vector<Ref<Mathc3::Player>> slots; // the player's side first
        std::array<int, 2> nextColumn{0, 0};
        int replaced = 0;
        double searching = 0.0; // fighters without a target, summed over frames

        void Refill() {
            for (std::size_t i = 0; i < slots.size(); ++i) {
                Ref<Mathc3::Player>& slot = slots[i];
                if (slot && !slot->object().destroyPending()) continue;
                const int team = i < static_cast<std::size_t>(field.perTeam) ? 0 : 1;
                int& column = nextColumn[static_cast<std::size_t>(team)];
                Mathc3::Player* p =
                    field.Enlist(team, column, Battlefield::kRanks - 1, static_cast<int>(i));
                column = (column + 1) % field.columns;
                p->MoveForward(true);
                slot = Ref<Mathc3::Player>(p);
                ++replaced;
            }
            for (const Ref<Mathc3::Player>& slot : slots)
                searching += slot && !slot->currentEnemy() ? 1.0 : 0.0;
        }
    };
    auto armies = std::make_shared<Armies>();
    std::vector<Mathc3::Player*> fighters;
    CrowdScene scene = DotBattle(n, &armies->field, &fighters);
    for (Mathc3::Player* p : fighters)
        armies->slots.emplace_back(p);
    scene.warmFrames = 120;
    scene.timedFrames = 600;
    scene.thirdFrames = 200;
    scene.beforeFrame = [armies] { armies->Refill(); };
    scene.gauges.push_back(
        {"replaced", true, [armies] { return static_cast<double>(armies->replaced); }});
    // Divided by the timed frames and the extra third: the mean number searching in a frame.
    scene.gauges.push_back({"searching", true, [armies] { return armies->searching / 800.0; }});
    return scene;
}

// Ball shooter: the shipped first level opened as the program opens it, with n / 199 lanes of
// 199 enemies side by side (the shipped lane and copies of its template), each crowd drawn from
// the game's templates in the game's shares, spread over the far two thirds of its lane and
// facing the player as the spawner turns them. Fifty balls roll through each lane: the player
// takes a ball, moves to a point of the lane and shoots it, two a frame at most, whenever fewer
// than fifty of the lane's are in flight. Enemies take their hits through the game's manager; a
// dead one turns into a ragdoll that falls away some seconds later, and a new enemy comes in at
// the far end, so that each lane keeps its crowd. The crowd starts far enough from the finish
// line that no living enemy reaches it before the timing ends: the level stays in play.
CrowdScene ShooterLane(int n) {
    constexpr int kLaneEnemies = 199; // the largest crowd a level can spawn
    constexpr int kLaneBalls = 50;
    constexpr int kShotsPerFrame = 2;
    constexpr float kLaneSpacing = 8.0f;    // lane centre to lane centre
    constexpr float kHalfWidth = 2.5f;      // where enemies walk, across the lane
    constexpr float kNearestStart = 11.0f;  // a runner needs over four seconds to the finish
    constexpr float kFarthestStart = 20.5f; // clear of the far destroyer
    constexpr float kArrivals = 19.5f;      // new enemies come in from here to kFarthestStart
    CrowdScene scene;
    app::Options options;
    options.headless = true;
    options.seed = 1;
    std::string error;
    int code = 0;
    scene.session = app::Session::Open(options, error, code);
    if (!scene.session) throw std::runtime_error(error);
    World& w = scene.session->world();
    scene.world = &w;
    w.log().ToNothing();
    Progress(w, "shooter").SetLevel(1);
    scene.session->OpenBuild("shooter", "");
    w.Step(kFrame); // the boot scene starts; its sequencer chooses
    w.Step(kFrame); // the level's scene starts
    Gustorb::GM* gm = w.FindFirst<Gustorb::GM>();
    if (!gm || !gm->player()) throw std::runtime_error("the shooter level has no manager");

    struct Lane {
        float x = 0.0f;
        std::vector<Ref<Gustorb::Enemy>> enemies;
        std::vector<Ref<SceneObject>> balls;
    };
    struct Crowd {
        World* world = nullptr;
        Ref<Gustorb::GM> gm;
        Ref<Gustorb::Player> player;
        Vec3 shotFrom{0.0f};
        std::vector<Lane> lanes;
        int dead = 0; // enemies replaced so far
        int shots = 0;

        Ref<Gustorb::Enemy> Spawn(const Lane& lane, float nearest, float farthest) {
            World& w = *world;
            const auto& prefabs = gm->enemyPrefabs();
            const auto kind = static_cast<std::size_t>(Gustorb::GM::DrawEnemyIndex(w.random()));
            const Vec3 at{lane.x + w.random().Range(-kHalfWidth, kHalfWidth), 0.0f,
                          w.random().Range(nearest, farthest)};
            SceneObject& clone = w.Instantiate(prefabs[kind], at, kNoRotation);
            clone.transform().SetLocalEulerAngles(kFacePlayer);
            return Ref<Gustorb::Enemy>(clone.GetComponent<Gustorb::Enemy>());
        }

        void Feed() {
            World& w = *world;
            Gustorb::Player& p = *player;
            const std::array<float, 2> reach = p.movementLimit();
            for (Lane& lane : lanes) {
                for (Ref<Gustorb::Enemy>& e : lane.enemies) {
                    if (e && e->Health() > 0) continue;
                    ++dead;
                    e = Spawn(lane, kArrivals, kFarthestStart);
                }
                std::erase_if(lane.balls, [](const Ref<SceneObject>& b) { return !b; });
                for (int shot = 0;
                     shot < kShotsPerFrame && static_cast<int>(lane.balls.size()) < kLaneBalls;
                     ++shot) {
                    p.transform().SetPosition(
                        shotFrom + Vec3{lane.x + w.random().Range(reach[0], reach[1]), 0.0f, 0.0f});
                    p.Puffing();
                    SceneObject* ball = p.currentBall();
                    p.Shoot();
                    if (!ball) return;
                    lane.balls.emplace_back(ball);
                    ++shots;
                }
            }
        }
    };
    auto crowd = std::make_shared<Crowd>();
    crowd->world = &w;
    crowd->gm = gm;
    crowd->player = gm->player();
    crowd->shotFrom = gm->player()->transform().position();

    const TemplateRef laneTemplate{
        &w.Service<AssetDatabase>().LoadTemplate("templates/shooter/Lane.json")};
    const int lanes = std::max(1, n / kLaneEnemies);
    for (int i = 0; i < lanes; ++i) {
        // The shipped lane at the centre, copies to either side of it.
        const float x = kLaneSpacing * static_cast<float>((i + 1) / 2) * (i % 2 ? 1.0f : -1.0f);
        if (i > 0) w.Instantiate(laneTemplate, Vec3{x, 0.0f, 0.0f}, kNoRotation);
        Lane& lane = crowd->lanes.emplace_back();
        lane.x = x;
        for (int k = 0; k < kLaneEnemies; ++k)
            lane.enemies.push_back(crowd->Spawn(lane, kNearestStart, kFarthestStart));
    }

    scene.beforeFrame = [crowd] { crowd->Feed(); };
    scene.unitsLeft = [crowd] {
        int alive = 0;
        for (const Lane& lane : crowd->lanes) {
            for (const Ref<Gustorb::Enemy>& e : lane.enemies)
                alive += e && e->Health() > 0 ? 1 : 0;
        }
        return alive;
    };
    scene.gauges.push_back({"balls in flight", false, [crowd] {
                                double flying = 0.0;
                                for (const Lane& lane : crowd->lanes) {
                                    for (const Ref<SceneObject>& b : lane.balls)
                                        flying += b ? 1.0 : 0.0;
                                }
                                return flying;
                            }});
    scene.gauges.push_back({"shots", true, [crowd] { return static_cast<double>(crowd->shots); }});
    scene.gauges.push_back({"deaths", true, [crowd] { return static_cast<double>(crowd->dead); }});
    scene.fault = [crowd]() -> const char* {
        return crowd->gm && crowd->gm->isGameOver()
                   ? "the level ended: a living enemy reached the finish line"
                   : nullptr;
    };
    return scene;
}

// Tower board: the shipped board (controller, camera, ground) with rings of four generator towers
// of the player's team, each side of a ring kRingSide long; every tower holds twelve units and
// sends them, one every half second as the game sends, to the next tower of its ring, which
// counts each arrival and sends it on in turn. Once the first units arrive the flow is steady:
// every side of a ring carries five or six walking units, and n / 24 rings carry about n.
CrowdScene TowerBoard(int n) {
    constexpr float kRingSide = 14.0f;
    constexpr float kRingSpacing = 20.0f; // corner to corner of neighbouring rings
    constexpr int kUnitsPerRing = 24;
    constexpr int kStartUnits = 12;
    constexpr int kPlayerTeam = 1;
    // The first units reach the next tower some three seconds after the sending starts.
    constexpr int kFillFrames = 240;
    app::RegisterAllTypes();
    CrowdScene scene;
    scene.ownWorld = std::make_unique<World>(1);
    scene.world = scene.ownWorld.get();
    World& w = *scene.world;
    w.log().ToNothing();

    const int rings = std::max(1, n / kUnitsPerRing);
    int columns = 1;
    while (columns * columns < rings)
        ++columns;
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"template", "templates/towers/Board.json"}});
    const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (int r = 0; r < rings; ++r) {
        const float x0 = kRingSpacing * static_cast<float>(r % columns);
        const float z0 = kRingSpacing * static_cast<float>(r / columns);
        for (int c = 0; c < 4; ++c) {
            objects.push_back(
                {{"template", "templates/towers/Generator.json"},
                 {"name", "R" + std::to_string(r) + "T" + std::to_string(c)},
                 {"position",
                  {x0 + kRingSide * corners[c][0], 0.0f, z0 + kRingSide * corners[c][1]}},
                 {"fields",
                  {{"Tower", {{"m_team", kPlayerTeam}, {"m_unitsCount", kStartUnits}}}}}});
        }
    }
    ObjectReader reader(w, w.Service<AssetDatabase>(), "tower board");
    for (std::size_t i = 0; i < objects.size(); ++i)
        reader.Create(objects[i], nullptr, w.ActiveScene(), "/objects/" + std::to_string(i));
    reader.ReadFields();
    reader.Verify();
    std::vector<Tower*> towers;
    for (SceneObject* root : reader.roots()) {
        w.Awaken(*root);
        if (Tower* t = root->GetComponent<Tower>()) towers.push_back(t);
    }
    w.Step(kFrame); // Start runs
    // Each tower sends to the next of its ring, as the controller starts a move.
    for (std::size_t i = 0; i < towers.size(); ++i)
        towers[i]->MoveUnitsTo(towers[i / 4 * 4 + (i + 1) % 4]);

    scene.warmFrames = kFillFrames;
    World* world = &w;
    scene.unitsLeft = [world] { return static_cast<int>(world->FindAll<Unit>().size()); };
    // A tower of the player's team counts an arrival as one unit more.
    scene.gauges.push_back({"arrivals", true, [world] {
                                double held = 0.0;
                                for (const Tower* t : world->FindAll<Tower>())
                                    held += t->UnitsCount();
                                return held;
                            }});
    scene.fault = [world]() -> const char* {
        for (const Tower* t : world->FindAll<Tower>()) {
            if (!t->IsSending()) return "a tower ran out of units: the flow stopped";
        }
        return nullptr;
    };
    return scene;
}

// Times the scene's timed frames of a freshly built crowd per iteration; the reported time is the
// mean time of one frame.
void RunCrowd(benchmark::State& state, CrowdScene (*build)(int)) {
    const int n = static_cast<int>(state.range(0));
    double left = 0.0;
    std::vector<std::string> names; // every battle of a size has the same gauges
    std::vector<double> sums;
    std::vector<double> thirds; // ms a frame of each block, summed over battles
    for (auto _ : state) {
        CrowdScene scene = build(n);
        if (names.empty()) {
            for (const Gauge& g : scene.gauges)
                names.emplace_back(g.name);
            sums.assign(names.size(), 0.0);
        }
        auto frame = [&scene] {
            if (scene.beforeFrame) scene.beforeFrame();
            scene.world->Step(kFrame);
        };
        for (int i = 0; i < scene.warmFrames; ++i)
            frame();
        std::vector<double> before;
        for (const Gauge& g : scene.gauges)
            before.push_back(g.overTimedFrames ? g.read() : 0.0);
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto blockStart = start;
        double timed = 0.0;
        const int blocks = scene.thirdFrames > 0 ? scene.timedFrames / scene.thirdFrames + 1 : 0;
        const int frames = scene.timedFrames + (blocks > 0 ? scene.thirdFrames : 0);
        thirds.resize(static_cast<std::size_t>(blocks), 0.0);
        for (int i = 1; i <= frames; ++i) {
            frame();
            if (i == scene.timedFrames)
                timed = std::chrono::duration<double>(Clock::now() - start).count();
            if (blocks > 0 && i % scene.thirdFrames == 0) {
                const auto now = Clock::now();
                thirds[static_cast<std::size_t>(i / scene.thirdFrames - 1)] +=
                    std::chrono::duration<double, std::milli>(now - blockStart).count() /
                    scene.thirdFrames;
                blockStart = now;
            }
        }
        state.SetIterationTime(timed / scene.timedFrames);
        left += scene.unitsLeft();
        for (std::size_t i = 0; i < sums.size(); ++i)
            sums[i] += scene.gauges[i].read() - before[i];
        if (const char* fault = scene.fault ? scene.fault() : nullptr) {
            state.SkipWithError(fault);
            break;
        }
    }
    const double battles =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["units"] = n;
    state.counters["units left"] = left / battles;
    for (std::size_t i = 0; i < names.size(); ++i)
        state.counters[names[i]] = sums[i] / battles;
    for (std::size_t i = 0; i < thirds.size(); ++i)
        state.counters["third " + std::to_string(i + 1)] = thirds[i] / battles;
}

void BM_DotBattleCrowd(benchmark::State& state) {
    RunCrowd(state, &DotBattle);
}
BENCHMARK(BM_DotBattleCrowd)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(kBattles)
    ->Unit(benchmark::kMillisecond);

void BM_SteadyBattle(benchmark::State& state) {
    RunCrowd(state, &SteadyBattle);
}
BENCHMARK(BM_SteadyBattle)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_ShooterLaneCrowd(benchmark::State& state) {
    RunCrowd(state, &ShooterLane);
}
BENCHMARK(BM_ShooterLaneCrowd)
    ->Arg(199)
    ->Arg(597)
    ->Arg(995)
    ->UseManualTime()
    ->Iterations(kBattles)
    ->Unit(benchmark::kMillisecond);

void BM_TowerBoardCrowd(benchmark::State& state) {
    RunCrowd(state, &TowerBoard);
}
BENCHMARK(BM_TowerBoardCrowd)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(kBattles)
    ->Unit(benchmark::kMillisecond);

} // namespace
