// Scene, template and data-asset files: loading, references, overrides, timing and errors.
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace pa {
namespace {

// Loads asset files through AssetDatabase and SceneManager into a test world, then checks the
// objects built or the text of the LoadError thrown. Kind serves as a data asset and Probe as a
// component with several sorts of reference, which records its life events in a list. SceneFiles
// reads the fixture folder in the source tree; BrokenFiles builds on it but works in a copy, where
// tests write files and load them. Types must be registered and the root set before a load, which
// the SceneFiles constructor does; loading by index or name also needs a build list.
struct Kind : Asset {
    Color colour{1.0f};
    int points = 0;
    AssetRef<Kind> next;
    bool loaded = false;
    // Runs after the fields are read, so it judges the value the file gave: 0 passes, -1 throws.
    // The throw fails the load of this asset and of the file that refers to it, and its text is
    // carried up into the outer message.
    void OnLoaded() override {
        if (points < 0) throw LoadError(path() + ": points cannot be negative");
        loaded = true;
    }
    static void Describe(TypeBuilder<Kind>& t) {
        t.Field("colour", &Kind::colour).Field("points", &Kind::points).Field("next", &Kind::next);
    }
};

// Components are made by the loader, which knows nothing of the fixture, so they reach its list
// through this pointer. It is set while a SceneFiles fixture lives and null otherwise, hence the
// test before each write.
std::vector<std::string>* g_events = nullptr;

// target and peer refer into the world, one to an object and one to a component; kind refers to a
// shared data asset, and self to a template, which may be the one this component was cloned from.
struct Probe : Component {
    std::string label;
    Ref<SceneObject> target;
    Ref<Probe> peer;
    AssetRef<Kind> kind;
    TemplateRef self;
    // Records the target as it stands at this moment. A reference not yet resolved would be
    // written as "none", so the event line shows whether the fields were filled in first.
    void Awake() override {
        if (g_events)
            g_events->push_back("Awake " + label + " target=" + (target ? target->name() : "none"));
    }
    void OnDestroy() override {
        if (g_events) g_events->push_back("OnDestroy " + label);
    }
    // The names given here are the keys that "fields" accepts in the files. The error cases below
    // depend on them: "labl" is refused because only "label" is described.
    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("label", &Probe::label).Field("target", &Probe::target).Field("peer", &Probe::peer);
        t.Field("kind", &Probe::kind).Field("self", &Probe::self);
    }
};

class SceneFiles : public ::testing::Test {
protected:
    // Runs anew for each test while the registry is global, so the same two names are registered
    // repeatedly and the registry has to accept that.
    SceneFiles() {
        TypeRegistry::Global().AddComponent<Probe>("Fixture.Probe");
        TypeRegistry::Global().AddAsset<Kind>("Fixture.Kind");
        w->Service<AssetDatabase>().SetRoot(Root());
        g_events = &events;
    }
    // This body runs before the members are destroyed. events is declared after w and so goes
    // first; if destroying w then calls OnDestroy, the probe finds a null pointer instead of a
    // dead list.
    ~SceneFiles() override { g_events = nullptr; }
    static std::filesystem::path Root() {
        return std::filesystem::path(PA_SOURCE_DIR) / "tests/fixtures/assets";
    }
    SceneManager& scenes() { return w->Service<SceneManager>(); }
    // LoadNow loads within the call, so the objects can be examined straight away, whereas
    // LoadScene only files a request for the next frame.
    void OpenBuild() {
        scenes().SetBuild(BuildList::Load(w->Service<AssetDatabase>(), "fixture"));
        scenes().LoadNow(0);
    }
    // Returns the first match, or null if there is none. Passing true also brings in inactive
    // objects, which is needed to find Handle: it hangs below Lid, which is switched off.
    Probe* ProbeOn(const std::string& name) {
        for (Probe* p : w->FindAll<Probe>(true)) {
            if (p->object().name() == name) return p;
        }
        return nullptr;
    }
    test::TestWorld w;
    std::vector<std::string> events;
};

TEST_F(SceneFiles, LoadsObjectsTemplatesOverridesAndReferences) {
    OpenBuild();
    EXPECT_EQ(scenes().activeName(), "First");
    EXPECT_EQ(scenes().activeBuildIndex(), 0);
    EXPECT_EQ(scenes().sceneCount(), 2);

    Probe* root = ProbeOn("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->target->name(), "Inner");
    ASSERT_TRUE(root->kind);
    // The flag is set by OnLoaded, so the asset was finished, not merely created, when the scene
    // got its reference.
    EXPECT_TRUE(root->kind->loaded);
    EXPECT_EQ(root->kind->points, 3);
    EXPECT_EQ(root->kind->colour, Color(1, 0, 0, 1));

    Probe* crate = ProbeOn("Big Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->label, "big") << "instance fields override the template's";
    EXPECT_EQ(crate->target->name(), "Lid");
    EXPECT_EQ(crate->target->parent(), &crate->object())
        << "the template's own reference points into the clone";
    EXPECT_FALSE(crate->target->activeSelf());
    EXPECT_EQ(crate->target->GetComponent<Probe>()->label, "lid");
    ASSERT_TRUE(crate->self);
    EXPECT_NE(crate->self.asset->root(), &crate->object())
        << "a template naming itself gets its prototype";
    EXPECT_EQ(crate->object().transform().position(), Vec3(5, 0, 0));

    // An override's children are the level's own objects inside the template's child.
    Probe* handle = ProbeOn("Handle");
    ASSERT_NE(handle, nullptr);
    // The instance's target is its Lid, so this compares with the cloned child and would fail if
    // Handle had been hung below the prototype's Lid.
    EXPECT_EQ(handle->object().parent(), crate->target.get());
    // This reference leads out of the instance to a root of the scene, and a Ref<Probe> yields the
    // component itself, not the object it sits on.
    EXPECT_EQ(handle->peer.get(), root);
    EXPECT_EQ(handle->object().transform().localPosition(), Vec3(0, 2, 0));

    Probe* pointer = ProbeOn("Pointer");
    EXPECT_EQ(pointer->target.get(), crate->target.get());
    EXPECT_EQ(pointer->peer.get(), handle) << "ids given inside an override are found";

    // Awake runs after every field of the file was read.
    EXPECT_NE(std::find(events.begin(), events.end(), "Awake first target=Inner"), events.end());
}

TEST_F(SceneFiles, DataAssetsAreSharedAndTemplatesCloneFromOnePrototype) {
    auto& db = w->Service<AssetDatabase>();
    Asset& a = db.LoadAsset("data/Red.json", TypeRegistry::Global().Of<Kind>());
    // The path is normalised before the lookup: "./data/../data/Red.json" comes down to
    // "data/Red.json", so both calls reach one cached asset. Otherwise two spellings would give
    // two copies of shared data.
    Asset& b = db.LoadAsset("./data/../data/Red.json", TypeRegistry::Global().Of<Kind>());
    EXPECT_EQ(&a, &b);
    Template& t = db.LoadTemplate("templates/Crate.json");
    SceneObject& one = w->Instantiate(TemplateRef{&t}, Vec3(1, 0, 0), Quat(1, 0, 0, 0));
    SceneObject& two = w->Instantiate(TemplateRef{&t}, Vec3(2, 0, 0), Quat(1, 0, 0, 0));
    // Each clone must point at its own first child. A reference copied as it stands would lead
    // both to the prototype's child.
    EXPECT_EQ(one.GetComponent<Probe>()->target.get(), one.child(0));
    EXPECT_EQ(two.GetComponent<Probe>()->target.get(), two.child(0));
    EXPECT_FALSE(t.root()->activeInHierarchy()) << "prototypes never take part in the frame";
    EXPECT_TRUE(w->FindAll<Probe>().size() >= 2u);
}

TEST_F(SceneFiles, ARequestedLoadTakesEffectAtTheStartOfTheNextFrame) {
    OpenBuild();
    // A Ref reads as false once its object is destroyed, so it can be kept across the load to
    // watch the old scene go; a plain pointer could not be asked.
    Ref<SceneObject> old(ProbeOn("Root")->object());
    // Drops the events of the first load, so that what is recorded from here on belongs to the
    // change of scene.
    events.clear();
    ASSERT_TRUE(scenes().LoadScene("Second"));
    EXPECT_TRUE(old) << "nothing happens during the requesting frame";
    EXPECT_EQ(scenes().activeName(), "First");
    w.Frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(scenes().activeName(), "Second");
    EXPECT_EQ(scenes().activeBuildIndex(), 1);
    // At least one OnDestroy from the old scene and one Awake from the new are expected. As the
    // Awake comes last, no old object is torn down after the new one woke.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back(), "Awake second target=none")
        << "the old scene is destroyed before the new one is made";

    ASSERT_TRUE(scenes().LoadScene(0));
    w.Frame();
    EXPECT_EQ(scenes().activeName(), "First");

    // The list holds two scenes, so index 1 is the last valid one. A refused request must leave
    // nothing pending, which the further frame confirms: First stays active.
    EXPECT_FALSE(scenes().LoadScene(2));
    EXPECT_FALSE(scenes().LoadScene("Third"));
    EXPECT_TRUE(w->log().Contains("build index 2 is not in the build list"));
    w.Frame();
    EXPECT_EQ(scenes().activeName(), "First");
}

class BrokenFiles : public SceneFiles {
protected:
    // Runs after the base constructor, which set the root to the fixture folder, and moves it to
    // the copy. From here on tests can overwrite files without touching the source tree.
    void SetUp() override {
        dir = m_folder / "assets";
        std::filesystem::copy(Root(), dir, std::filesystem::copy_options::recursive);
        w->Service<AssetDatabase>().SetRoot(dir);
    }
    // Replaces a file that exists already. The temporary stream closes at the end of the
    // statement, so the text is on disk before the next load. It does not create folders: the one
    // in rel must exist.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
    }
    // Gives the message of a failed scene load. If the load succeeds the result is "no error",
    // which then fails the search for the expected text and shows up in the output. Inside this
    // class the method's name hides the exception type, so the handlers write pa::LoadError.
    std::string LoadError(const std::string& rel) {
        try {
            w->Service<AssetDatabase>().LoadSceneFile(rel, w->CreateScene("x"));
        } catch (const pa::LoadError& e) {
            return e.what();
        }
        return "no error";
    }
    test::TestFolder m_folder; // the test's own, removed with the fixture
    std::filesystem::path dir;
};

TEST_F(BrokenFiles, EveryErrorNamesTheFileThePlaceAndTheProblem) {
    struct Case {
        const char* text;
        // Looked for anywhere in the message, so a case can give the whole beginning or just the
        // part that matters to it.
        const char* expected;
    };
    const Case cases[] = {
        {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", "scenes/Bad.json:2:16: syntax error"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "scenes/Bad.json: /objects/0/components/0: unknown component type \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Fixture.Probe", "fields": {"labl": 1}}]}]})",
         "scenes/Bad.json: /objects/0/components/0/fields: unknown field \"labl\" of "
         "Fixture.Probe"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Fixture.Probe", "fields": {"label": 1}}]}]})",
         "scenes/Bad.json: /objects/0/components/0/fields/label: expected a string, got number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Fixture.Probe", "fields": {"target": "B"}}]}]})",
         "/objects/0/components/0/fields/target: no object \"B\" in this file"},
        // Names are used only when unique in the file; a shared one is refused, not guessed.
        {R"({"objects": [{"name": "A", "components": [{"type": "Fixture.Probe", "fields": {"target": "B"}}]}, {"name": "B"}, {"name": "B"}]})",
         "scenes/Bad.json: /objects/0/components/0/fields/target: \"B\" names 2 objects in this "
         "file: refer to one by its \"id\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Fixture.Probe", "fields": {"target": "B/C"}}]}, {"name": "B", "children": [{"name": "C"}]}, {"name": "B"}]})",
         "/objects/0/components/0/fields/target: \"B\" names 2 objects in this file"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Fixture.Probe", "fields": {"kind": "data/None.json"}}]}]})",
         "scenes/Bad.json: /objects/0/components/0/fields/kind: cannot load the data asset "
         "\"data/None.json\": data/None.json: cannot open the file"},
        {R"({"objects": [{"id": "a"}]})",
         "scenes/Bad.json: /objects/0: an object needs a \"name\""},
        {R"({"objects": [{"name": "A", "layer": 1, "name": "B"}]})",
         "scenes/Bad.json:1:40: the key \"name\" appears twice in one object"},
        {R"({"objects": [], "obj\u0065cts": []})", "scenes/Bad.json:1:17: the key \"objects\""},
        {R"({"objects": [{"name": "A"}]} {"objects": []})", "scenes/Bad.json:1:30: syntax error"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Fixture.Probe", "fields": {"kind": "../../etc/passwd"}}]}]})",
         "stay inside it"},
        {R"({"objects": [{"template": "templates/Loop.json"}]})",
         "the template contains an instance of itself"},
        {R"({"objects": [{"template": "templates/Crate.json", "overrides": [{"path": "Nope"}]}]})",
         "/objects/0/overrides/0: the template has no child \"Nope\""},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0: unknown key \"colour\""},
        {R"({"objects": [{"template": "templates/Crate.json", "overrides": [{"path": "Lid", "name": 3}]}]})",
         "/objects/0/overrides/0: \"name\" must be a string"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "id": 5}]})",
         "scenes/Bad.json: /objects/1/id: \"id\" must be a string"},
        {R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "children": [{"name": "C", "id": "x"}]}]})",
         "scenes/Bad.json: /objects/1/children/0/id: the id \"x\" is used twice"},
        {R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
         "scenes/Bad.json: number overflow parsing '1e400'"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "layer": 40}]}]})",
         "/objects/0/children/0/layer: a layer is 0 to 31"},
        // An escaped NUL is refused as a raw one is, and shown as an escape.
        {R"({"objects": [{"name": "Bad\u0000Name"}]})",
         "scenes/Bad.json: /objects/0/name: a name cannot hold a NUL character: \"Bad\\x00Name\""},
        {R"({"objects": [{"name": "A", "id": "a\u0000"}]})",
         "scenes/Bad.json: /objects/0/id: an id cannot hold a NUL character"},
        {R"({"objects": [{"template": "templates/Crate.json", "overrides": [{"path": "Lid", "name": "L\u0000"}]}]})",
         "/objects/0/overrides/0/name: a name cannot hold a NUL character"},
    };
    for (const Case& c : cases) {
        // One path is rewritten for each case, so the test relies on a scene file being read
        // afresh at each load, unlike templates and data assets, which are cached.
        Write("scenes/Bad.json", c.text);
        const std::string message = LoadError("scenes/Bad.json");
        EXPECT_NE(message.find(c.expected), std::string::npos) << "got: " << message;
    }
    // Many of the cases fail at a field of a Probe; even there no component may remain in the
    // world.
    EXPECT_TRUE(w->FindAll<Probe>(true).empty()) << "a failed load leaves nothing behind";

    // A tree of 257 levels below its root is refused instead of eating memory for minutes.
    std::string deep = R"({"objects": [)";
    // Counting from 0 to 257 makes 258 objects: the root and 257 levels below it, one more than
    // the limit of 256. The second loop closes each object, and the last "]}" closes the outer
    // list.
    for (int i = 0; i <= 257; ++i)
        deep += R"({"name": "N", "children": [)";
    for (int i = 0; i <= 257; ++i)
        deep += "]}";
    Write("scenes/Bad.json", deep + "]}");
    EXPECT_NE(LoadError("scenes/Bad.json").find("\"children\" nest deeper than 256 levels"),
              std::string::npos);

    // Past the nesting limit the file is refused before it is parsed.
    Write("scenes/Bad.json", std::string(100000, '['));
    EXPECT_NE(LoadError("scenes/Bad.json")
                  .find("scenes/Bad.json:1:1025: lists and objects nest deeper than 1024 levels"),
              std::string::npos);
    // The parser stops at a NUL byte; what follows it must not pass unseen.
    Write("scenes/Bad.json", std::string("{\"objects\": []}\0{\"objects\": 1}", 31));
    // The string is built with an explicit length, since a plain character pointer would end at
    // the inner NUL. The first object takes 15 characters, which puts the NUL in column 16.
    EXPECT_NE(LoadError("scenes/Bad.json").find("scenes/Bad.json:1:16: a NUL byte"),
              std::string::npos);
    // The name looks like that of a scene, so the folder has to be recognised by what it is on
    // disk.
    std::filesystem::create_directory(dir / "scenes/Folder.json");
    EXPECT_NE(LoadError("scenes/Folder.json").find("scenes/Folder.json: is a folder"),
              std::string::npos);
    // A huge value is quoted by its start and its length, not in full.
    const std::string huge(1 << 20, 'x');
    // A megabyte of text is put in four places from which a message might quote: a component type,
    // a key, the text after the document and a template path.
    for (const std::string& text :
         {R"({"objects": [{"name": "A", "components": [{"type": ")" + huge + R"("}]}]})",
          R"({"objects": [{"name": "A", ")" + huge + R"(": 1}]})",
          R"({"objects": [{"name": "A"}]} )" + huge,
          R"({"objects": [{"template": ")" + huge + R"("}]})"}) {
        Write("scenes/Bad.json", text);
        const std::string message = LoadError("scenes/Bad.json");
        EXPECT_LT(message.size(), 1000u) << message.substr(0, 300);
        // Shortening must not cost the beginning: the file's name still comes first.
        EXPECT_EQ(message.rfind("scenes/Bad.json", 0), 0u) << message.substr(0, 300);
    }

    Write("data/Neg.json", R"({"type": "Fixture.Kind", "fields": {"points": -1}})");
    Write(
        "scenes/Bad.json",
        R"({"objects": [{"name": "A", "components": [{"type": "Fixture.Probe", "fields": {"kind": "data/Neg.json"}}]}]})");
    // The refusal comes from Kind::OnLoaded, two files' worth of loading below the caller, and its
    // words must still be found in the scene's message.
    EXPECT_NE(LoadError("scenes/Bad.json").find("points cannot be negative"), std::string::npos);
}

