// Physics at scale: 1,000 bodies on a floor with 500 sphere sweeps and 500 ray casts a frame.
// Goal: a whole frame (step, write-back, contacts and the queries) under 2 ms on one core.
// Also 1,000 walkers that each query right after a move, as game units do.
// Also a runner's cloth: 16 x 16 nodes hanging from two poles that run and sway.
// Also a crowd of jointed figures, a few limp ragdolls and most with their limbs' bodies off,
// while balls come and go every frame: joint upkeep grows with the balls, not the joints.
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace pa;

constexpr int kBodies = 1000;
constexpr int kSweeps = 500;
constexpr int kRays = 500;
constexpr float kFrame = 1.0f / 60.0f;

struct Query {
    Vec3 origin;
    Vec3 direction;
};

// Issues the frame's queries from Update, as game components do.
class Prober : public Component {
public:
    std::vector<Query> sweeps;
    std::vector<Query> rays;
    bool enabledQueries = true;
    bool batched = false; // one SyncTransforms for the whole batch instead of one per query
    std::size_t hits = 0;
    void Update() override {
        if (!enabledQueries) return;
        Physics& physics = world().Service<Physics>();
        if (batched) {
            physics.SetAutoSyncTransforms(false);
            physics.SyncTransforms();
        }
        for (const Query& q : sweeps)
            hits += physics.SphereCastAll(q.origin, 0.5f, q.direction, 4.0f, 1u << 9).size();
        RaycastHit hit;
        for (const Query& q : rays)
            hits += physics.Raycast(q.origin, q.direction, hit, 30.0f, Physics::kAllLayers);
        if (batched) physics.SetAutoSyncTransforms(true);
    }
};

struct Scene {
    std::unique_ptr<World> world = std::make_unique<World>(1);
    Prober* prober = nullptr;

