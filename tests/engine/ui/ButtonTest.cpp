// Buttons: what counts as a click, the state tints, listeners changed or failing during a click,
// and calls bound in scene files.
#include "UiFixture.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/UiTypes.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace pa {
namespace {

using test::UiFixture;

// Sends pointer events to buttons in a test world and checks which listeners run, which tint shows
// and what reaches the log. The first fixture holds two buttons whose counting listeners are added
// before those of any test, so they run first and count towards listener totals. The second builds
// one button through the type registry and reads its fields from JSON, so that a click calls
// methods by name. Events go in frame by frame, and their order within a frame matters.
struct Buttons : UiFixture {
    Button& a = ButtonBox("a", root, {300, 500}, {200, 100});
    Button& b = ButtonBox("b", root, {700, 500}, {200, 100});
    const Vec2 onA = Screen({300, 500});
    const Vec2 onB = Screen({700, 500});
    const Vec2 nowhere = Screen({500, 1500});
    int clicksA = 0;
    int clicksB = 0;
    Buttons() {
        a.onClick().AddListener(w.world(), [this] { ++clicksA; });
        b.onClick().AddListener(w.world(), [this] { ++clicksB; });
    }
};

TEST_F(Buttons, ClickIsPressAndReleaseOverTheSameButton) {
    // Each inner list of steps holds the events of one frame, in the order in which they arrive.
    struct Case {
        const char* name;
        std::vector<std::vector<InputEvent>> steps;
        int clicksA, clicksB;
    };
    const Case cases[] = {
        {"tap", {{Down(onA)}, {Up(onA)}}, 1, 0},
        {"press and release in one frame", {{Down(onA), Up(onA)}}, 1, 0},
        {"held, then released over it", {{Down(onA)}, {Move(onA)}, {Up(onA)}}, 1, 0},
        {"dragged off and back", {{Down(onA)}, {Move(nowhere)}, {Up(onA)}}, 1, 0},
        {"released elsewhere", {{Down(onA)}, {Up(nowhere)}}, 0, 0},
        {"released over another button", {{Down(onA)}, {Up(onB)}}, 0, 0},
        {"pressed elsewhere, released over it", {{Down(nowhere)}, {Up(onA)}}, 0, 0},
        {"released and pressed again in one frame",
         {{Down(onA)}, {Up(onA), Down(onA)}, {Up(onA)}},
         2,
         0},
    };
    for (const Case& c : cases) {
        // All cases share the same two buttons, so the counts start over each time.
        clicksA = clicksB = 0;
        for (const auto& frame : c.steps)
            Step(frame);
        w.Frame();
        EXPECT_EQ(clicksA, c.clicksA) << c.name;
        EXPECT_EQ(clicksB, c.clicksB) << c.name;
        // A press left over from one case would spoil the next one.
        EXPECT_FALSE(a.isPressed() || b.isPressed()) << c.name;
    }
}

TEST_F(Buttons, APressRightAfterAReleaseInOneFrameIsHeldUntilItsOwnRelease) {
    Press(onA);
    // The release ends the press from the frame before and makes the click; the press after it
    // begins a new one, which must not be lost or counted yet.
    Step({Up(onA), Down(onA)});
    EXPECT_EQ(clicksA, 1) << "only the first press has been released";
    EXPECT_TRUE(a.isPressed()) << "the new press is still held";
    EXPECT_TRUE(ui.pointerClaimed());
    Hold(onA);
    EXPECT_EQ(clicksA, 1);
    EXPECT_TRUE(a.isPressed());
    Release(onA);
    EXPECT_EQ(clicksA, 2);
    EXPECT_FALSE(a.isPressed());
}

TEST_F(Buttons, DisabledButtonsDoNotClickAndShowTheirState) {
    Graphic& image = *a.targetGraphic();
    Press(onA);
    EXPECT_TRUE(a.isPressed());
    EXPECT_EQ(image.tint(), Selectable::kPressedTint);
    Release(onA);
    // White leaves the graphic's own colour as it is: the look of an idle button.
    EXPECT_EQ(image.tint(), Color(1.0f));
    EXPECT_EQ(clicksA, 1);

    a.SetInteractable(false);
    EXPECT_EQ(image.tint(), Selectable::kDisabledTint);
    Tap(onA);
    // A click made by code is refused just like a tap while the button is not interactable.
    a.Click();
    EXPECT_EQ(clicksA, 1);
    EXPECT_TRUE(ui.pointerClaimed()) << "a greyed-out button still shields the world";

    a.SetInteractable(true);
    a.SetEnabled(false); // a disabled component ignores the pointer but keeps its idle look
    EXPECT_EQ(image.tint(), Color(1.0f));
    Tap(onA);
    EXPECT_EQ(clicksA, 1);

    a.SetEnabled(true);
    Press(onA);
    a.SetInteractable(false); // taken away mid-press: no click even after it comes back
    a.SetInteractable(true);
    Release(onA);
    EXPECT_EQ(clicksA, 1);

    Press(onA);
    // Hiding the object in mid-press drops the press: neither the release nor showing the object
    // again makes a click, and the pressed tint is gone.
    a.object().SetActive(false);
    Release(onA);
    a.object().SetActive(true);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(image.tint(), Color(1.0f));
    // A whole new tap works again, so the interruptions left nothing stuck.
    Tap(onA);
    EXPECT_EQ(clicksA, 2);
}

TEST_F(Buttons, ListenersChangedDuringAClickTakeEffectAtOnce) {
    std::vector<std::string> calls;
    // This also removes the fixture's counter, so only the listeners added below can run.
    a.onClick().RemoveAllListeners();
    a.onClick().AddListener(w.world(), [&] {
        calls.push_back("first");
        // The running listener removes itself here and goes on using its captures on the next
        // line, so the event has to keep it alive until it returns.
        a.onClick().RemoveAllListeners();
        a.onClick().AddListener(w.world(), [&] { calls.push_back("added"); });
    });
    a.onClick().AddListener(w.world(), [&] { calls.push_back("second"); });
    Tap(onA);
    // "second" was removed before its turn and is skipped, while "added" waits for the next click.
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    Tap(onA);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));

    // One listener removing only itself leaves the others.
    calls.clear();
    a.onClick().RemoveAllListeners();
    // Declared before the listener so that the lambda can refer to it; the id is filled in by the
    // time a click can run the lambda.
    UiEvent<>::ListenerId once = 0;
    once = a.onClick().AddListener(w.world(), [&] {
        calls.push_back("once");
        a.onClick().RemoveListener(once);
    });
    a.onClick().AddListener(w.world(), [&] { calls.push_back("always"); });
    Tap(onA);
    Tap(onA);
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "always", "always"}));
    EXPECT_EQ(a.onClick().listenerCount(), 1u);
}