// An instance may remove, rename and reorder children of its template. Paths name the
// template's objects by the template's own names, whatever the entries do to them.
TEST_F(BrokenFiles, OverridesRemoveRenameAndReorderTheTemplatesChildren) {
    struct Case {
        const char* overrides;
        const char* tree; // the instance's children, depth first; or the error's text
    };
    // The untouched tree is Top Middle(Box Jar) Bottom, and the empty path means the instance
    // itself. An "order" may be partial: the names listed come first and the rest follow in their
    // old order, so ["Bottom", "Top"] gives Bottom Top Middle. Children added by the entry come
    // after the template's own, as in Jar Box Own. A renamed Middle is still addressed as
    // "Middle/Box" by the next entry.
    const Case cases[] = {
        {R"([])", "Top Middle(Box Jar) Bottom"},
        {R"([{"path": "Top", "removed": true}])", "Middle(Box Jar) Bottom"},
        {R"([{"path": "Middle/Jar", "removed": true}, {"path": "Middle", "name": "Centre"}])",
         "Top Centre(Box) Bottom"},
        {R"([{"path": "Middle", "name": "Centre"}, {"path": "Middle/Box", "name": "Crate"}])",
         "Top Centre(Crate Jar) Bottom"},
        {R"([{"path": "", "order": ["Bottom", "Top"]}])", "Bottom Top Middle(Box Jar)"},
        {R"([{"path": "Middle", "order": ["Jar"], "children": [{"name": "Own"}]}])",
         "Top Middle(Jar Box Own) Bottom"},
        {R"([{"path": "", "order": ["Bottom", "Middle"]}, {"path": "Top", "removed": true}])",
         "Bottom Middle(Box Jar)"},
        // Errors: an unknown child, a second entry for one child, an escaped NUL.
        {R"([{"path": "Side", "removed": true}])",
         "scenes/Bad.json: /objects/0/overrides/0: the template has no child \"Side\""},
        {R"([{"path": "Middle", "order": ["Box", "Lid"]}])",
         "scenes/Bad.json: /objects/0/overrides/0/order/1: the template's \"Middle\" has no "
         "child \"Lid\""},
        {R"([{"path": "", "order": ["Top", "Middle", "Top"]}])",
         "scenes/Bad.json: /objects/0/overrides/0/order/2: \"Top\" is listed twice"},
        {R"([{"path": "Top", "removed": true}, {"path": "Top", "name": "T"}])",
         "scenes/Bad.json: /objects/0/overrides/1: overrides/0 is about \"Top\" already: one "
         "entry a child"},
        {R"([{"path": "Top\u0000", "removed": true}])",
         "scenes/Bad.json: /objects/0/overrides/0/path: a path cannot hold a NUL character: "
         "\"Top\\x00\""},
        {R"([{"path": "", "order": ["Top\u0000"]}])",
         "scenes/Bad.json: /objects/0/overrides/0/order/0: a name cannot hold a NUL character"},
        {R"([{"path": "Top", "removed": false}])",
         "/objects/0/overrides/0/removed: \"removed\" is true or left out"},
        {R"([{"path": "Top", "removed": true, "active": false}])",
         "/objects/0/overrides/0: a removed child takes no other override"},
        {R"([{"path": "", "removed": true}])",
         "/objects/0/overrides/0/removed: an override cannot remove the instance itself"},
        {R"([{"path": "Middle/Box", "active": false}, {"path": "Middle", "removed": true}])",
         "/objects/0/overrides/0: \"Middle/Box\" lies inside \"Middle\", which overrides/1 "
         "removes"},
        {R"([{"path": "", "order": ["Top"]}, {"path": "Top", "removed": true}])",
         "/objects/0/overrides/0/order/0: \"Top\" is removed by overrides/1"},
        {R"([{"path": "", "order": "Top"}])",
         "/objects/0/overrides/0/order: \"order\" must be a list of names"},
    };
    // Writes the names below o, separated by spaces, with a child's own children in brackets after
    // it; a leaf gets none. It is a std::function because the lambda calls itself by name, which
    // auto would not allow here.
    std::function<std::string(const SceneObject&)> tree = [&](const SceneObject& o) {
        std::string out;
        for (const SceneObject* c : o.children()) {
            out += (out.empty() ? "" : " ") + c->name();
            if (!c->children().empty()) out += "(" + tree(*c) + ")";
        }
        return out;
    };
    for (const Case& c : cases) {
        Write("scenes/Bad.json",
              std::string(R"({"objects": [{"template": "templates/Shelf.json", "overrides": )") +
                  c.overrides + "}]}");
        std::string got;
        try {
            // A fresh scene for each case keeps roots().at(0) the instance just loaded, whatever
            // earlier cases left in the world.
            Scene& scene = w->CreateScene("x");
            w->Service<AssetDatabase>().LoadSceneFile("scenes/Bad.json", scene);
            got = tree(*scene.roots().at(0));
        } catch (const pa::LoadError& e) {
            got = e.what();
        }
        // The colon tells the two sorts of case apart: the error texts in the table contain one
        // and the trees do not. A tree must match in full, an error only in part, so a name with a
        // colon cannot be used in an expected tree.
        if (std::string(c.tree).find(':') == std::string::npos)
            EXPECT_EQ(got, c.tree) << c.overrides;
        else
            EXPECT_NE(got.find(c.tree), std::string::npos) << c.overrides << "\n got: " << got;
    }

    // The template's own reference into a removed child reads as none.
    Write(
        "scenes/Bad.json",
        R"({"objects": [{"template": "templates/Shelf.json", "overrides": [{"path": "Middle", "removed": true}]}]})");
    Scene& scene = w->CreateScene("y");
    w->Service<AssetDatabase>().LoadSceneFile("scenes/Bad.json", scene);
    EXPECT_EQ(tree(*scene.roots().at(0)), "Top Bottom");
    // The Probe on the instance's root is there still. Its reference must be empty, not left
    // pointing at the child of the prototype.
    EXPECT_FALSE(scene.roots()[0]->GetComponent<Probe>()->target);
}

