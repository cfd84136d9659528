// Finding every component of a class in the world: creation order across classes, subclasses,
// the inactive filter, template prototypes left out, and a long random run against a plain scan.
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <random>

namespace pa {
namespace {

// Small component classes form an inheritance chain with two classes beside it, and the tests
// compare what FindAll and FindFirst return with expected ids or with a list kept on the side. In
// the first test ids are handed out in creation order, so a list of ids checks order as well as
// membership. The random test keeps a Ref to every component it makes, filters that list through a
// plain scan, and expects both queries to agree with it at regular steps.
class Base : public Component {
public:
    int id = 0;
};
class Derived : public Base {};
class Deeper : public Derived {};
// An interface beside Component: finding it takes a cross-cast.
struct Tappable {
    virtual ~Tappable() = default;
    int taps = 0;
};
class Button : public Component, public Tappable {};
class Lone : public Component {};

template <class T> std::vector<int> Ids(const std::vector<T*>& found) {
    std::vector<int> ids;
    for (T* t : found)
        ids.push_back(t->id);
    return ids;
}

template <class T> void Add(SceneObject& o, int id) {
    o.AddComponent<T>().id = id;
}

TEST(FindAll, KeepsCreationOrderAcrossClassesAndFindsSubclasses) {
    test::TestWorld w;
    SceneObject& a = w->CreateObject("a");
    SceneObject& b = w->CreateObject("b");
    Add<Derived>(a, 0);
    Add<Base>(b, 1);
    a.AddComponent<Lone>();
    Add<Deeper>(b, 2);
    Add<Base>(a, 3);
    Add<Derived>(b, 4);
    Button& button = a.AddComponent<Button>();

    EXPECT_EQ(Ids(w->FindAll<Base>()), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Ids(w->FindAll<Derived>()), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(Ids(w->FindAll<Deeper>()), (std::vector<int>{2}));
    EXPECT_EQ(w->FindFirst<Base>()->id, 0);
    EXPECT_EQ(w->FindFirst<Deeper>()->id, 2);
    // Five components of the Base family, one Lone and one Button make seven.
    EXPECT_EQ(w->FindAll<Component>().size(), 7u);
    const std::vector<Tappable*> tappables = w->FindAll<Tappable>();
    ASSERT_EQ(tappables.size(), 1u);
    // Tappable is the second base of Button, so its part of the object lies at another address
    // than the Component part. A search that passed the Component address on unchanged would fail
    // here.
    EXPECT_EQ(tappables[0], static_cast<Tappable*>(&button)) << "the pointer is adjusted";

    // Removed before and after the end-of-frame compaction; new ones go last.
    w->DestroyImmediate(*w->FindFirst<Base>());
    // No frame has run since id 0 was destroyed, so the search itself has to pass over the removed
    // entry.
    EXPECT_EQ(Ids(w->FindAll<Base>()), (std::vector<int>{1, 2, 3, 4}));
    // With id 0 gone the Derived list is 2, 4, so back() picks id 4. Destroy is deferred, hence
    // the frame before the next check.
    w->Destroy(*w->FindAll<Derived>().back());
    w.Frame();
    Add<Derived>(a, 5);
    EXPECT_EQ(Ids(w->FindAll<Base>()), (std::vector<int>{1, 2, 3, 5}));
    // The first Deeper is id 2, which is also a Derived, so one removal must show in the lists of
    // both classes.
    w->DestroyImmediate(*w->FindFirst<Deeper>());
    EXPECT_EQ(Ids(w->FindAll<Derived>()), (std::vector<int>{5}));
    EXPECT_EQ(w->FindFirst<Deeper>(), nullptr);
}

TEST(FindAll, LeavesOutInactiveObjectsUnlessAskedAndTemplatePrototypesAlways) {
    test::TestWorld w;
    SceneObject& parent = w->CreateObject("parent");
    SceneObject& child = w->CreateObject("child", &parent);
    SceneObject& shown = w->CreateObject("shown");
    // The dormant scene is what marks this object as a prototype for the search: its id 2 must
    // stay out even when inactive objects are asked for.
    SceneObject& prototype = w->CreateUnborn("prototype", nullptr, &w->DormantScene());
    child.AddComponent<Base>().id = 1;
    prototype.AddComponent<Base>().id = 2;
    shown.AddComponent<Derived>().id = 3;
    // The child's own flag is untouched; it drops out because its parent is off.
    parent.SetActive(false);

    EXPECT_EQ(Ids(w->FindAll<Base>()), (std::vector<int>{3}));
    EXPECT_EQ(Ids(w->FindAll<Base>(true)), (std::vector<int>{1, 3}));
    EXPECT_EQ(w->FindFirst<Base>()->id, 3) << "the first active one";
    EXPECT_EQ(w->FindFirst<Base>(true)->id, 1);
    shown.SetActive(false);
    EXPECT_EQ(w->FindFirst<Base>(), nullptr);
}

TEST(FindAll, AClassWhoseComponentsAllWentBeforeTheFirstSearchIsFoundWhenItReturns) {
    test::TestWorld w;
    SceneObject& o = w->CreateObject("o");
    // This search runs while no Deeper has been made yet. If the set of matching classes were
    // settled here for good, id 7 below would be missed.
    EXPECT_TRUE(w->FindAll<Base>().empty()) << "searched before any subclass exists";
    w->DestroyImmediate(o.AddComponent<Deeper>());
    EXPECT_TRUE(w->FindAll<Base>().empty());
    w.Frame();
    o.AddComponent<Deeper>().id = 7;
    EXPECT_EQ(Ids(w->FindAll<Base>()), (std::vector<int>{7}));
    EXPECT_EQ(Ids(w->FindAll<Derived>()), (std::vector<int>{7}));
}

// Every component of class T a plain scan of made (creation order) reports.
template <class T>
std::vector<T*> Scan(const std::vector<Ref<Component>>& made, bool includeInactive) {
    // The result is in creation order because made is only ever appended to, and its entries stay
    // in place after their components die.
    std::vector<T*> out;
    for (const Ref<Component>& r : made) {
        Component* c = r.get();
        // A destroyed component reads as null through its Ref. Dormant objects are skipped before
        // the inactive filter, so includeInactive cannot bring them back.
        if (!c || c->object().scene().kind() == Scene::Kind::Dormant) continue;
        if (!includeInactive && !c->object().activeInHierarchy()) continue;
        // The cast has to be dynamic: Tappable is not a Component, so reaching it from one takes a
        // runtime cross-cast.
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

// Comparing vectors of pointers checks identity, order and count together. A failed ASSERT leaves
// this helper only, so the calling loop carries on with the next class.
template <class T> void ExpectSameAsScan(World& w, const std::vector<Ref<Component>>& made) {
    for (bool includeInactive : {false, true}) {
        const std::vector<T*> expected = Scan<T>(made, includeInactive);
        ASSERT_EQ(w.FindAll<T>(includeInactive), expected) << typeid(T).name();
        ASSERT_EQ(w.FindFirst<T>(includeInactive), expected.empty() ? nullptr : expected[0]);
    }
}

TEST(FindAll, AgreesWithAPlainScanThroughARandomRun) {
    test::TestWorld w;
    // The seed is fixed and the generator's sequence is set by the standard, so a failing run can
    // be repeated.
    std::mt19937 random(11);
    // The prototype goes in first because the toggle case below recognises it as objects.front().
    std::vector<SceneObject*> objects{&w->CreateUnborn("prototype", nullptr, &w->DormantScene())};
    // Objects 3, 6 and 9 become children of the one made just before them: o3 goes under o2, for
    // example. Toggling o2 then also hides the components of o3.
    for (int i = 0; i < 12; ++i)
        objects.push_back(&w->CreateObject("o" + std::to_string(i),
                                           i > 2 && i % 3 == 0 ? objects.back() : nullptr));
    std::vector<Ref<Component>> made;
    for (int step = 0; step < 3000; ++step) {
        SceneObject& o = *objects[random() % objects.size()];
        switch (random() % 8) {
        case 0:
            made.emplace_back(&o.AddComponent<Base>());
            break;
        case 1:
            made.emplace_back(&o.AddComponent<Derived>());
            break;
        case 2:
            made.emplace_back(&o.AddComponent<Deeper>());
            break;
        case 3:
            made.emplace_back(&o.AddComponent<Button>());
            break;
        case 4:
            made.emplace_back(&o.AddComponent<Lone>());
            break;
        case 5:
        case 6:
            // The modulo below would divide by zero on an empty list.
            if (made.empty()) break;
            // The draw may hit a component that is already gone; its Ref gives null and the step
            // does nothing.
            if (Component* c = made[random() % made.size()].get()) {
                if (random() % 2)
                    w->DestroyImmediate(*c);
                else
                    w->Destroy(*c);
            }
            break;
        default:
            // The prototype is left as it is. The frame that follows carries out the destructions
            // deferred by earlier steps.
            if (&o != objects.front()) o.SetActive(!o.activeSelf());
            w.Frame();
        }
        // Comparing at steps 0, 50, 100 and so on, without forcing a frame first, lets the check
        // also fall between a deferred Destroy and the frame that completes it.
        if (step % 50 == 0) {
            ExpectSameAsScan<Base>(w.world(), made);
            ExpectSameAsScan<Derived>(w.world(), made);
            ExpectSameAsScan<Deeper>(w.world(), made);
            ExpectSameAsScan<Tappable>(w.world(), made);
            ExpectSameAsScan<Component>(w.world(), made);
        }
    }
}

} // namespace
} // namespace pa