TEST_F(Buttons, AListenerMayDestroyItsButtonAtOnce) {
    int after = 0;
    // The button goes away while its own event is still calling listeners, so the event cannot
    // rely on the button for the rest of the click.
    a.onClick().AddListener(w.world(), [&] { w->DestroyImmediate(a.object()); });
    a.onClick().AddListener(w.world(), [&] { ++after; });
    Tap(onA);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(after, 1) << "listeners of the click that began still run";
    EXPECT_EQ(w->FindObject("a"), nullptr);
    Tap(onA); // the place is empty now
    Tap(onB);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(Buttons, AListenerWhoseOwnerWasDestroyedIsDroppedUncalled) {
    SceneObject& panel = w->CreateObject("panel");
    Image& owner = panel.AddComponent<Image>();
    std::vector<std::string> calls;
    // The first argument is the listener's owner: a component, an object and another button in
    // turn. Each listener lasts only as long as its owner.
    a.onClick().AddListener(owner, [&] { calls.push_back("component"); });
    a.onClick().AddListener(panel, [&] { calls.push_back("object"); });
    a.onClick().AddListener(b, [&] { calls.push_back("other button"); });
    Tap(onA);
    EXPECT_EQ(calls, (std::vector<std::string>{"component", "object", "other button"}));
    // The three added here and the fixture's own counter.
    EXPECT_EQ(a.onClick().listenerCount(), 4u);

    calls.clear();
    w->Destroy(owner); // at the end of the frame
    w.Frame();
    // The dead owner's listener is gone from the count before any further click happens.
    EXPECT_EQ(a.onClick().listenerCount(), 3u);
    Tap(onA);
    EXPECT_EQ(calls, (std::vector<std::string>{"object", "other button"}));
    calls.clear();
    // Destroyed without waiting for the end of the frame, so both listeners must be gone from the
    // count straight away.
    w->DestroyImmediate(panel);
    w->DestroyImmediate(b.object());
    EXPECT_EQ(a.onClick().listenerCount(), 1u);
    Tap(onA);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(clicksA, 3) << "the fixture's world-owned listener still runs";
}

TEST_F(Buttons, AFailingListenerIsLoggedAndTheFrameGoesOn) {
    a.onClick().AddListener(w.world(), [] { throw std::runtime_error("boom"); });
    Tap(onA);
    // The message names the button as well as the exception's text, so the failing listener can be
    // found.
    EXPECT_TRUE(w->log().Contains("'a'")) << w.LogText();
    EXPECT_TRUE(w->log().Contains("boom")) << w.LogText();
    Tap(onB);
    EXPECT_EQ(clicksB, 1);
    EXPECT_FALSE(a.isPressed());
}

// A component with methods callable by name, as game components register them.
class Receiver : public Component {
public:
    int pings = 0;
    int pongs = 0;
    void Ping() { ++pings; }
    void Pong() { ++pongs; }
    // Gives each method the name under which a scene file can call it.
    static void Describe(TypeBuilder<Receiver>& t) {
        t.Method("Ping", &Receiver::Ping).Method("Pong", &Receiver::Pong);
    }
};
// Offers the same methods under a second type, so one object carries two components that a binding
// could mean.
class OtherReceiver : public Receiver {
public:
    static void Describe(TypeBuilder<OtherReceiver>& t) { t.Inherit<Receiver>(); }
};

// One button and a target with two receivers. The target is found by id, as a scene loader would
// do it, and Read applies JSON fields to the button.
struct Bindings : UiFixture {
    SceneObject& target = w->CreateObject("target");
    Receiver& first = target.AddComponent<Receiver>();
    OtherReceiver& second = target.AddComponent<OtherReceiver>();
    SceneObject& buttonObject = Box("play", root, {500, 500}, {200, 100});
    Button* button = nullptr;
    ReadContext ctx;

    Bindings() {
        // Types have to be registered before the lookup of "Button" below, whose result is
        // dereferenced.
        RegisterUiTypes();
        TypeRegistry::Global().AddComponent<Receiver>("Test.Receiver");
        TypeRegistry::Global().AddComponent<OtherReceiver>("Test.OtherReceiver");
        buttonObject.AddComponent<Image>();
        button = static_cast<Button*>(
            &buttonObject.AddComponent(*TypeRegistry::Global().Find("Button")));
        ctx.file = "hud.json";
        // Knows a single id and gives null for any other, which the load error test relies on.
        ctx.findObject = [this](const std::string& id) {
            return id == "target" ? &target : nullptr;
        };
    }
    void Read(const char* fields) {
        button->type()->ReadFields(static_cast<Component*>(button), nlohmann::json::parse(fields),
                                   ctx);
    }
};

TEST_F(Bindings, SceneFileBindingsCallRegisteredMethodsBeforeListeners) {
    Read(R"({"interactable": true, "onClick": [
              {"target": "target", "method": "Ping"},
              {"target": "target", "component": "Test.OtherReceiver", "method": "Pong"},
              {"target": "target", "method": "Ping"}]})");
    // Notes how many pings had happened when a listener ran: 2 shows that both Ping bindings came
    // first.
    std::vector<int> seenByListener;
    button->onClick().AddListener(w.world(), [&] { seenByListener.push_back(first.pings); });
    button->onClick().RemoveAllListeners(); // removes what code added, not the file's bindings
    button->onClick().AddListener(w.world(), [&] { seenByListener.push_back(first.pings); });

    Tap(Screen({500, 500}));
    // Both bindings that name no component go to the first receiver on the object.
    EXPECT_EQ(first.pings, 2);
    EXPECT_EQ(first.pongs, 0) << "a named component is the one called";
    EXPECT_EQ(second.pongs, 1);
    EXPECT_EQ(second.pings, 0);
    // A single entry also shows that the listener added before RemoveAllListeners is gone.
    EXPECT_EQ(seenByListener, std::vector<int>{2});
    EXPECT_TRUE(w->log().lines().empty()) << w.LogText();
}

