// Transforms, parenting and component lookup.
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace pa {
namespace {

// Carries nothing but an id, so a lookup can be checked by which ids it returns and in what order.
class Tag : public Component {
public:
    int id = 0;
};
// Inherits Tag, so a search for Tag finds it too, while a search for OtherTag passes over plain
// Tags. The component lookup test relies on both directions.
class OtherTag : public Tag {};

// Checks each axis on its own with an absolute tolerance. A NaN fails as well, because no
// comparison with it holds. The checks are non-fatal and report a line in this helper, so loops
// need SCOPED_TRACE to show which case failed.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerRoundTripsAndAxesFollowTheConventions) {
    struct Case {
        Vec3 euler;
        Vec3 forward;
    };
    // With zero angles forward is +z. A yaw of 90 takes it to +x, and a positive pitch tips it
    // down, so 90 about x gives -y. A pitch of -30 therefore raises it: y = sin 30 = 0.5 and z =
    // cos 30 = 0.866.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},
        {{0, 180, 0}, {0, 0, -1}},
        {{-30, 0, 0}, {0, 0.5f, 0.8660254f}},
    };
    for (const Case& c : cases) {
        const Quat q = EulerToQuat(c.euler);
        ExpectNear(q * kForward, c.forward);
    }
    // The round trip compares rotations, not angles, because different Euler triples can describe
    // the same rotation and the way back may pick another one.
    const Vec3 samples[] = {{10, 20, 30}, {350, 45, 5}, {80, 200, 300}, {0, 0, 270}};
    for (const Vec3& e : samples) {
        const Quat back = EulerToQuat(QuatToEuler(EulerToQuat(e)));
        // A quaternion and its negative are the same rotation, so the dot product of two equal
        // rotations is 1 or -1; abs accepts either sign.
        EXPECT_NEAR(std::abs(glm::dot(back, EulerToQuat(e))), 1.0f, 1e-5f)
            << e.x << "," << e.y << "," << e.z;
    }
    // Negative angles come back wrapped into the positive turn: -15 + 360 = 345.
    ExpectNear(QuatToEuler(EulerToQuat({-15, 0, 0})), {345, 0, 0});
    ExpectNear(EulerToQuat({0, 0, 90}) * kRight, {0, 1, 0});
    // The axis has length 5, yet the turn must be exactly 90 degrees about y, so the length of the
    // axis may not leak into the quaternion.
    ExpectNear(AngleAxis(90, {0, 5, 0}) * kForward, {1, 0, 0});
}

TEST(Transform, RotateAroundWithoutAnAxisLeavesThePlacementAsItWas) {
    test::TestWorld w;
    Transform& t = w->CreateObject("t").transform();
    t.SetPosition({1, 2, 3});
    t.SetEulerAngles({0, 30, 0});
    const Quat before = t.rotation();
    // A zero axis has no direction, and normalizing it would divide by zero and spread NaN into
    // position and rotation. The pivot lies away from the object, so a turn that did happen would
    // show in the position too.
    t.RotateAround({0, 0, 0}, Vec3(0.0f), 45.0f);
    ExpectNear(t.position(), {1, 2, 3});
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), before)), 1.0f, 1e-6f) << "no NaN, no turn";
}

TEST(Transform, WorldAndLocalPlacementThroughParents) {
    test::TestWorld w;
    auto& parent = w->CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale(Vec3(2.0f));
    auto& child = w->CreateObject("child", &parent);
    child.transform().SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by the yaw of 90 to (2, 0, 0), then
    // moved by (10, 0, 0) to (12, 0, 0).
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});

    // Keeping the world placement when reparenting.
    child.transform().SetParent(nullptr, true);
    ExpectNear(child.transform().position(), {12, 0, 0});
    // Without a parent the local scale has to carry the whole world scale, so the parent's factor
    // of 2 moves into the child.
    ExpectNear(child.transform().localScale(), Vec3(2.0f));
    child.transform().SetParent(&parent, true);
    // Going back undoes the parent step by step: (12, 0, 0) less (10, 0, 0) is (2, 0, 0), turned
    // back it is (0, 0, 2), and divided by 2 it is (0, 0, 1).
    ExpectNear(child.transform().localPosition(), {0, 0, 1});
    // Not keeping it: the local values stay, so the world ones change.
    child.transform().SetParent(nullptr, false);
    ExpectNear(child.transform().position(), {0, 0, 1});

    // Rotate turns about the object's own axes.
    auto& o = w->CreateObject("o");
    o.transform().SetEulerAngles({0, 90, 0});
    // The order of the two turns shows here. Pitching about the object's own x axis takes forward
    // from +x to -y; pitching about the world's x axis would have left forward at +x.
    o.transform().Rotate({90, 0, 0});
    ExpectNear(o.transform().forward(), {0, -1, 0});
    ExpectNear(o.transform().right(), {0, 0, -1});
}

