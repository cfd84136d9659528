// Required fields and described checks: a loaded scene that breaks them is refused with the file,
// the object path and the field; templates may leave them for their instances.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pa {
namespace {

// Loads small JSON files written to a temporary folder and checks that described rules are
// enforced. Gate is a component with three required fields and one custom check, and Badge is a
// data asset with one required field. The fixture registers both types, points the asset database
// at the folder and writes two templates; its helpers then write a scene and load it. Scene errors
// name the object by its path in the scene, while data-asset errors name the place inside the
// file. The last test breaks the description itself and needs no files.
class Gate : public Component {
public:
    Ref<SceneObject> door;
    TemplateRef spawn;
    std::vector<int> steps;
    int width = 1;
    int hooks = 0;
    std::string doorSeen; // by the hook, once the file's references are in place
    void OnFieldsChanged() override {
        ++hooks;
        doorSeen = door ? door->name() : "none";
    }
    // Required refuses an empty reference, an empty template reference and an empty list. The
    // width check gets the whole component and counts the children of its object, so it can only
    // be judged once those children exist: width 3 with 2 children fails because 2 >= 3 is false.
    static void Describe(TypeBuilder<Gate>& t) {
        t.Field("door", &Gate::door).Required();
        t.Field("spawn", &Gate::spawn).Required();
        t.Field("steps", &Gate::steps).Required();
        t.Field("width", &Gate::width)
            .Check([](const Gate& g) { return g.object().childCount() >= g.width; },
                   "needs a child for each unit of width");
    }
};

struct Badge : Asset {
    TemplateRef look;
    static void Describe(TypeBuilder<Badge>& t) { t.Field("look", &Badge::look).Required(); }
};

// The folder is declared before the world, so the world is destroyed first and the files outlast
// it. The types go into the global registry, so a test that makes a second world need not register
// them again, but it must set the root on that world's own asset database.
struct SceneChecks : ::testing::Test {
    test::TempDir dir;
    test::TestWorld w;
    SceneChecks() {
        TypeRegistry::Global().AddComponent<Gate>("Test.Gate");
        TypeRegistry::Global().AddAsset<Badge>("Test.Badge");
        w->Service<AssetDatabase>().SetRoot(dir.Path());
        Write("templates/Thing.json", {{"name", "Thing"}});
        // A template may leave its required fields to the scene's instances.
        Write("templates/OpenGate.json",
              {{"name", "Gate"}, {"components", {{{"type", "Test.Gate"}}}}});
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything loads it.
    void Write(const std::string& path, const nlohmann::json& j) {
        std::filesystem::create_directories((dir.Path() / path).parent_path());
        std::ofstream(dir.Path() / path) << j.dump();
    }
    /// A scene with a root holding a door and a gate with fields under it.
    void WriteScene(const nlohmann::json& gateFields, int gateChildren) {
        // Starts as an explicit list, because a default JSON value is null and would stay null for
        // a gate without children.
        nlohmann::json kids = nlohmann::json::array();
        for (int i = 0; i < gateChildren; ++i)
            kids.push_back({{"name", "Post"}});
        nlohmann::json gate = {{"name", "Gate"},
                               {"components", {{{"type", "Test.Gate"}, {"fields", gateFields}}}},
                               {"children", kids}};
        // Door is written before the gate, so the gate is child 1 of Root and its object path is
        // Root/Gate. The extra braces make lists that hold one object; with fewer, the pairs would
        // form the object itself.
        Write("scenes/s.json",
              {{"objects", {{{"name", "Root"}, {"children", {{{"name", "Door"}}, gate}}}}}});
    }
    Scene& Load() {
        Scene& scene = w->CreateScene("s");
        w->Service<AssetDatabase>().LoadSceneFile("scenes/s.json", scene);
        return scene;
    }
};

TEST_F(SceneChecks, ACompleteSceneLoads) {
    WriteScene({{"door", "Door"}, {"spawn", "templates/Thing.json"}, {"steps", {1}}, {"width", 2}},
               2);
    Scene& scene = Load();
    ASSERT_EQ(scene.roots().size(), 1u);
    const Gate* gate = scene.roots()[0]->child(1)->GetComponent<Gate>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->hooks, 1) << "the hook runs once, after every field of the file";
    EXPECT_EQ(gate->doorSeen, "Door");
    EXPECT_NE(w->Service<AssetDatabase>().LoadTemplate("templates/OpenGate.json").root(), nullptr)
        << "a template is not held to its instances' rules";
}

TEST_F(SceneChecks, BrokenRulesNameTheFileTheObjectPathAndTheField) {
    // A set of fields that passes with one child. Each case replaces a single field, so the rule
    // it names is the only one broken.
    const nlohmann::json good = {
        {"door", "Door"}, {"spawn", "templates/Thing.json"}, {"steps", {1}}, {"width", 1}};
    struct Case {
        const char* field;
        nlohmann::json value;
        int children;
        const char* message;
    };
    const Case cases[] = {
        {"door", nullptr, 1,
         "scenes/s.json: object \"Root/Gate\", Test.Gate.door: is required but names nothing"},
        {"spawn", nullptr, 1,
         "object \"Root/Gate\", Test.Gate.spawn: is required but names nothing"},
        {"steps", nlohmann::json::array(), 1,
         "object \"Root/Gate\", Test.Gate.steps: is required but the list is empty"},
        {"width", 3, 2,
         "scenes/s.json: object \"Root/Gate\", Test.Gate.width: needs a child for each unit of "
         "width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        nlohmann::json fields = good;
        fields[c.field] = c.value;
        WriteScene(fields, c.children);
        // Each case gets its own world, so nothing of an earlier refused load can affect the next.
        test::TestWorld fresh;
        fresh->Service<AssetDatabase>().SetRoot(dir.Path());
        Scene& scene = fresh->CreateScene("s");
        try {
            fresh->Service<AssetDatabase>().LoadSceneFile("scenes/s.json", scene);
            ADD_FAILURE() << "the scene loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_TRUE(scene.roots().empty()) << "nothing of a refused scene stays";
    }
}

TEST_F(SceneChecks, EveryBrokenRuleIsListedAndInstancesAreHeldToThem) {
    // The template instance fills nothing in: all three required fields are reported at once.
    Write("scenes/s.json", {{"objects", {{{"template", "templates/OpenGate.json"}}}}});
    try {
        Load();
        ADD_FAILURE() << "the scene loaded";
    } catch (const LoadError& e) {
        const std::string what = e.what();
        // The three complaints must stand in one message. The default width of 1 without children
        // breaks the check as well, but the loop asks only for the required fields.
        for (const char* field : {"Test.Gate.door:", "Test.Gate.spawn:", "Test.Gate.steps:"})
            EXPECT_NE(what.find(std::string("object \"Gate\", ") + field), std::string::npos)
                << what;
    }
}

TEST_F(SceneChecks, ADataAssetMissingARequiredFieldIsRefused) {
    Write("data/Plain.json", {{"type", "Test.Badge"}, {"fields", nlohmann::json::object()}});
    Write("data/Shown.json",
          {{"type", "Test.Badge"}, {"fields", {{"look", "templates/Thing.json"}}}});
    AssetDatabase& assets = w->Service<AssetDatabase>();
    const TypeInfo& badge = TypeRegistry::Global().Of<Badge>();
    EXPECT_NO_THROW(assets.LoadAsset("data/Shown.json", badge));
    try {
        assets.LoadAsset("data/Plain.json", badge);
        ADD_FAILURE() << "the asset loaded";
    } catch (const LoadError& e) {
        // The whole text is compared, so this one problem must be the only thing reported.
        EXPECT_STREQ(e.what(), "data/Plain.json: /fields/look: is required but names nothing");
    }
    // Loading again has to fail again; a refused asset left in the cache would be handed out here
    // as if it were good.
    EXPECT_THROW(assets.LoadAsset("data/Plain.json", badge), LoadError) << "and is not kept";
}

TEST(Descriptions, RequiredOnAFieldThatCannotNameNothingIsADescriptionError) {
    // A number has no empty state that Required could test for. The description is built when the
    // registry is first asked for the type, so the exception comes from Of. It is a logic_error
    // and not a LoadError, because the mistake lies in the code and not in a data file.
    struct Wrong : Component {
        float speed = 1.0f;
        static void Describe(TypeBuilder<Wrong>& t) { t.Field("speed", &Wrong::speed).Required(); }
    };
    try {
        TypeRegistry::Global().Of<Wrong>();
        ADD_FAILURE() << "a required number was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"speed\" cannot be required"), std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace pa
