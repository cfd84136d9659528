// The visual components and assets read from scene and asset files by their registered names.
#include "engine/core/World.h"
#include "engine/visual/AnimatorController.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/Outline.h"
#include "engine/visual/VisualTypes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pa {
namespace {

// Fills an existing object through the registration of T, which receives it as an untyped pointer,
// so T must be the type that was registered. The file name goes into the context only so that load
// errors can name it; nothing is opened. A typing mistake in the JSON text itself throws
// nlohmann's parse error, which the LoadError handlers below do not catch.
template <class T> void Read(T& into, const char* json, const char* file = "scene.json") {
    ReadContext ctx;
    ctx.file = file;
    TypeRegistry::Global().Of<T>().ReadFields(detail::Untyped(&into), nlohmann::json::parse(json),
                                              ctx);
}

TEST(SceneFields, ComponentsAreRegisteredUnderTheirNames) {
    RegisterVisualTypes();
    RegisterVisualTypes(); // twice is harmless
    for (const char* name : {"MeshRenderer", "SkinnedMeshRenderer", "Outline", "LineRenderer",
                             "TextLabel", "ParticleEffect", "DecalPainter", "Animator", "Light",
                             "RenderSettings", "Material", "AnimatorController"}) {
        EXPECT_NE(TypeRegistry::Global().Find(name), nullptr) << name;
    }
}

TEST(SceneFields, RendererOutlineAndLineReadTheirFields) {
    test::TestWorld w;
    SceneObject& o = w->CreateObject("o");
    auto& mesh = o.AddComponent<MeshRenderer>();
    Read(mesh, R"({"mesh": "Capsule", "castShadow": true})");
    EXPECT_EQ(mesh.mesh(), MeshShape::Capsule);
    EXPECT_TRUE(mesh.castShadow());

    auto& outline = o.AddComponent<Outline>();
    Read(outline, R"({"outlineColor": [1, 0.2, 0, 1], "outlineWidth": 6})");
    EXPECT_EQ(outline.outlineColor(), Color(1, 0.2f, 0, 1));
    // Colours are also set by property name. The result tells whether the component has that
    // property, so "_Glow" gives false.
    EXPECT_TRUE(outline.SetColor(Outline::kFillColorProperty, {0.6f, 0.6f, 0.6f, 0.5f}));
    EXPECT_EQ(outline.fillColor(), Color(0.6f, 0.6f, 0.6f, 0.5f));
    EXPECT_FALSE(outline.SetColor("_Glow", {1, 1, 1, 1}));

    auto& line = o.AddComponent<LineRenderer>();
    Read(line, R"({"positions": [[0, 0, 0], [1, 2, 3]], "width": 0.3})");
    line.SetPosition(1, {4, 5, 6});
    // The file gave two points, so index 1 is the last valid one and index 2 is one past the end.
    // Such a write does not grow the line or throw; it leaves the count at 2 and writes a log line
    // naming the object.
    line.SetPosition(2, {7, 8, 9});
    EXPECT_EQ(line.GetPosition(1), Vec3(4, 5, 6));
    EXPECT_EQ(line.positionCount(), 2);
    EXPECT_TRUE(w->log().Contains("LineRenderer of 'o': point 2 is out of range")) << w.LogText();
}

TEST(SceneFields, BadValuesNameTheFileAndField) {
    test::TestWorld w;
    auto& mesh = w->CreateObject("o").AddComponent<MeshRenderer>();
    // A try block rather than EXPECT_THROW, because the message is checked too. FAIL leaves the
    // test at once and is reached only when nothing was thrown.
    try {
        Read(mesh, R"({"mesh": "Teapot"})", "level.json");
        FAIL() << "an unknown shape must not load";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("level.json: /mesh"), std::string::npos) << e.what();
    }
}

TEST(SceneFields, AControllerFileLoadsOrSaysWhatIsBroken) {
    const char* good = R"({
        "parameters": [{"name": "Run", "kind": "Bool"}, {"name": "Peck", "kind": "Trigger"}],
        "defaultState": "Idle",
        "states": [{"name": "Idle", "pose": "Idle", "length": 1.0},
                   {"name": "Run", "pose": "Run", "length": 0.5},
                   {"name": "Peck", "pose": "Peck", "length": 0.4, "loop": false,
                    "events": [{"time": 0.2, "method": "Damage"}]}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run"}]},
                        {"from": "Any", "to": "Peck", "conditions": [{"parameter": "Peck"}]},
                        {"from": "Peck", "to": "Idle", "hasExitTime": true}]
    })";
    AnimatorController controller;
    // OnLoaded takes no context, so the asset must know its path before that call for a later
    // error to name the file.
    AssetAccess::Stamp(controller, "birds/unit.json", nullptr);
    Read(controller, good, "birds/unit.json");
    controller.OnLoaded();
    EXPECT_TRUE(controller.compiled());
    // States keep the order of the file, so index 2 is Peck.
    EXPECT_EQ(controller.states()[2].events[0].method, "Damage");
    // The "Any" transition is second in the file and comes first once compiled. Its source is -1
    // because it belongs to no single state.
    EXPECT_EQ(controller.compiledTransitions().front().from, -1) << "any-state transitions first";

    AnimatorController broken;
    AssetAccess::Stamp(broken, "birds/broken.json", nullptr);
    // This read stands outside the try block on purpose: each field is valid by itself. Only
    // OnLoaded compares the default state with the list of states and finds that "Nap" is not
    // among them.
    Read(broken, R"({"states": [{"name": "Idle"}], "defaultState": "Nap"})", "birds/broken.json");
    try {
        broken.OnLoaded();
        FAIL() << "a controller with an unknown default state must not load";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("birds/broken.json: /defaultState"), std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace pa