TEST_F(BrokenFiles, BuildListErrorsNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // An entry is either a path or an object with "name" and "path". The place in the message
    // follows the form: a missing file given as a string is reported at /scenes/1, a folder given
    // in an object at /scenes/0/path. In the last case the plain path scenes/First.json already
    // goes by the name First, so the explicit one collides with it.
    const Case cases[] = {
        {R"({"scenes": []})", "builds/bad.json: /: a build list needs a non-empty list"},
        {R"({"scenes": ["scenes/First.json"], "colour": 1})", "/: unknown key \"colour\""},
        {R"({"scenes": [{"name": 2, "path": "scenes/First.json"}]})",
         "builds/bad.json: /scenes/0/name: expected a string"},
        {R"({"scenes": [{"path": "scenes/First.json", "nmae": "Intro"}]})",
         "builds/bad.json: /scenes/0: unknown key \"nmae\" in a scene entry"},
        {R"({"scenes": ["scenes/First.json", "scenes/Missing.json"]})",
         "builds/bad.json: /scenes/1: the scene \"scenes/Missing.json\" does not exist"},
        {R"({"scenes": [{"name": "S", "path": "scenes"}]})",
         "builds/bad.json: /scenes/0/path: the scene \"scenes\" is a folder"},
        {R"({"scenes": ["../x.json"]})", "builds/bad.json: /scenes/0: \"../x.json\": asset paths"},
        {R"({"scenes": ["scenes/First.json", {"name": "First", "path": "scenes/Second.json"}]})",
         "/scenes/1: the scene name \"First\" is used twice"},
    };
    for (const Case& c : cases) {
        Write("builds/bad.json", c.text);
        std::string message = "no error";
        try {
            // The bare name stands for builds/bad.json. A missing scene is found here, when the
            // list is read, and not when that scene is first asked for.
            BuildList::Load(w->Service<AssetDatabase>(), "bad");
        } catch (const pa::LoadError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.expected), std::string::npos) << "got: " << message;
    }
}

