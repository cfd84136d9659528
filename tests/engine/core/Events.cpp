// Instance and class-level events: order, snapshots, worlds kept apart, owners that go away.
#include "engine/core/ClassEvent.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace pa {
namespace {

// Subscribers write what they hear into vectors or counters, and the tests raise events and
// compare those records. A subscription belongs to an owner, which may be a component, an object
// or a world, and it ends with that owner or by an explicit unsubscribe. Some events are plain
// instances held by a test, while the class-level one is a single static object that hands out a
// separate subscriber list for each world.
class Listener : public Component {
public:
    std::vector<int>* order = nullptr;
    int id = 0;
    // The listener and the value share one number: listener 2 hearing 1 records 201. order has to
    // be set before the first call, as it is used unchecked.
    void On(int v) { order->push_back(id * 100 + v); }
};

// Every listener gets an object of its own, so a test can destroy one through its object without
// touching the others.
Listener& MakeListener(World& world, std::vector<int>& order, int id) {
    auto& l = world.CreateObject("listener " + std::to_string(id)).AddComponent<Listener>();
    l.order = &order;
    l.id = id;
    return l;
}

TEST(Events, RaiseCallsASnapshotInSubscriptionOrder) {
    test::TestWorld w;
    Event<int> ev;
    std::vector<int> order;
    Listener& a = MakeListener(w.world(), order, 1);
    Listener& b = MakeListener(w.world(), order, 2);
    Listener& c = MakeListener(w.world(), order, 3);
    ev.Raise(0); // no subscribers: nothing happens
    ev.Subscribe(&a, &Listener::On);
    ev.Subscribe(b, [&](int v) {
        b.On(v);
        ev.Unsubscribe(&c, &Listener::On);                         // removed during the raise
        ev.Subscribe(a, [&](int x) { order.push_back(900 + x); }); // joins from the next raise
    });
    ev.Subscribe(&c, &Listener::On);
    ev.Raise(1);
    // Listener 3 is missing although it was in the list when the raise began: an unsubscribe
    // counts at once, while the subscription added meanwhile has to wait.
    EXPECT_EQ(order, (std::vector<int>{101, 201}));
    order.clear();
    // Left in place, this callback would add another 900 subscription at the next raise.
    ev.UnsubscribeAll(b);
    ev.Raise(2);
    // Both entries belong to listener 1: its method gives 102 and the lambda added during the
    // first raise gives 902.
    EXPECT_EQ(order, (std::vector<int>{102, 902}));
    // Unsubscribing by method removes just that pair of owner and method. The lambda under the
    // same owner stays, which leaves one subscriber.
    ev.Unsubscribe(&a, &Listener::On);
    EXPECT_EQ(ev.subscriberCount(), 1u);
}

class Reporter : public Component {
public:
    // One static object serves all worlds, so raising and counting need to be told which world is
    // meant.
    inline static const ClassEvent<int> OnReport;
    std::vector<int> heard;
    // Tying the subscription to OnEnable and OnDisable keeps it in step with the component's
    // state; the second call must name the same owner and method as the first to find it.
    void OnEnable() override { OnReport.Subscribe(this, &Reporter::Heard); }
    void OnDisable() override { OnReport.Unsubscribe(this, &Reporter::Heard); }
    void Heard(int v) { heard.push_back(v); }
};

// Subscribes like Reporter but never unsubscribes.
class Forgetful : public Component {
public:
    // The counter is shared by all instances and outlives the worlds, so a test resets it before
    // counting.
    inline static int calls = 0;
    void Awake() override { Reporter::OnReport.Subscribe(this, &Forgetful::Heard); }
    void Heard(int) { ++calls; }
};

TEST(Events, AClassLevelEventRaisedInOneWorldReachesOnlyThatWorldsComponents) {
    test::TestWorld one, two;
    auto& here = one->CreateObject("here").AddComponent<Reporter>();
    auto& there = two->CreateObject("there").AddComponent<Reporter>();
    std::vector<int> heardByWorld;
    // The world itself is the owner here, so this callback is not bound to the life of a
    // component.
    Reporter::OnReport.In(one.world()).Subscribe(one.world(), [&](int v) {
        heardByWorld.push_back(v);
    });
    Reporter::OnReport.Raise(one.world(), 1);
    Reporter::OnReport.Raise(two.world(), 2);
    Reporter::OnReport.Raise(one.world(), 3);
    EXPECT_EQ(here.heard, (std::vector<int>{1, 3}));
    EXPECT_EQ(there.heard, (std::vector<int>{2}));
    EXPECT_EQ(heardByWorld, (std::vector<int>{1, 3}));
    // World one lists its Reporter and the lambda owned by the world; world two lists just its
    // Reporter.
    EXPECT_EQ(Reporter::OnReport.In(one.world()).subscriberCount(), 2u);
    EXPECT_EQ(Reporter::OnReport.In(two.world()).subscriberCount(), 1u);

    there.SetEnabled(false); // the explicit unsubscribe still works
    Reporter::OnReport.Raise(two.world(), 4);
    EXPECT_EQ(there.heard, (std::vector<int>{2}));
    EXPECT_FALSE(Reporter::OnReport.In(two.world()).HasSubscribers());
}

TEST(Events, ASubscriberDestroyedWithoutUnsubscribingIsDropped) {
    struct Case {
        const char* name;
        std::function<void(test::TestWorld&, Forgetful&)> destroy;
    };
    // The same component is removed by five routes. The deferred ones run a frame inside the case,
    // so the subscriber is gone by the time destroy returns in all of them.
    const Case cases[] = {
        {"object at the end of the frame",
         [](test::TestWorld& w, Forgetful& f) {
             w->Destroy(f.object());
             w.Frame();
         }},
        {"component at the end of the frame",
         [](test::TestWorld& w, Forgetful& f) {
             w->Destroy(f);
             w.Frame();
         }},
        {"object at once",
         [](test::TestWorld& w, Forgetful& f) { w->DestroyImmediate(f.object()); }},
        {"component at once", [](test::TestWorld& w, Forgetful& f) { w->DestroyImmediate(f); }},
        {"parent at once",
         [](test::TestWorld& w, Forgetful& f) { w->DestroyImmediate(*f.object().parent()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        SceneObject& parent = w->CreateObject("parent");
        auto& doomed = w->CreateObject("doomed", &parent).AddComponent<Forgetful>();
        auto& kept = w->CreateObject("kept").AddComponent<Forgetful>();
        Event<int>& list = Reporter::OnReport.In(w.world());
        ASSERT_EQ(list.subscriberCount(), 2u);
        Forgetful::calls = 0;
        c.destroy(w, doomed);
        // The count is checked before anything is raised, so the drop must come from the
        // destruction itself and not from a later raise that tidies up.
        EXPECT_EQ(list.subscriberCount(), 1u);
        Reporter::OnReport.Raise(w.world(), 1);
        EXPECT_EQ(Forgetful::calls, 1) << "only the living subscriber is called";
        w->DestroyImmediate(kept.object());
        EXPECT_FALSE(list.HasSubscribers());
    }
}

TEST(Events, AnInstanceEventDropsTheCallbacksOfDestroyedOwners) {
    test::TestWorld w;
    Event<> ev;
    SceneObject& owner = w->CreateObject("owner");
    auto& listener = w->CreateObject("listener").AddComponent<Listener>();
    int byObject = 0, byComponent = 0, byWorld = 0;
    ev.Subscribe(owner, [&] { ++byObject; });
    ev.Subscribe(listener, [&] { ++byComponent; });
    ev.Subscribe(w.world(), [&] { ++byWorld; });
    w->DestroyImmediate(owner);
    w->DestroyImmediate(listener.object());
    // The object and the component take their callbacks with them, each at the moment of
    // destruction; the one owned by the world is left.
    EXPECT_EQ(ev.subscriberCount(), 1u);
    ev.Raise();
    EXPECT_EQ(byObject, 0);
    EXPECT_EQ(byComponent, 0);
    EXPECT_EQ(byWorld, 1);
}

TEST(Events, AnOwnerDestroyedByAnEarlierSubscriberOfTheSameRaiseIsNotCalled) {
    test::TestWorld w;
    std::vector<int> order;
    Listener& killer = MakeListener(w.world(), order, 1);
    Listener& victim = MakeListener(w.world(), order, 2);
    Event<int> ev;
    // The killer has to subscribe first, since subscribers are called in that order. The victim is
    // already part of the running raise when it dies, so its owner must be looked at again right
    // before the call.
    ev.Subscribe(killer, [&](int v) {
        killer.On(v);
        w->DestroyImmediate(victim.object());
    });
    ev.Subscribe(&victim, &Listener::On);
    ev.Raise(1);
    EXPECT_EQ(order, (std::vector<int>{101}));
    EXPECT_EQ(ev.subscriberCount(), 1u);
}

TEST(Events, AWorldTakesItsClassLevelListsWithIt) {
    Forgetful::calls = 0;
    auto first = std::make_unique<test::TestWorld>();
    (*first)->CreateObject("forgets").AddComponent<Forgetful>();
    first.reset(); // torn down with a subscriber still listed
    test::TestWorld second;
    // Nothing has subscribed in the second world, so any entry found here would be left over from
    // the first one.
    EXPECT_FALSE(Reporter::OnReport.In(second.world()).HasSubscribers());
    Reporter::OnReport.Raise(second.world(), 1);
    EXPECT_EQ(Forgetful::calls, 0);
}

} // namespace
} // namespace pa
