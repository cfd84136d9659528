// The inspector's field access: listing a component's fields and writing new values through the
// type registry with its range and read-only rules.
#include "app/editor/FieldEditor.h"

#include "app/Registration.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/core/WorldDump.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/MeshRenderer.h"
#include "games/shell/Rotate.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

/// A component with one field of each kind the inspector treats differently.
class InspectedThing : public pa::Component {
public:
    float angle = 45.0f;
    int serial = 7;
    bool lit = true;
    pa::Vec3 offset{1.0f, 2.0f, 3.0f};
    std::vector<int> counts{1, 2};
    std::string label = "first";
    pa::Ref<pa::SceneObject> target;
    // Not described below, so the inspector lists seven fields and this counter is not among them.
    int changes = 0;

    // Counts the edits that FieldEditor lets through; a test compares it with the number of Apply
    // calls.
    void OnFieldsChanged() override { ++changes; }

    // The order of these calls, not of the members, is the order of the list: offset comes before
    // lit here. A Group holds for the fields after it until the next Group, so angle, serial and
    // offset fall under Motion and the other four under Look.
    static void Describe(pa::TypeBuilder<InspectedThing>& t) {
        t.Group("Motion");
        t.Field("angle", &InspectedThing::angle).Range(0.0f, 360.0f);
        t.Field("serial", &InspectedThing::serial).ReadOnly();
        t.Field("offset", &InspectedThing::offset);
        t.Group("Look");
        t.Field("lit", &InspectedThing::lit);
        t.Field("counts", &InspectedThing::counts);
        t.Field("label", &InspectedThing::label);
        t.Field("target", &InspectedThing::target);
    }
};

// Registers the type before adding the component, so that the registry can describe it. Tests
// build many fixtures in one process, so registering the same type under the same name again has
// to be harmless. The world owns the component; thing is a plain pointer that is valid only as
// long as the fixture lives.
struct Fixture {
    Fixture() {
        pa::TypeRegistry::Global().AddComponent<InspectedThing>("EditorTestInspectedThing");
        thing = &world->CreateObject("Thing").AddComponent<InspectedThing>();
    }
    pa::test::TestWorld world;
    InspectedThing* thing = nullptr;
};

} // namespace