TEST_F(BrokenFiles, AFieldNamingAMissingFileIsReportedWhereItStands) {
    auto& assets = w->Service<AssetDatabase>();
    // Takes any callable, so that loads of data assets and of templates share one handler.
    auto message = [](auto load) {
        try {
            load();
        } catch (const pa::LoadError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    Write("data/Bad.json", R"({"type": "Fixture.Kind", "fields": {"next": "data/None.json"}})");
    // The message runs from the outside in: the file and field that hold the reference, then what
    // was to be loaded, then the cause. Matching at the start makes sure that the outer file
    // leads.
    EXPECT_EQ(message([&] { assets.LoadAsset("data/Bad.json", TypeRegistry::Global().Of<Kind>()); })
                  .rfind("data/Bad.json: /fields/next: cannot load the data asset "
                         "\"data/None.json\": data/None.json: cannot open the file",
                         0),
              0u);
    Write("templates/Bad.json", R"({"name": "T", "components": [
        {"type": "Fixture.Probe", "fields": {"self": "templates/None.json"}}]})");
    // A template file is itself the object, so the place begins at /components, without the
    // /objects/0 of a scene.
    EXPECT_EQ(message([&] { assets.LoadTemplate("templates/Bad.json"); })
                  .rfind("templates/Bad.json: /components/0/fields/self: cannot load the template "
                         "\"templates/None.json\": templates/None.json: cannot open the file",
                         0),
              0u);
}