TEST(Transform, SetParentKeepingTheWorldPlacementKeepsTheRotation) {
    test::TestWorld w;
    auto& turned = w->CreateObject("turned");
    turned.transform().SetPosition({4, 0, 0});
    turned.transform().SetEulerAngles({0, 90, 0});
    auto& tilted = w->CreateObject("tilted");
    tilted.transform().SetEulerAngles({90, 0, 0});
    // The child's world position is (4, 0, 0) plus its local (0, 0, 1) turned to (1, 0, 0), which
    // gives the (5, 0, 0) expected after each reparenting.
    auto& child = w->CreateObject("child", &turned);
    child.transform().SetLocalPosition({0, 0, 1});
    ASSERT_NO_FATAL_FAILURE(ExpectNear(child.transform().forward(), {1, 0, 0}));

    struct Case {
        const char* name;
        SceneObject* parent;
        Vec3 localForward; // the child's forward in its new parent's space
    };
    // The cases run in order on one child, so each starts under the parent the previous one left.
    // The tilt is about x and leaves the x axis alone, so forward stays (1, 0, 0) in that space.
    // Under the turned parent, whose yaw takes +z to +x, it is (0, 0, 1) again.
    const Case cases[] = {
        {"to the root", nullptr, {1, 0, 0}},
        {"to a parent tilted about x", &tilted, {1, 0, 0}},
        {"back under the turned parent", &turned, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        child.transform().SetParent(c.parent, true);
        // Forward and up together fix the whole rotation; forward alone would miss a roll about
        // it.
        ExpectNear(child.transform().forward(), {1, 0, 0});
        ExpectNear(child.transform().up(), {0, 1, 0});
        ExpectNear(child.transform().position(), {5, 0, 0});
        ExpectNear(child.transform().localRotation() * kForward, c.localForward);
    }
}

// The world matrix composed afresh from the local values up the chain.
Mat4 ComposedWorld(const SceneObject& o) {
    const Transform& t = o.transform();
    // Read from the right: scale first, then rotation, then translation. In another order the
    // position would be scaled or turned by the object's own values.
    const Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) *
                       glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1.0f), t.localScale());
    // The parent's matrix goes on the left, so a point passes through the object's own space
    // first. The recursion ends at the root and relies on the parent chain having no cycle.
    return o.parent() ? ComposedWorld(*o.parent()) * local : local;
}

