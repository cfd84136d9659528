// Edit mode, the level editor's world: no hook, step or clone runs game code; leaving it does.
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pa {
namespace {

// A component notes its hooks in a list shared through this pointer, and the test clears that list
// just before edit mode begins, so whatever appears later was run by edit mode or by leaving it.
std::vector<std::string>* g_hooks = nullptr;

class Busy : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Note(const char* hook) {
        if (g_hooks) g_hooks->push_back(hook);
    }
};

TEST(EditMode, RunsNoGameCodeNotEvenForClonesMadeWhileEditing) {
    std::vector<std::string> hooks;
    g_hooks = &hooks;
    test::TestWorld w;
    SceneObject& source = w->CreateObject("Source");
    source.AddComponent<Busy>();
    w.Frame();
    hooks.clear();

    w->SetEditMode(true);
    const auto frames = w->time().frameCount;
    SceneObject& clone = w->Instantiate(source);
    w.Frames(5);
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(hooks.empty()) << hooks.front();
    EXPECT_TRUE(clone.unborn());
    EXPECT_EQ(w->time().frameCount, frames) << "time stands still";

    w->SetEditMode(false);
    w.Frame();
    // The source had its Awake, OnEnable and Start in the frame before editing, so they do not
    // come again.
    EXPECT_EQ(hooks, (std::vector<std::string>{"FixedUpdate", "Update"}))
        << "the clone stays unborn; the source plays on";
    g_hooks = nullptr;
}

} // namespace
} // namespace pa