TEST_F(BrokenFiles, TemplateInstancesNestAtMost256LevelsAndNeverInThemselves) {
    // Each template of the chain is an instance of the next; the last is a plain object. The
    // chain is far longer than a call per level could take on the stack.
    constexpr int kChain = 5000;
    // Write does not create folders, so this one must exist before the loop.
    std::filesystem::create_directory(dir / "templates/chain");
    auto name = [](int i) { return "templates/chain/t" + std::to_string(i) + ".json"; };
    // Files t0 to t4998 each place their successor; t4999 is the plain object that ends the chain.
    for (int i = 0; i + 1 < kChain; ++i)
        Write(name(i), R"({"template": ")" + name(i + 1) + "\"}");
    Write(name(kChain - 1), R"({"name": "Leaf"})");
    auto& assets = w->Service<AssetDatabase>();
    // The first file that still loads: 5000 - 1 - 256 = 4743. From t4743 there are exactly 256
    // steps down to t4999.
    const int fits = kChain - 1 - static_cast<int>(AssetDatabase::kMaxNesting);
    std::string error;
    try {
        assets.LoadTemplate(name(0));
    } catch (const pa::LoadError& e) {
        error = e.what();
    }
    EXPECT_EQ(error.rfind(name(0), 0), 0u) << error.substr(0, 300);
    EXPECT_NE(error.find("257 levels deep, more than 256"), std::string::npos) << error;
    EXPECT_LT(error.size(), 1000u) << "a long chain of causes is abridged";
    // What loaded is t4743 to t4999, that is 5000 - 4743 = 257 templates. The ones above them are
    // too deep and do not count as loaded.
    EXPECT_EQ(assets.loadedCount(), static_cast<std::size_t>(kChain - fits));
    EXPECT_EQ(&assets.LoadTemplate(name(fits)), &assets.LoadTemplate(name(fits)));
    // Every file was read once: with the chain gone, the verdicts stand from memory.
    std::filesystem::remove_all(dir / "templates/chain");
    // One step above the limit, t4742 has 257 levels below it. Its file is gone, so the refusal
    // cannot come from reading it again, and t4744 on the next line can only be served from the
    // cache.
    EXPECT_THROW(assets.LoadTemplate(name(fits - 1)), pa::LoadError);
    EXPECT_NO_THROW(assets.LoadTemplate(name(fits + 1)));

    // An instance under children counts its level too.
    EXPECT_THROW(w->Service<AssetDatabase>().LoadSceneFile(name(fits), w->CreateScene("y")),
                 pa::LoadError);

    Write("templates/A.json", R"({"name": "A", "children": [{"template": "templates/B.json"}]})");
    Write("templates/B.json", R"({"template": "templates/A.json"})");
    // The same chain, beginning at A, is expected both times, although the second load asks for B.
    for (const char* path : {"templates/A.json", "templates/B.json"}) {
        try {
            assets.LoadTemplate(path);
            // Reached only if the load did not throw. Without it a cycle that was accepted would
            // pass unnoticed, since the check on the message sits in the handler.
            ADD_FAILURE() << path << " loaded";
        } catch (const pa::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(
                          "the template contains an instance of itself (templates/A.json -> "
                          "templates/B.json -> templates/A.json)"),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_TRUE(w->FindAll<Probe>(true).empty());
}

TEST_F(BrokenFiles, AFailedLoadTakesWithItTheFilesThatPointBackAtIt) {
    // Each pair names each other; the first of each fails after its partner loaded. The partner
    // must not stay cached holding a pointer to the failed one.
    Write("data/A.json",
          R"({"type": "Fixture.Kind", "fields": {"next": "data/B.json", "points": -1}})");
    Write("data/B.json", R"({"type": "Fixture.Kind", "fields": {"next": "data/A.json"}})");
    // The order of the two components matters: the first loads U, which refers back to the
    // unfinished T, and only then does the number given as a label make T fail.
    Write("templates/T.json", R"({"name": "T", "components": [
        {"type": "Fixture.Probe", "fields": {"self": "templates/U.json"}},
        {"type": "Fixture.Probe", "fields": {"label": 1}}]})");
    Write("templates/U.json", R"({"name": "U", "components": [
        {"type": "Fixture.Probe", "fields": {"self": "templates/T.json"}}]})");
    auto& assets = w->Service<AssetDatabase>();
    const TypeInfo& kind = TypeRegistry::Global().Of<Kind>();
    // Loading A reads B first, and B takes a reference to A while A is still under way. Then A's
    // points of -1 make OnLoaded throw, which leaves B with a reference to an asset that will not
    // exist.
    EXPECT_THROW(assets.LoadAsset("data/A.json", kind), pa::LoadError);
    EXPECT_THROW(assets.LoadAsset("data/B.json", kind), pa::LoadError);
    EXPECT_THROW(assets.LoadTemplate("templates/T.json"), pa::LoadError);
    EXPECT_THROW(assets.LoadTemplate("templates/U.json"), pa::LoadError);
    // Zero means that the partners B and U were dropped along with A and T, not just the files
    // that held the fault.
    EXPECT_EQ(assets.loadedCount(), 0u);
    EXPECT_TRUE(w->DormantScene().roots().empty()) << "no prototype of a failed load is left";

    // Once the broken file is mended, both load and point at each other.
    Write("data/A.json", R"({"type": "Fixture.Kind", "fields": {"next": "data/B.json"}})");
    // B was refused above and loads now, so that failure was not kept against it. The cast is
    // valid because LoadAsset was asked for the type Kind.
    Kind& b = static_cast<Kind&>(assets.LoadAsset("data/B.json", kind));
    ASSERT_TRUE(b.next);
    // Following next twice leads from B to A and back, which shows that a cycle of data assets is
    // allowed, unlike one of template instances.
    EXPECT_EQ(b.next->next.get(), &b);
}

