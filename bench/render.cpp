// Frame cost of drawing a scene of 2,000 mesh objects at 1280 x 720, offscreen.
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneWalk.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/visual/Light.h"
#include "engine/visual/MeshRenderer.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kObjects = 2000;

// A field of cubes, spheres, cylinders and capsules in eight colours, a few of them see-through
// and casting blob shadows.
struct Field {
    pa::World world{7};
    // Meshes are handed raw pointers to these, so each material sits behind its own allocation:
    // its address stays put while the vector grows.
    std::vector<std::unique_ptr<pa::Material>> materials;

    Field() {
        world.log().ToNothing();
        for (int i = 0; i < 8; ++i) {
            auto m = std::make_unique<pa::Material>();
            // Red climbs from 0.2 to 0.9 as green falls from 0.9 to 0.2; only the last material
            // has alpha below 1.
            m->SetColor({0.2f + 0.1f * i, 0.9f - 0.1f * i, 0.5f, i == 7 ? 0.6f : 1.0f});
            materials.push_back(std::move(m));
        }
        pa::SceneObject& sun = world.CreateObject("sun");
        sun.transform().SetEulerAngles({50, -30, 0});
        sun.AddComponent<pa::Light>();
        const pa::MeshShape shapes[] = {pa::MeshShape::Cube, pa::MeshShape::Sphere,
                                        pa::MeshShape::Cylinder, pa::MeshShape::Capsule};
        // Rows of 50 along x, 40 rows deep: object 1999 lands at x = 24, z = 58.5.
        for (int i = 0; i < kObjects; ++i) {
            pa::SceneObject& o = world.CreateObject("thing");
            o.transform().SetPosition(
                {static_cast<float>(i % 50) - 25.0f, 0.5f, static_cast<float>(i / 50) * 1.5f});
            o.transform().SetLocalScale(pa::Vec3(0.6f));
            auto& mesh = o.AddComponent<pa::MeshRenderer>();
            mesh.SetMesh(shapes[i % 4]);
            // Four shapes divide eight materials evenly, so a colour always meets the same shape:
            // the see-through material 7 falls on 250 capsules.
            mesh.SetMaterial(materials[static_cast<std::size_t>(i % 8)].get());
            // Multiples of 10 give 200 casters, all cubes or cylinders because i is even.
            mesh.SetCastShadow(i % 10 == 0);
        }
    }
};

void FrameAt720p(benchmark::State& state) {
    const auto platform = pa::CreatePlatform();
    std::string contextError;
    // Created before the target and renderer, and so destroyed after them: their GL work needs a
    // context.
    const auto context = platform->CreateOffscreenContext(contextError);
    if (!context) {
        state.SkipWithError(contextError.c_str());
        return;
    }
    Field field;
    pa::RenderTarget target;
    std::string error;
    pa::Renderer renderer;
    // A renderer that is not ready short-circuits the resize, so the message below comes from
    // whichever step failed.
    if (!renderer.ready() || !target.Resize(kWidth, kHeight, 4, error)) {
        state.SkipWithError(renderer.ready() ? error.c_str() : renderer.error().c_str());
        return;
    }
    // The world is never stepped here, so every iteration draws the same scene.
    for (auto _ : state) {
        target.Bind();
        renderer.Render(field.world, kWidth, kHeight);
        glFinish(); // count the GPU's work, not only the submission
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["meshes"] = renderer.stats().meshes;
}
BENCHMARK(FrameAt720p)->Unit(benchmark::kMillisecond);

// The processor-side share of a frame: the same field is collected with no GL context or drawing.
void SceneWalkOnly(benchmark::State& state) {
    Field field;
    pa::SceneWalk walk;
    for (auto _ : state)
        benchmark::DoNotOptimize(walk.Collect(field.world, kWidth, kHeight));
}
BENCHMARK(SceneWalkOnly)->Unit(benchmark::kMicrosecond);

} // namespace
