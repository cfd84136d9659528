// Field descriptions: reading, range and type errors, setter bindings and the fields-changed hook,
// cloning with remapped references.
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/core/WorldDump.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pa {
namespace {

enum class Kind { Plain, Obstacle };
// Pairs each value with its name in files and dumps. A value outside this table, such as 99, is
// refused, and the error lists the names in this order.
[[maybe_unused]] std::vector<std::pair<const char*, Kind>> DescribeEnum(Kind) {
    return {{"Plain", Kind::Plain}, {"Obstacle", Kind::Obstacle}};
}

// A described struct used as a list entry, so that errors must give a path through the list, such
// as /rows/0/bricks/1.
struct Row {
    std::vector<int> bricks;
    float height = 0.0f;
    static void Describe(TypeBuilder<Row>& t) {
        t.Field("bricks", &Row::bricks).Field("height", &Row::height);
    }
};

class Holder : public Component {
public:
    float speed = 1.0f;
    int count = 0;
    Kind kind = Kind::Plain;
    Vec3 offset{0.0f};
    Color tint{1.0f};
    std::vector<Row> rows;
    std::array<int, 2> pair{};
    Ref<SceneObject> target;
    Ref<Holder> peer;
    int pings = 0;
    void Ping() { ++pings; }
    // File names need not match members: speed is stored as m_speed. A group covers the fields
    // chained after it, so rows falls under Level Design together with tint, and the range makes
    // reading 11 an error.
    static void Describe(TypeBuilder<Holder>& t) {
        t.Group("Build Props").Field("m_speed", &Holder::speed).Range(0, 10);
        t.Field("count", &Holder::count)
            .Field("kind", &Holder::kind)
            .Field("offset", &Holder::offset);
        t.Group("Level Design").Field("tint", &Holder::tint).Field("rows", &Holder::rows);
        t.Field("pair", &Holder::pair)
            .Field("target", &Holder::target)
            .Field("peer", &Holder::peer);
        // Registers the method under a name, which is how InvokeMethod finds it, also through
        // Derived.
        t.Method("Ping", &Holder::Ping);
    }
};

class Derived : public Holder {
public:
    bool extra = false;
    static void Describe(TypeBuilder<Derived>& t) {
        // Inherit brings in Holder's fields and methods, so Derived describes just its own
        // addition.
        t.Inherit<Holder>().Field("extra", &Derived::extra);
    }
};

/// A level bound through a clamping setter, a plain label, and state derived from both.
class Gauge : public Component {
public:
    std::string label;
    std::string shown; // derived by the hook
    int sets = 0;
    int hooks = 0;
    float level() const { return m_level; }
    // Counts its calls, so the tests can tell a write through the setter from a direct write to
    // the member.
    void SetLevel(float level) {
        m_level = std::clamp(level, 0.0f, 1.0f);
        ++sets;
    }
    // Needs level and label both in place: run between the two copies, it would build a text from
    // one new and one old value. With "fuel" and 0.25 it gives "fuel 25".
    void OnFieldsChanged() override {
        ++hooks;
        shown = label + " " + std::to_string(static_cast<int>(m_level * 100.0f));
    }
    static void Describe(TypeBuilder<Gauge>& t) {
        // level goes through a getter and setter pair and reports hasSetter; label is a plain
        // member pointer and does not.
        t.Field("level", &Gauge::level, &Gauge::SetLevel).Field("label", &Gauge::label);
    }

private:
    float m_level = 0.5f;
};

// Two objects with a Holder on each, and a read context that knows them as "a" and "b". The
// members are initialised in the order written: the world must come before the objects, and a
// before h. Creating a and b first also fixes their places 0 and 1 in the dump, which the tests
// index by number.
struct Fixture : ::testing::Test {
    test::TestWorld w;
    SceneObject& a = w->CreateObject("a");
    SceneObject& b = w->CreateObject("b");
    Holder& h = a.AddComponent<Holder>();
    ReadContext ctx;
    Fixture() {
        TypeRegistry::Global().AddComponent<Holder>("Test.Holder");
        b.AddComponent<Holder>();
        ctx.file = "scene.json";
        // Stands in for the file loader's lookup. An id other than these two gives null, which the
        // reader reports as a missing object.
        ctx.findObject = [this](const std::string& id) -> SceneObject* {
            return id == "a" ? &a : id == "b" ? &b : nullptr;
        };
    }
    // Reads into a's Holder directly through its type, without the loader, so a test that needs
    // the fields-changed hook cannot rely on this.
    void Read(const char* text) {
        h.type()->ReadFields(static_cast<Component*>(&h), nlohmann::json::parse(text), ctx);
    }
};

TEST_F(Fixture, ReadsEveryKindOfField) {
    Read(
        R"({"m_speed": 2.5, "count": 3, "kind": "Obstacle", "offset": [1, 2, 3], "tint": "#ff000080",
             "rows": [{"bricks": [1, 2], "height": 0.35}], "pair": [4, 5], "target": "b", "peer": {"ref": "b"}})");
    EXPECT_FLOAT_EQ(h.speed, 2.5f);
    EXPECT_EQ(h.count, 3);
    EXPECT_EQ(h.kind, Kind::Obstacle);
    EXPECT_EQ(h.offset, Vec3(1, 2, 3));
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(h.tint.a, 128.0f / 255.0f, 1e-6f);
    ASSERT_EQ(h.rows.size(), 1u);
    EXPECT_EQ(h.rows[0].bricks, (std::vector<int>{1, 2}));
    EXPECT_EQ(h.pair[1], 5);
    // A plain string names the object; peer uses the {"ref": ...} form and ends at the Holder on
    // that object, since its type is a component.
    EXPECT_EQ(h.target.get(), &b);
    EXPECT_EQ(h.peer.get(), b.GetComponent<Holder>());
    EXPECT_EQ(h.type()->FindField("m_speed")->group, "Build Props");
    EXPECT_EQ(h.type()->FindField("rows")->group, "Level Design");
}

TEST_F(Fixture, BadValuesNameTheFileThePathAndTheProblem) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each entry holds one bad value. Paths count list entries from 0, so the "x" in second place
    // is /bricks/1. A fraction is refused for a whole number, not cut off, and 1e39 fails because
    // a float ends near 3.4e38.
    const Case cases[] = {
        {R"({"m_speed": 11})", "scene.json: /m_speed: value 11 is outside the range 0 to 10"},
        {R"({"count": "three"})", "scene.json: /count: expected a whole number, got string"},
        {R"({"count": 1.5})", "scene.json: /count: expected a whole number, got 1.5"},
        {R"({"speeed": 1})", "scene.json: /: unknown field \"speeed\" of Test.Holder"},
        {R"({"kind": "Gold"})",
         "scene.json: /kind: unknown value \"Gold\" (allowed: Plain, Obstacle)"},
        {R"({"kind": 99})", "scene.json: /kind: unknown value 99 (allowed: Plain, Obstacle)"},
        {R"({"kind": -1})", "scene.json: /kind: unknown value -1 (allowed: Plain, Obstacle)"},
        {R"({"offset": [1e39, 0, 0]})",
         "scene.json: /offset/0: the number 1e+39 is beyond the range of a float"},
        {R"({"rows": [{"height": -1e39}]})", "scene.json: /rows/0/height: the number -1e+39 is"},
        {R"({"tint": [0, 0, 0, 1e300]})", "scene.json: /tint/3: the number 1e+300 is beyond"},
        {R"({"offset": [1, 2]})", "scene.json: /offset: expected 3 numbers, got 2"},
        {R"({"rows": [{"bricks": [1, "x"]}]})",
         "scene.json: /rows/0/bricks/1: expected a whole number"},
        {R"({"target": "nobody"})", "scene.json: /target: no object \"nobody\" in this file"},
        {R"({"tint": "#zz0000"})", "scene.json: /tint: expected a colour like"},
        {R"({"pair": [1]})", "scene.json: /pair: expected a list of 2 entries"},
    };
    for (const Case& c : cases) {
        try {
            Read(c.json);
            // Reached when the read accepted the bad value. An exception other than LoadError is
            // not caught below and fails the test by itself.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const LoadError& e) {
            // Looks for the message inside the text, so several cases give just its beginning.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(Fixture, SetterBoundFieldsReadCopyAndDumpThroughTheClass) {
    // The third object after the fixture's a and b, hence objects[2] in the dump below.
    Gauge& g = w->CreateObject("gauge").AddComponent<Gauge>();
    const FieldInfo* level = g.type()->FindField("level");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->hasSetter);
    EXPECT_EQ(level->kind, FieldKind::Float);
    EXPECT_FALSE(g.type()->FindField("label")->hasSetter);

    g.type()->ReadFields(static_cast<Component*>(&g),
                         nlohmann::json::parse(R"({"level": 3, "label": "fuel"})"), ctx);
    EXPECT_FLOAT_EQ(g.level(), 1.0f) << "the setter's clamp applies to file values";
    EXPECT_EQ(g.sets, 1);
    EXPECT_EQ(g.hooks, 0) << "ReadFields leaves the hook to the loader, once per file";
    const nlohmann::json dump = DumpWorld(w.world());
    EXPECT_EQ(dump["scenes"][1]["objects"][2]["components"][0]["fields"]["level"], 1.0);

    // Moves the level off the clamped 1.0 and away from the default 0.5, so the clone's 0.25 can
    // come from nothing but the copy. The counter is then cleared, so that a later write to the
    // original would show.
    g.SetLevel(0.25f);
    g.sets = 0;
    SceneObject& copy = w->Instantiate(g.object());
    Gauge* c = copy.GetComponent<Gauge>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->level(), 0.25f);
    EXPECT_EQ(c->sets, 1) << "a clone is written through the setter once";
    EXPECT_EQ(c->hooks, 1) << "and its hook runs once, after every field is copied";
    EXPECT_EQ(c->shown, "fuel 25");
    EXPECT_EQ(g.sets, 0) << "the original is only read";
    EXPECT_EQ(g.hooks, 0);
}

TEST_F(Fixture, ComponentWithoutReferencedClassIsAnError) {
    SceneObject& bare = w->CreateObject("bare");
    // The lookup now succeeds for any id but returns an object with no Holder, so the failure
    // comes from the missing component and not from an unknown name.
    ctx.findObject = [&](const std::string&) { return &bare; };
    EXPECT_THROW(Read(R"({"peer": "bare"})"), LoadError);
}

// The references run in three directions: from a down to its child, from the child up to a, and
// from the child to an object outside. The first two must point into the clone afterwards, while
// the third must keep its target.
TEST_F(Fixture, CloneCopiesFieldsAndRemapsReferencesInsideTheTree) {
    SceneObject& outside = w->CreateObject("outside");
    SceneObject& child = w->CreateObject("child", &a);
    Holder& childHolder = child.AddComponent<Holder>();
    h.speed = 7;
    // One Row, with three bricks and a height of 0.5.
    h.rows = {{{1, 2, 3}, 0.5f}};
    h.target = child.ref();
    h.peer = Ref<Holder>(childHolder);
    childHolder.target = outside.ref();
    childHolder.peer = Ref<Holder>(h);
    // Deactivated on the child alone, to check that the clone carries over the flag of an object
    // below the root.
    child.SetActive(false);

    SceneObject& clone = w->Instantiate(a, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    Holder* ch = clone.GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    ASSERT_EQ(clone.childCount(), 1);
    SceneObject* cloneChild = clone.child(0);
    EXPECT_FLOAT_EQ(ch->speed, 7);
    EXPECT_EQ(ch->rows[0].bricks.size(), 3u);
    EXPECT_EQ(ch->target.get(), cloneChild);
    EXPECT_EQ(ch->peer.get(), cloneChild->GetComponent<Holder>());
    EXPECT_EQ(cloneChild->GetComponent<Holder>()->target.get(), &outside)
        << "outside references stay";
    EXPECT_EQ(cloneChild->GetComponent<Holder>()->peer.get(), ch);
    EXPECT_FALSE(cloneChild->activeSelf());
    EXPECT_EQ(clone.transform().position(), Vec3(5, 0, 0));
}

TEST_F(Fixture, CloneUnderItsOwnTreeCopiesTheTreeAsItWasBefore) {
    SceneObject& child = w->CreateObject("child", &a);
    child.AddComponent<Holder>();
    h.target = child.ref();
    a.transform().SetLocalPosition({1, 0, 0});

    // Under the original itself, then under one of its own children.
    SceneObject& underSelf = w->Instantiate(a, &a);
    ASSERT_EQ(a.childCount(), 2);
    EXPECT_EQ(a.child(1), &underSelf);
    ASSERT_EQ(underSelf.childCount(), 1) << "the clone must not contain a copy of itself";
    EXPECT_EQ(underSelf.child(0)->childCount(), 0);
    EXPECT_EQ(underSelf.GetComponent<Holder>()->target.get(), underSelf.child(0));
    // The local position is kept as it was, relative to the new parent.
    EXPECT_EQ(underSelf.transform().localPosition(), Vec3(1, 0, 0));

    // By now a holds child and underSelf, so this copy has two children. The copy of child is
    // empty, because the new clone under child is not part of what is copied; the copy of
    // underSelf keeps its one child.
    SceneObject& underChild = w->Instantiate(a, &child);
    EXPECT_EQ(underChild.parent(), &child);
    EXPECT_EQ(underChild.childCount(), 2) << "child and the first clone, as they were";
    EXPECT_EQ(underChild.child(0)->childCount(), 0);
    EXPECT_EQ(underChild.child(1)->childCount(), 1);
    EXPECT_EQ(underChild.GetComponent<Holder>()->target.get(), underChild.child(0));
    EXPECT_TRUE(underChild.activeInHierarchy());
    // Runs a frame over the nested clones, so that trouble in updating them would show here.
    w.Frame();
}

TEST_F(Fixture, InheritedFieldsMethodsAndTheDump) {
    auto& d = w->CreateObject("d").AddComponent<Derived>();
    const TypeInfo& t = TypeRegistry::Global().Of<Derived>();
    ASSERT_NE(t.FindField("m_speed"), nullptr);
    ASSERT_NE(t.FindField("extra"), nullptr);
    EXPECT_TRUE(InvokeMethod(d, "Ping"));
    // An unknown method name is answered with false, not with an exception.
    EXPECT_FALSE(InvokeMethod(d, "Pong"));
    EXPECT_EQ(d.pings, 1);

    h.target = b.ref();
    const nlohmann::json dump = DumpWorld(w.world());
    const auto& objects = dump["scenes"][1]["objects"];
    EXPECT_EQ(objects[0]["name"], "a");
    EXPECT_EQ(objects[0]["components"][0]["type"], "Test.Holder");
    // A reference is dumped as text ending in the target's name, and an enum by its name from
    // DescribeEnum, not as a number.
    EXPECT_EQ(objects[0]["components"][0]["fields"]["target"], "Untitled:b");
    EXPECT_EQ(objects[0]["components"][0]["fields"]["kind"], "Plain");
}

} // namespace
} // namespace pa