TEST_F(BrokenFiles, ABrokenSceneAtRunTimeIsLoggedAndTheProgramGoesOn) {
    scenes().SetBuild(BuildList::Load(w->Service<AssetDatabase>(), "fixture"));
    scenes().LoadNow(0);
    // Broken only after the list was read and the first scene loaded, so neither of those steps
    // can be what fails.
    Write("scenes/Second.json", "{ not json");
    // The request is accepted because it does not read the scene file; the fault comes to light in
    // the next frame, where no caller is waiting for an exception, so it goes to the log and to
    // lastError().
    ASSERT_TRUE(scenes().LoadScene(1));
    w.Frame();
    EXPECT_TRUE(w->log().Contains(
        "scene load failed: builds/fixture.json: /scenes/1: scenes/Second.json:1:"))
        << w.LogText();
    EXPECT_FALSE(scenes().lastError().empty());
    // Further frames must run without a throw after the failed load.
    w.Frames(3);
}

// A build list entry naming what is no scene (a template, a data asset, a picture, another build
// list) is reported at the entry first, and a file that is not text shows no raw bytes.
TEST_F(BrokenFiles, AnEntryNamingWhatIsNoSceneIsReportedAtTheEntry) {
    const char picture[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe";
    // Written as binary and by length, because the bytes include NULs and line ends that text
    // output would cut short or could alter. The 1 taken off leaves out the terminator of the
    // literal.
    std::ofstream(dir / "scenes/Picture.json", std::ios::binary).write(picture, sizeof picture - 1);
    Write("scenes/Template.json", R"({"name": "Crate", "components": []})");
    Write("builds/bad.json",
          R"({"scenes": ["scenes/First.json", "scenes/Template.json", "scenes/Picture.json"]})");
    // This succeeds although two entries are no scenes: the list checks that the files exist, not
    // what they contain.
    scenes().SetBuild(BuildList::Load(w->Service<AssetDatabase>(), "bad"));
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        std::string message = "no error";
        try {
            // LoadNow hands the error to its caller, so it can be caught here; a load requested
            // through LoadScene would end in the log instead.
            scenes().LoadNow(index);
        } catch (const pa::LoadError& e) {
            message = e.what();
        }
        EXPECT_EQ(
            message.rfind("builds/bad.json: /scenes/" + std::to_string(index) + ": scenes/", 0), 0u)
            << message;
        // Only printable ASCII passes, so a line break fails as well. Bytes from 0x80 up are
        // caught whether char is signed or not: as negative values they fail the first comparison,
        // as positive ones the second.
        for (const char c : message)
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "a raw byte in: " << message;
    }
}

} // namespace
} // namespace pa
