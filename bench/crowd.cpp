// Crowds through the games' own components: the cost of one frame of a battle at 100, 300 and
// 1,000 units, measured over steady frames after the release.
// Goal: 300 fighters at most 0.5 ms a frame on one desktop core, 1,000 at most 2 ms; the cost
// grows with the crowd, not with its square.
//
// Each game's crowd is a scene the benchmark builds from the game's shipped templates, released
// the way the game releases it. The ball-shooter lane and the tower board join the dot battle
// here, as further CrowdScene builders, once those games exist.
#include "app/Registration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/PreferenceStore.h"
#include "games/dotbattle/Player.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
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

// One crowd of one game, built and released, ready for its first frame.
struct CrowdScene {
    std::unique_ptr<World> world;
    // How many units are still in the battle (reported, so that a run that stopped fighting shows).
    std::function<int()> unitsLeft;
};

// Dot battle: two teams of n / 2 fighters from the shipped fighter template, five ranks deep and
// as wide as the crowd needs, facing each other three units apart, with the game's removal zones
// behind both teams. Every size fights at the same density, so each fighter brings the same work
// to a frame, and a cost that grows faster than the crowd is the engine's.
CrowdScene DotBattle(int n) {
    constexpr int kRanks = 5;
    constexpr float kAcross = 0.9f;
    constexpr float kBetweenRanks = 1.0f;
    constexpr float kFrontGap = 1.5f; // from the middle line to each front rank
    app::RegisterAllTypes();
    CrowdScene scene;
    scene.world = std::make_unique<World>(1);
    World& w = *scene.world;
    w.log().ToNothing();
    w.Service<PreferenceStore>().SetInt("Level", 1);
    const TemplateRef fighter{
        &w.Service<AssetDatabase>().LoadTemplate("templates/dotbattle/Fighter.json")};

    const int perTeam = n / 2;
    const int columns = (perTeam + kRanks - 1) / kRanks;
    const float depth = kFrontGap + kBetweenRanks * kRanks; // a rank behind the back rank
    for (const float side : {-1.0f, 1.0f}) {
        SceneObject& zone = w.CreateObject("Removal Zone");
        zone.SetLayer(Mathc3::Player::kRemovalLayer);
        zone.transform().SetPosition({0.0f, 0.0f, side * depth});
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetTrigger(true);
        box.SetSize({static_cast<float>(columns) * kAcross + 4.0f, 1.0f, 1.0f});
        box.SetCenter({0.0f, 0.5f, 0.0f});
    }

    std::vector<Mathc3::Player*> fighters;
    for (int team = 0; team < 2; ++team) {
        const bool playerSide = team == 0;
        const float back = playerSide ? -1.0f : 1.0f; // the player's side starts at -z
        const Quat facing = LookRotation(playerSide ? kForward : -kForward);
        for (int i = 0; i < perTeam; ++i) {
            const int column = i % columns;
            const int rank = i / columns;
            const Vec3 at{(static_cast<float>(column) - 0.5f * static_cast<float>(columns - 1)) *
                              kAcross,
                          0.0f, back * (kFrontGap + kBetweenRanks * static_cast<float>(rank))};
            auto* p = w.Instantiate(fighter, at, facing).GetComponent<Mathc3::Player>();
            p->SetIsPlayer(playerSide);
            p->SetMesh(static_cast<Mathc3::Dot::TYPE>(i % 5));
            p->SetOutLine(playerSide ? Mathc3::Dot::TYPE::Blue : Mathc3::Dot::TYPE::Red);
            fighters.push_back(p);
        }
    }
    w.Step(kFrame); // Start runs: animators found, health bars made
    // Released together, as a board releases the fighters of a launch.
    for (Mathc3::Player* p : fighters)
        p->MoveForward(true);
    World* world = &w;
    scene.unitsLeft = [world] { return static_cast<int>(world->FindAll<Mathc3::Player>().size()); };
    return scene;
}

// Times kTimedFrames steady frames of a freshly built crowd per iteration; the reported time is
// the mean time of one frame.
void RunCrowd(benchmark::State& state, CrowdScene (*build)(int)) {
    const int n = static_cast<int>(state.range(0));
    double left = 0.0;
    for (auto _ : state) {
        CrowdScene scene = build(n);
        for (int i = 0; i < kWarmFrames; ++i)
            scene.world->Step(kFrame);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTimedFrames; ++i)
            scene.world->Step(kFrame);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(spent.count() / kTimedFrames);
        left += scene.unitsLeft();
    }
    state.counters["units"] = n;
    state.counters["units left"] = left / static_cast<double>(state.iterations());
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

} // namespace