namespace pa::app {
namespace {

TEST(FieldEditor, ListsFieldsInOrderWithGroupsRangesAndReadOnlyFlags) {
    Fixture f;
    const auto fields = FieldEditor::Fields(*f.thing);
    struct Expect {
        const char* name;
        const char* group;
        FieldKind kind;
        bool hasRange;
        bool readOnly;
        nlohmann::json value;
    };
    // An unset reference is listed as null. JSON numbers compare by value, so it does not matter
    // whether a number is held as an integer or a float.
    const std::vector<Expect> expected = {
        {"angle", "Motion", FieldKind::Float, true, false, 45.0},
        {"serial", "Motion", FieldKind::Int, false, true, 7},
        {"offset", "Motion", FieldKind::Vector, false, false, {1.0, 2.0, 3.0}},
        {"lit", "Look", FieldKind::Bool, false, false, true},
        {"counts", "Look", FieldKind::List, false, false, {1, 2}},
        {"label", "Look", FieldKind::String, false, false, "first"},
        {"target", "Look", FieldKind::Reference, false, false, nullptr},
    };
    // This stops the test on a mismatch, because the loop indexes fields by the expected count and
    // would read past the end of a shorter list.
    ASSERT_EQ(fields.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(fields[i].name, expected[i].name);
        EXPECT_EQ(fields[i].group, expected[i].group);
        EXPECT_EQ(fields[i].kind, expected[i].kind);
        EXPECT_EQ(fields[i].hasRange, expected[i].hasRange);
        EXPECT_EQ(fields[i].readOnly, expected[i].readOnly);
        EXPECT_EQ(fields[i].value, expected[i].value);
    }
    EXPECT_FLOAT_EQ(fields[0].min, 0.0f);
    EXPECT_FLOAT_EQ(fields[0].max, 360.0f);
}

TEST(FieldEditor, AppliesValidValues) {
    Fixture f;
    SceneObject& other = f.world->CreateObject("Other");
    // The upper bound belongs to the range: 360 is accepted here, while 360.5 is refused in the
    // next test.
    EXPECT_EQ(FieldEditor::Apply(*f.thing, "angle", 360.0), "");
    EXPECT_EQ(FieldEditor::Apply(*f.thing, "offset", {4, 5, 6}), "");
    EXPECT_EQ(FieldEditor::Apply(*f.thing, "lit", false), "");
    EXPECT_EQ(FieldEditor::Apply(*f.thing, "counts", {9, 8, 7}), "");
    EXPECT_EQ(FieldEditor::Apply(*f.thing, "label", "second"), "");
    // A reference is written as the object's path text, and Apply looks the object up from it.
    EXPECT_EQ(FieldEditor::Apply(*f.thing, "target", ObjectPath(other)), "");
    EXPECT_FLOAT_EQ(f.thing->angle, 360.0f);
    EXPECT_EQ(f.thing->offset, Vec3(4.0f, 5.0f, 6.0f));
    EXPECT_FALSE(f.thing->lit);
    EXPECT_EQ(f.thing->counts, (std::vector<int>{9, 8, 7}));
    EXPECT_EQ(f.thing->label, "second");
    EXPECT_EQ(f.thing->target.get(), &other);
    EXPECT_EQ(f.thing->changes, 6) << "the fields-changed hook follows every accepted edit";
    // What the editor lists reads back through Apply unchanged.
    for (const FieldView& v : FieldEditor::Fields(*f.thing)) {
        // A read-only field refuses even the value it already has, so serial cannot take part in
        // the round trip.
        if (v.readOnly) continue;
        EXPECT_EQ(FieldEditor::Apply(*f.thing, v.name, v.value), "") << v.name;
    }
    EXPECT_EQ(f.thing->target.get(), &other);
}

TEST(FieldEditor, RefusesBadValuesAndLeavesTheFieldUnchanged) {
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* messagePart;
    };
    // Each entry breaks one rule and names a part of the message it must cause. The angle goes
    // past both ends of its range and then gets the wrong type. A wrong type is reported with the
    // path of the value, counted from zero: in 5, "six", 7 the bad element is /counts/1. The valid
    // 5 before it would show up in the field if the list were written element by element.
    const std::vector<Case> cases = {
        {"serial", 8, "read-only"},
        {"angle", 360.5, "outside the range 0 to 360"},
        {"angle", -1, "outside the range"},
        {"angle", "fast", "/angle"},
        {"offset", {1, 2}, "expected 3 numbers"},
        {"lit", 1, "expected true or false"},
        {"counts", {5, "six", 7}, "/counts/1"},
        {"label", 3, "expected a string"},
        {"target", "Nowhere:Nobody", "no object"},
        {"missing", 1, "no field \"missing\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        // A new component for each case, so a value that slipped through in one cannot hide or
        // cause a failure in the next.
        Fixture f;
        const auto before = FieldEditor::Fields(*f.thing);
        std::string error;
        // A refusal comes back as text and not as an exception. An accepted edit returns an empty
        // string, which cannot contain the expected part, so it fails the search below.
        EXPECT_NO_THROW(error = FieldEditor::Apply(*f.thing, c.field, c.value));
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
        const auto after = FieldEditor::Fields(*f.thing);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i].value, before[i].value) << before[i].name;
    }
}

TEST(FieldEditor, EditsGoThroughSettersSoPhysicsAndClampsFollow) {
    RegisterAllTypes();
    test::TestWorld world;
    SceneObject& box = world->CreateObject("Box");
    auto& collider = box.AddComponent<BoxCollider>();
    auto& body = box.AddComponent<Rigidbody>();
    // A kinematic body is not pulled down by gravity, so the box stays at the origin where the
    // rays expect it.
    body.SetKinematic(true);
    world.Frame();
    RaycastHit hit;
    // The ray runs along x = 1.5 and misses the box at its first size. A box 4 wide centred on the
    // origin reaches x = 2, so after the edit the same ray hits.
    const Vec3 beside{1.5f, 0.0f, -5.0f};
    const Vec3 forward{0.0f, 0.0f, 1.0f};
    ASSERT_FALSE(world->Service<Physics>().Raycast(beside, forward, hit));

    EXPECT_EQ(FieldEditor::Apply(collider, "size", {4, 4, 4}), "");
    // No frame runs between the edit and this ray, so the setter has to reach the physics shape at
    // once.
    EXPECT_TRUE(world->Service<Physics>().Raycast(beside, forward, hit))
        << "the physics shape grew with the edited size";
    EXPECT_EQ(hit.collider, &collider);

    // Here the edit succeeds although the value is not kept: mass is corrected by its setter,
    // whereas a field with a described range refuses a value outside it.
    EXPECT_EQ(FieldEditor::Apply(body, "mass", -5), "");
    EXPECT_GT(body.mass(), 0.0f) << "SetMass clamps what the inspector writes";
    EXPECT_EQ(FieldEditor::Fields(body)[0].value, body.mass()) << "the view reads the getter";
}