// Checks the Transform's answers against a matrix that uses local values only. Column 3 holds the
// position; columns 0 to 2 hold the right, up and forward axes stretched by the scale. A zero
// column cannot be normalized or inverted and a length has no sign, so this suits objects with
// positive scales.
void ExpectWorldValues(const SceneObject& o) {
    const Mat4 m = ComposedWorld(o);
    const Transform& t = o.transform();
    ExpectNear(t.position(), Vec3(m[3]));
    ExpectNear(t.forward(), glm::normalize(Vec3(m[2])));
    ExpectNear(t.up(), glm::normalize(Vec3(m[1])));
    ExpectNear(t.lossyScale(),
               {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    ExpectNear(t.TransformPoint({1, 2, 3}), Vec3(m * Vec4(1, 2, 3, 1)));
    ExpectNear(t.InverseTransformPoint({1, 2, 3}), Vec3(glm::inverse(m) * Vec4(1, 2, 3, 1)));
}

TEST(Transform, WorldValuesFollowEveryChangeUpTheChainOnceRead) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& top, SceneObject& mid, SceneObject& leaf)> change;
    };
    // Before the change the leaf's (1, 0, 0) is (1, 1, 2) in the top's space. Scaled by 2 it is
    // (2, 2, 4), the yaw makes it (4, 2, -2), and the top's position brings it to (5, 2, -2).
    // Moving the top to (0, 7, 0) must therefore give (4, 9, -2).
    const Case cases[] = {
        {"the top moves",
         [](auto& top, auto&, auto&) {
             top.transform().SetPosition({0, 7, 0});
         }},
        {"the top turns",
         [](auto& top, auto&, auto&) {
             top.transform().SetEulerAngles({0, 0, 90});
         }},
        {"the middle grows",
         [](auto&, auto& mid, auto&) {
             mid.transform().SetLocalScale({1, 3, 1});
         }},
        {"the leaf turns",
         [](auto&, auto&, auto& leaf) {
             leaf.transform().Rotate({30, 0, 0});
         }},
        {"the middle leaves the top",
         [](auto&, auto& mid, auto&) { mid.transform().SetParent(nullptr, false); }},
        {"the leaf moves to the top",
         [](auto& top, auto&, auto& leaf) { leaf.transform().SetParent(&top, false); }},
        {"an unrelated object moves, then the top",
         [](auto& top, auto&, auto& leaf) {
             // The read between the two moves lets the leaf bring what it holds up to date after
             // an unrelated change. The top's move that follows must still reach it.
             leaf.world().CreateObject("other").transform().SetPosition({9, 9, 9});
             (void)leaf.transform().position();
             top.transform().SetLocalPosition({-3, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps one change from carrying over into the next.
        test::TestWorld w;
        auto& top = w->CreateObject("top");
        top.transform().SetPosition({1, 0, 0});
        top.transform().SetEulerAngles({0, 90, 0});
        top.transform().SetLocalScale(Vec3(2.0f));
        auto& mid = w->CreateObject("mid", &top);
        mid.transform().SetLocalPosition({0, 1, 2});
        mid.transform().SetLocalEulerAngles({45, 0, 0});
        auto& leaf = w->CreateObject("leaf", &mid);
        leaf.transform().SetLocalPosition({1, 0, 0});
        leaf.transform().SetLocalScale({1, 1, 0.5f});
        for (const SceneObject* o : {&top, &mid, &leaf})
            ExpectWorldValues(*o); // read once, so that the values are held
        c.change(top, mid, leaf);
        // All three are checked whichever one changed: those below must follow, and those above
        // must keep their values.
        for (const SceneObject* o : {&top, &mid, &leaf})
            ExpectWorldValues(*o);
    }
}

TEST(Transform, HooksRunByAReparentReadTheNewPlacement) {
    // Notes the world position at the moment OnEnable runs, which here is inside SetParent.
    class PositionOnEnable : public Component {
    public:
        Vec3 seen{-1.0f};
        void OnEnable() override { seen = transform().position(); }
    };
    test::TestWorld w;
    auto& asleep = w->CreateObject("asleep");
    asleep.transform().SetPosition({10, 0, 0});
    // The inactive parent keeps the child inactive too, so OnEnable does not run in AddComponent
    // but waits for the reparenting.
    asleep.SetActive(false);
    auto& awake = w->CreateObject("awake");
    awake.transform().SetPosition({0, 5, 0});
    auto& child = w->CreateObject("child", &asleep);
    child.transform().SetLocalPosition({1, 0, 0});
    auto& reader = child.AddComponent<PositionOnEnable>();
    // This read makes the child hold (11, 0, 0) from its old parent, the stale value the hook
    // would see if it ran too early.
    ExpectNear(child.transform().position(), {11, 0, 0});
    // The new parent is active, so this call also enables the component. The local (1, 0, 0) is
    // kept and added to (0, 5, 0), so the hook must already read (1, 5, 0).
    child.transform().SetParent(&awake, false);
    ExpectNear(reader.seen, {1, 5, 0});
}

TEST(Transform, PlacingUnderAParentScaledToNothingStaysFinite) {
    struct Case {
        Vec3 parentScale;
        Vec3 expectedWorld; // where the child lands when asked for (3, 5, 0)
    };
    // The wanted offset from the parent is (2, 5, 0). With y squashed no local y can reach 5, so
    // the child lands at (3, 0, 0). With scale (2, 0.5, 1) the local position is (1, 10, 0), which
    // leads back to (3, 5, 0).
    const Case cases[] = {
        {Vec3(0.0f), {1, 0, 0}},   // every axis squashed: the child sits on the parent
        {{1, 0, 1}, {3, 0, 0}},    // only y squashed: x and z are reached
        {{2, 0.5f, 1}, {3, 5, 0}}, // no axis squashed: exact as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parentScale.x << "," << c.parentScale.y);
        test::TestWorld w;
        auto& parent = w->CreateObject("parent");
        parent.transform().SetPosition({1, 0, 0});
        parent.transform().SetLocalScale(c.parentScale);
        auto& child = w->CreateObject("child", &parent);
        child.transform().SetPosition({3, 5, 0});
        ExpectNear(child.transform().position(), c.expectedWorld);
        auto& moved = w->CreateObject("moved");
        moved.transform().SetPosition({3, 5, 0});
        // The second way to the same result: the object is placed first and then parented, with
        // the world placement kept by default.
        moved.transform().SetParent(&parent);
        ExpectNear(moved.transform().position(), c.expectedWorld);
        const Vec3 local = parent.transform().InverseTransformPoint({3, 5, 0});
        // A plain division by a zero scale would give infinity or NaN. Only finiteness is asked
        // for, since a squashed axis has no true inverse.
        EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
    }
}

TEST(Hierarchy, ChildrenIndicesAndCycles) {
    test::TestWorld w;
    auto& root = w->CreateObject("root");
    auto& a = w->CreateObject("a", &root);
    auto& b = w->CreateObject("b", &root);
    auto& c = w->CreateObject("c", &root);
    EXPECT_EQ(root.childCount(), 3);
    EXPECT_EQ(root.child(1), &b);
    // An index past the last child yields null instead of failing.
    EXPECT_EQ(root.child(3), nullptr);
    // Moving c to the front shifts the others back by one, giving the order c, a, b.
    c.SetSiblingIndex(0);
    EXPECT_EQ(c.siblingIndex(), 0);
    EXPECT_EQ(a.siblingIndex(), 1);
    // a is a child of root, so accepting this would make every walk up the parents endless.
    root.transform().SetParent(&a); // a cycle: refused
    EXPECT_EQ(root.parent(), nullptr);
    b.transform().SetParent(&a);
    EXPECT_EQ(root.childCount(), 2);
    EXPECT_EQ(a.child(0), &b);
}

TEST(Hierarchy, FindingComponentsUpDownAndEverywhere) {
    test::TestWorld w;
    auto& root = w->CreateObject("root");
    auto& a = w->CreateObject("a", &root);
    auto& a1 = w->CreateObject("a1", &a);
    auto& b = w->CreateObject("b", &root);
    a1.AddComponent<Tag>().id = 1;
    b.AddComponent<Tag>().id = 2;
    a.AddComponent<OtherTag>().id = 3;
    // Root gets its Tag last yet must be listed first, which shows that the order comes from the
    // tree and not from when a component was added.
    root.AddComponent<Tag>().id = 0;

    std::vector<int> ids;
    for (Tag* t : root.GetComponentsInChildren<Tag>())
        ids.push_back(t->id);
    EXPECT_EQ(ids, (std::vector<int>{0, 3, 1, 2})) << "depth-first, in child order";
    // a1 has only a plain Tag, which does not count as an OtherTag, so the search climbs to a.
    EXPECT_EQ(a1.GetComponentInParent<OtherTag>()->id, 3);
    EXPECT_EQ(a.GetComponentInChildren<Tag>()->id, 3) << "self first";

    a.SetActive(false);
    // Switching a off hides a1 below it as well, leaving ids 0 and 2. Passing true brings back the
    // inactive ones, for 4 in all.
    EXPECT_EQ(root.GetComponentsInChildren<Tag>().size(), 2u);
    EXPECT_EQ(root.GetComponentsInChildren<Tag>(true).size(), 4u);
    EXPECT_EQ(w->FindAll<Tag>().size(), 2u);
    EXPECT_EQ(w->FindAll<OtherTag>(true).size(), 1u);
}

} // namespace
} // namespace pa

namespace pa {
namespace {

TEST(Transform, EveryChangeOfPlacementOrParentMovesTheWorldsEpoch) {
    test::TestWorld w;
    auto& a = w->CreateObject("a");
    auto& b = w->CreateObject("b");
    // The changes run in order on the same object, and each sets something it did not have before,
    // so none can pass as a call without effect. b is never placed and SetParent keeps the world
    // placement, so there the new parent alone has to count.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"SetLocalPosition",
         [&] {
             a.transform().SetLocalPosition({1, 0, 0});
         }},
        {"SetPosition",
         [&] {
             a.transform().SetPosition({2, 0, 0});
         }},
        {"SetLocalRotation",
         [&] {
             a.transform().SetLocalRotation(EulerToQuat({0, 10, 0}));
         }},
        {"SetRotation",
         [&] {
             a.transform().SetRotation(EulerToQuat({0, 20, 0}));
         }},
        {"SetLocalEulerAngles",
         [&] {
             a.transform().SetLocalEulerAngles({0, 30, 0});
         }},
        {"SetLocalScale", [&] { a.transform().SetLocalScale(Vec3(2.0f)); }},
        {"Rotate",
         [&] {
             a.transform().Rotate({0, 5, 0});
         }},
        {"SetParent", [&] { a.transform().SetParent(&b); }},
    };
    w->moveLog().Enable();
    std::vector<SceneObject*> moved;
    for (const auto& [name, change] : changes) {
        const auto before = w->transformEpoch();
        change();
        // Only growth is required, not a step of one, so a call may advance the epoch more than
        // once.
        EXPECT_GT(w->transformEpoch(), before) << name;
        // Take replaces what the vector held and empties the log, so the same vector can serve
        // each round and still hold just a.
        w->moveLog().Take(moved);
        EXPECT_EQ(moved, std::vector<SceneObject*>{&a}) << name;
    }
    const auto still = w->transformEpoch();
    (void)a.transform().position();
    w.Frame();
    EXPECT_EQ(w->transformEpoch(), still) << "reading and stepping an idle world changes nothing";
    EXPECT_TRUE(w->moveLog().empty());
}

TEST(Transform, TheMoveLogNamesEachMovedObjectOnceInTheOrderFirstMoved) {
    test::TestWorld w;
    auto& a = w->CreateObject("a");
    auto& b = w->CreateObject("b");
    auto& c = w->CreateObject("c");
    std::vector<SceneObject*> moved;
    a.transform().SetPosition({1, 0, 0});
    w->moveLog().Take(moved);
    EXPECT_TRUE(moved.empty()) << "nothing is recorded before a consumer asks";

    w->moveLog().Enable();
    // b moves twice but keeps the place of its first move, ahead of a. c is destroyed before the
    // log is taken; the log hands out raw pointers, so c must drop out or the caller would get a
    // dangling one.
    b.transform().SetPosition({1, 0, 0});
    a.transform().SetPosition({2, 0, 0});
    b.transform().Rotate({0, 90, 0});
    c.transform().SetPosition({3, 0, 0});
    w->DestroyImmediate(c);
    w->moveLog().Take(moved);
    EXPECT_EQ(moved, (std::vector<SceneObject*>{&b, &a})) << "once each, destroyed ones left out";
    w->moveLog().Take(moved);
    EXPECT_TRUE(moved.empty());
    b.transform().SetPosition({5, 0, 0});
    w->moveLog().Take(moved);
    EXPECT_EQ(moved, std::vector<SceneObject*>{&b}) << "a taken object is noted again";
}

// A moved object carries its subtree: the log names the top of each moved subtree once, whether
// the object below moved before or after it, and names again what left that subtree meanwhile.
TEST(Transform, TheMoveLogNamesEachMovedSubtreeByItsTop) {
    test::TestWorld w;
    auto& root = w->CreateObject("root");
    auto& limb = w->CreateObject("limb", &root);
    auto& hand = w->CreateObject("hand", &limb);
    auto& other = w->CreateObject("other");
    w->moveLog().Enable();
    std::vector<SceneObject*> moved;
    // hand is noted first but drops out once root, which carries it, moves. limb moves after root
    // and is covered already. other stands outside the tree and keeps its place before root.
    hand.transform().Rotate({0, 10, 0});
    other.transform().SetPosition({1, 0, 0});
    root.transform().SetPosition({1, 0, 0});
    limb.transform().Rotate({0, 10, 0});
    w->moveLog().Take(moved);
    EXPECT_EQ(moved, (std::vector<SceneObject*>{&other, &root}));
    // The lower object moves first again, this time with limb as the top. root did not move since
    // the last Take and must not appear.
    hand.transform().Rotate({0, 10, 0});
    limb.transform().Rotate({0, 10, 0});
    w->moveLog().Take(moved);
    EXPECT_EQ(moved, std::vector<SceneObject*>{&limb}) << "each flag was cleared";
    limb.transform().Rotate({0, 10, 0});
    hand.transform().SetParent(&other); // noted too: it left the moved subtree
    w->moveLog().Take(moved);
    EXPECT_EQ(moved, (std::vector<SceneObject*>{&limb, &hand}));
}

} // namespace
} // namespace pa