TEST_F(Bindings, BrokenBindingsWarnAndTheRestStillRun) {
    // An unknown method, an unknown component and a good binding: the first two do not stop the
    // read, and the third must still be called.
    Read(R"({"onClick": [{"target": "target", "method": "Missing"},
                         {"target": "target", "component": "Test.Nobody", "method": "Ping"},
                         {"target": "target", "method": "Ping"}]})");
    int listened = 0;
    button->onClick().AddListener(w.world(), [&] { ++listened; });
    Tap(Screen({500, 500}));
    EXPECT_EQ(first.pings, 1);
    EXPECT_EQ(listened, 1);
    // The unknown component is reported with the same words as the unknown method, hence two.
    EXPECT_EQ(w->log().Count("no method"), 2) << w.LogText();

    // The target disappears after loading, so the binding finds nothing at the next click; that is
    // logged, and the listener still runs.
    w->DestroyImmediate(target);
    Tap(Screen({500, 500}));
    EXPECT_EQ(listened, 2);
    EXPECT_TRUE(w->log().Contains("a missing object")) << w.LogText();
}

TEST_F(Bindings, UnknownFieldsAndObjectsAreLoadErrors) {
    // An id that resolves to nothing, or a key that a binding does not know, fails while reading,
    // unlike a wrong method name, which only warns.
    EXPECT_THROW(Read(R"({"onClick": [{"target": "nobody", "method": "Ping"}]})"), LoadError);
    EXPECT_THROW(Read(R"({"onClick": [{"target": "target", "metod": "Ping"}]})"), LoadError);
}

} // namespace
} // namespace pa