TEST(FieldEditor, AJointEditedInTheInspectorBindsWithItsNewFields) {
    RegisterAllTypes();
    test::TestWorld world;
    // A weight held to the world at its own centre; then the pivot is moved one unit aside.
    SceneObject& weight = world->CreateObject("Weight");
    weight.AddComponent<BoxCollider>();
    weight.AddComponent<Rigidbody>();
    auto& joint = weight.AddComponent<BallJoint>();
    world.RunFor(0.5f);
    ASSERT_TRUE(joint.connected());
    EXPECT_NEAR(weight.transform().position().y, 0.0f, 0.05f) << "held where it was";

    // The joint is already connected, so the edit has to rebind it. With the weight at about the
    // origin, the new pivot lies near (1, 0, 0).
    EXPECT_EQ(FieldEditor::Apply(joint, "anchor", {1, 0, 0}), "");
    world.RunFor(1.0f);
    EXPECT_TRUE(joint.connected());
    const Vec3 centre = weight.transform().position();
    // Both checks are needed. A weight that never moved from the origin would also be one unit
    // from the pivot; the drop shows that it really swings, and the distance shows that it does so
    // on the joint.
    EXPECT_LT(centre.y, -0.3f) << "it swings down about the new pivot";
    EXPECT_NEAR(glm::length(centre - Vec3(1, 0, 0)), 1.0f, 0.05f) << "one unit from the pivot";
}

TEST(FieldEditor, EnumFieldsListTheirNamesAndRefuseOthers) {
    RegisterAllTypes();
    test::TestWorld world;
    auto& mesh = world->CreateObject("Mesh").AddComponent<MeshRenderer>();
    const auto fields = FieldEditor::Fields(mesh);
    ASSERT_EQ(fields[0].name, "mesh");
    EXPECT_EQ(fields[0].kind, FieldKind::Enum);
    ASSERT_FALSE(fields[0].enumNames.empty());
    // Enum values travel as names, not numbers, and a new component starts with the first name of
    // the list.
    EXPECT_EQ(fields[0].value, fields[0].enumNames[0]);
    const std::string last = fields[0].enumNames.back();
    EXPECT_EQ(FieldEditor::Apply(mesh, "mesh", last), "");
    EXPECT_EQ(FieldEditor::Fields(mesh)[0].value, last);
    // The message quotes the refused value and then lists the allowed names from the first one on.
    // The field keeps the name set just before.
    const std::string error = FieldEditor::Apply(mesh, "mesh", 99);
    EXPECT_NE(error.find("unknown value 99 (allowed: " + fields[0].enumNames[0]), std::string::npos)
        << error;
    EXPECT_EQ(FieldEditor::Fields(mesh)[0].value, last);
}

TEST(FieldEditor, ShippedRotateKeepsItsComputedRateReadOnly) {
    RegisterAllTypes();
    test::TestWorld world;
    auto& rotate = world->CreateObject("Spinner").AddComponent<Rotate>();
    ASSERT_NE(rotate.type(), nullptr);
    EXPECT_EQ(rotate.type()->name, "Rotate");

    const auto fields = FieldEditor::Fields(rotate);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].name, "rotateSpeed");
    EXPECT_FALSE(fields[0].readOnly);
    EXPECT_TRUE(fields[0].hasRange);
    EXPECT_EQ(fields[1].name, "_rotate");
    EXPECT_TRUE(fields[1].readOnly);

    // Only the refusal matters here, not its wording: the first is a read-only field, the second a
    // speed above its range.
    EXPECT_NE(FieldEditor::Apply(rotate, "_rotate", {0, 0, 10}), "");
    EXPECT_NE(FieldEditor::Apply(rotate, "rotateSpeed", 400), "");
    EXPECT_EQ(FieldEditor::Apply(rotate, "rotateSpeed", 90), "");
    // The component works out _rotate from rotateSpeed while the frame runs, so the new speed
    // shows there only afterwards. Checking the length, 90, leaves the axis open.
    world.Frame();
    EXPECT_FLOAT_EQ(rotate.rotateSpeed, 90.0f);
    EXPECT_FLOAT_EQ(glm::length(rotate._rotate), 90.0f);
}

} // namespace
} // namespace pa::app