    explicit Scene(bool queries) {
        World& w = *world;
        w.log().ToNothing();
        SceneObject& floor = w.CreateObject("floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({100, 1, 100});
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        // A 40 x 25 grid of resting bodies, spheres and boxes, 1.5 apart.
        for (int i = 0; i < kBodies; ++i) {
            SceneObject& o = w.CreateObject("body");
            o.SetLayer(9);
            const float x = static_cast<float>(i % 40) * 1.5f - 30.0f;
            const float z = static_cast<float>(i / 40) * 1.5f - 18.0f;
            o.transform().SetPosition({x, 0.5f, z});
            if (i % 2)
                o.AddComponent<SphereCollider>().SetRadius(0.5f);
            else
                o.AddComponent<BoxCollider>();
            o.AddComponent<Rigidbody>();
        }
        prober = &w.CreateObject("prober").AddComponent<Prober>();
        prober->enabledQueries = queries;
        for (int i = 0; i < kSweeps; ++i) {
            const Vec3 d{u(rng), 0.0f, u(rng)};
            prober->sweeps.push_back({{u(rng) * 30.0f, 0.5f, u(rng) * 18.0f}, d});
        }
        for (int i = 0; i < kRays; ++i) {
            const Vec3 o{u(rng) * 30.0f, 10.0f, u(rng) * 18.0f};
            prober->rays.push_back({o, Vec3(u(rng) * 0.3f, -1.0f, u(rng) * 0.3f)});
        }
        // Let everything come to rest (and fall asleep) before measuring.
        for (int i = 0; i < 300; ++i)
            w.Step(kFrame);
    }
};

// The whole frame: fixed steps as time allows (about 0.83 a frame), contacts, queries.
void BM_FrameWithQueries(benchmark::State& state) {
    Scene scene(true);
    for (auto _ : state)
        scene.world->Step(kFrame);
    benchmark::DoNotOptimize(scene.prober->hits);
    state.counters["queries/frame"] = kSweeps + kRays;
}
BENCHMARK(BM_FrameWithQueries)->Unit(benchmark::kMillisecond);

// The whole frame with the queries run as one batch: the goal's configuration for many queries
// from one place.
void BM_FrameWithBatchedQueries(benchmark::State& state) {
    Scene scene(true);
    scene.prober->batched = true;
    for (auto _ : state)
        scene.world->Step(kFrame);
    benchmark::DoNotOptimize(scene.prober->hits);
    state.counters["queries/frame"] = kSweeps + kRays;
}
BENCHMARK(BM_FrameWithBatchedQueries)->Unit(benchmark::kMillisecond);

// The same frame without the queries: the physics step and its bookkeeping.
void BM_FrameStepOnly(benchmark::State& state) {
    Scene scene(false);
    for (auto _ : state)
        scene.world->Step(kFrame);
}
BENCHMARK(BM_FrameStepOnly)->Unit(benchmark::kMillisecond);

// The 1,000 queries alone, each bringing moved colliders up to date first.
void BM_QueriesOnly(benchmark::State& state) {
    Scene scene(false);
    scene.prober->enabledQueries = true;
    for (auto _ : state)
        scene.prober->Update();
    benchmark::DoNotOptimize(scene.prober->hits);
}
BENCHMARK(BM_QueriesOnly)->Unit(benchmark::kMillisecond);

// The same queries as one batch.
void BM_QueriesBatched(benchmark::State& state) {
    Scene scene(false);
    scene.prober->enabledQueries = true;
    scene.prober->batched = true;
    for (auto _ : state)
        scene.prober->Update();
    benchmark::DoNotOptimize(scene.prober->hits);
}
BENCHMARK(BM_QueriesBatched)->Unit(benchmark::kMillisecond);

// Bodies that never come to rest: every body is pushed each frame, so all are simulated.
void BM_FrameAwakeBodies(benchmark::State& state) {
    Scene scene(false);
    std::vector<Rigidbody*> bodies = scene.world->FindAll<Rigidbody>();
    float sign = 1.0f;
    for (auto _ : state) {
        for (Rigidbody* b : bodies)
            b->AddForce({sign * 0.2f, 0, 0}, ForceMode::VelocityChange);
        sign = -sign;
        scene.world->Step(kFrame);
    }
}
BENCHMARK(BM_FrameAwakeBodies)->Unit(benchmark::kMillisecond);

// Queries that follow moves, as in a game: each walker sweeps around itself, then steps ahead, so
// every query finds one collider moved since the one before it.
class Walker : public Component {
public:
    std::size_t hits = 0;
    float speed = 1.0f;
    int frames = 0;
    void Update() override {
        Physics& physics = world().Service<Physics>();
        hits += physics.SphereCastAll(transform().position(), 1.0f, kUp, 1.0f, 1u << 9).size();
        // Back and forth, so that the crowd keeps its density however long the run.
        if (++frames % 120 == 0) speed = -speed;
        transform().Translate(transform().forward() * world().time().deltaTime * speed);
    }
};

// 1,000 walking triggers in a 40 x 25 grid, each with a query before its step: one frame.
void BM_QueriesAfterMoves(benchmark::State& state) {
    World w(1);
    w.log().ToNothing();
    std::vector<Walker*> walkers;
    for (int i = 0; i < kBodies; ++i) {
        SceneObject& o = w.CreateObject("walker");
        o.SetLayer(9);
        o.transform().SetPosition(
            {static_cast<float>(i % 40) * 1.5f - 30.0f, 0.5f, static_cast<float>(i / 40) * 1.5f});
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.SetRadius(0.4f);
        sphere.SetTrigger(true);
        Walker& walker = o.AddComponent<Walker>();
        walker.speed = (i % 2) ? 1.0f : -1.0f;
        walkers.push_back(&walker);
        // A figure of a few parts, as a game's unit has.
        for (int part = 0; part < 4; ++part)
            w.CreateObject("part", &o);
    }
    w.Step(kFrame);
    for (auto _ : state)
        w.Step(kFrame);
    std::size_t hits = 0;
    for (const Walker* walker : walkers)
        hits += walker->hits;
    benchmark::DoNotOptimize(hits);
    state.counters["queries/frame"] = kBodies;
}
BENCHMARK(BM_QueriesAfterMoves)->Unit(benchmark::kMillisecond);

// Carries a pole forward at 10 units a second, swaying it, as a runner's track does.
class RunningPole : public Component {
public:
    Vec3 start{0.0f};
    float time = 0.0f;
    void Start() override { start = transform().position(); }
    void FixedUpdate() override {
        time += world().time().fixedDeltaTime;
        transform().SetPosition(start + Vec3(0.5f * std::sin(2.0f * time), 0.0f, 10.0f * time));
    }
};

// One frame of a 16 x 16 cloth pinned at its two near corners to running poles, over a floor.
void BM_ClothFrame(benchmark::State& state) {
    constexpr int kSide = 16;
    World w(1);
    w.log().ToNothing();
    SceneObject& floor = w.CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({20, 1, 100000});
    SceneObject& cloth = w.CreateObject("cloth");
    cloth.transform().SetPosition({0, 2, 1});
    auto& c = cloth.AddComponent<Cloth>();
    c.SetSize({2, 2});
    c.SetResolution(kSide, kSide);
    for (const int column : {0, kSide - 1}) {
        SceneObject& pole = w.CreateObject("pole");
        pole.transform().SetPosition({column == 0 ? -1.0f : 1.0f, 2, 0});
        pole.AddComponent<RunningPole>();
        c.AddPin(c.NodeIndex(column, 0), pole, Vec3(0.0f));
    }
    for (int i = 0; i < 60; ++i)
        w.Step(kFrame);
    for (auto _ : state)
        w.Step(kFrame);
    benchmark::DoNotOptimize(c.positions().data());
    state.counters["nodes"] = kSide * kSide;
}
BENCHMARK(BM_ClothFrame)->Unit(benchmark::kMicrosecond);

// A limb 1 long hanging from torso at x along it.
SceneObject& MakeLimb(World& w, SceneObject& torso, float x) {
    SceneObject& limb = w.CreateObject("limb", &torso);
    limb.transform().SetLocalPosition({x, -1.0f, 0});
    limb.AddComponent<BoxCollider>().SetSize({0.3f, 1, 0.3f});
    return limb;
}

// Shoots kPerFrame balls a frame and takes away those shot kLife frames before, as a lane does.
class BallStream : public Component {
public:
    static constexpr int kPerFrame = 16;
    static constexpr int kLife = 20;
    std::vector<SceneObject*> balls; // oldest first
    int shot = 0;
    void Update() override {
        if (balls.size() >= static_cast<std::size_t>(kPerFrame * kLife)) {
            for (int i = 0; i < kPerFrame; ++i)
                world().Destroy(*balls[static_cast<std::size_t>(i)]);
            balls.erase(balls.begin(), balls.begin() + kPerFrame);
        }
        for (int i = 0; i < kPerFrame; ++i, ++shot) {
            SceneObject& ball = world().CreateObject("ball");
            // Far above the figures and apart from each other: nothing touches.
            ball.transform().SetPosition({static_cast<float>(shot % 400) * 2.0f, 100.0f,
                                          static_cast<float>(shot / 400 % 8) * 2.0f});
            ball.AddComponent<SphereCollider>().SetRadius(0.3f);
            ball.AddComponent<Rigidbody>().SetUseGravity(false);
            balls.push_back(&ball);
        }
    }
};

// One frame with state.range(0) joints: figures of a kinematic torso and four hanging limbs, each
// held to it by a ball joint. One figure in four is limp (its joints bind); the rest have their
// limbs' bodies off, so their joints wait, as a live enemy's ragdoll does.
void BM_JointsWithBallsComingAndGoing(benchmark::State& state) {
    constexpr int kLimbs = 4;
    const int figures = static_cast<int>(state.range(0)) / kLimbs;
    World w(1);
    w.log().ToNothing();
    for (int f = 0; f < figures; ++f) {
        SceneObject& torso = w.CreateObject("torso");
        torso.transform().SetPosition(
            {static_cast<float>(f % 20) * 6.0f, 3.0f, static_cast<float>(f / 20) * 6.0f});
        torso.AddComponent<BoxCollider>().SetSize({4, 1, 1});
        auto& held = torso.AddComponent<Rigidbody>();
        held.SetKinematic(true);
        for (int l = 0; l < kLimbs; ++l) {
            SceneObject& limb = MakeLimb(w, torso, static_cast<float>(l) - 1.5f);
            auto& body = limb.AddComponent<Rigidbody>();
            auto& joint = limb.AddComponent<BallJoint>();
            joint.SetAnchor({0, 0.5f, 0});
            joint.SetSwingLimit(45.0f);
            joint.SetConnectedBody(&held);
            if (f % 4) body.SetEnabled(false);
        }
    }
    auto& stream = w.CreateObject("stream").AddComponent<BallStream>();
    // Fill the stream and let the limp limbs come to rest.
    for (int i = 0; i < 300; ++i)
        w.Step(kFrame);
    for (auto _ : state)
        w.Step(kFrame);
    benchmark::DoNotOptimize(stream.shot);
    state.counters["joints"] = static_cast<double>(figures * kLimbs);
    state.counters["balls/frame"] = BallStream::kPerFrame;
}
BENCHMARK(BM_JointsWithBallsComingAndGoing)
    ->Arg(200)
    ->Arg(800)
    ->Arg(3200)
    ->Unit(benchmark::kMillisecond);

} // namespace
