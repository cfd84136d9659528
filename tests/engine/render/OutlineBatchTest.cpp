// Outlined figures whose parts take turns between shapes (a fighter's head, body and boots) are
// drawn a shape at a time: the draw calls do not grow with the figures.
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/visual/Material.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/Outline.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace pa {
namespace {

// Draws one figure, then thirty, and compares the counts of draw calls. The baseline is measured
// and not written as a number, so the test does not fix how many calls a single figure needs.
TEST(OutlineBatch, OutlinedFiguresOfSeveralShapesCostTheSameCallsHoweverMany) {
    const auto platform = CreatePlatform();
    std::string error;
    // Declared before the target and the renderer, so it is destroyed after them and their GL
    // objects can still be released.
    const auto context = platform->CreateOffscreenContext(error);
    if (!context) GTEST_SKIP() << "no GL context can be made: " << error;
    RenderTarget target;
    ASSERT_TRUE(target.Resize(64, 64, 4, error)) << error;
    Renderer renderer;
    ASSERT_TRUE(renderer.ready()) << renderer.error();
    test::TestWorld w;
    Material skin;
    // Figure i stands at x = i. Its parts are created as capsule, sphere, cube, so drawing in
    // creation order would change shape at every part; sharing one material leaves the shape as
    // what separates them.
    auto addFigure = [&](int i) {
        const float x = static_cast<float>(i);
        for (auto [shape, y] : {std::pair{MeshShape::Capsule, 0.0f},
                                {MeshShape::Sphere, 1.2f},
                                {MeshShape::Cube, -1.0f}}) {
            SceneObject& part = w->CreateObject("part");
            part.transform().SetPosition({x, y, 0.0f});
            auto& mesh = part.AddComponent<MeshRenderer>();
            mesh.SetMesh(shape);
            mesh.SetMaterial(&skin);
            auto& outline = part.AddComponent<Outline>();
            outline.SetOutlineColor({0.2f, 0.5f, 1.0f, 1.0f});
            outline.SetOutlineWidth(4);
        }
    };
    auto calls = [&] {
        // Bound before each render so that the drawing lands in the offscreen target.
        target.Bind();
        renderer.Render(w.world(), 64, 64);
        return renderer.stats().drawCalls;
    };
    addFigure(0);
    const int one = calls();
    for (int i = 1; i < 30; ++i)
        addFigure(i);
    EXPECT_EQ(calls(), one) << "30 outlined figures cost more calls than one";
    // 30 figures of 3 outlined parts make 90, which shows that the steady call count does not come
    // from leaving figures out.
    EXPECT_EQ(renderer.stats().outlines, 90);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace pa
