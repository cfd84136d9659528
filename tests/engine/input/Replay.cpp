// A scripted run gives the same world every time, and so does the recording of it.
#include "engine/core/WorldDump.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestWorld.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace pa {
namespace {

// A tap on the button drops a ball at a random place.
class Spawner : public Component {
public:
    // Counts the balls dropped so far. It names the next one and lets Play check that the presses
    // reached the button.
    int spawned = 0;
    void OnPointerDown() override {
        // The count is raised after use: the first ball is "ball0" and leaves spawned at 1, so no
        // two balls of one button share a name.
        SceneObject& ball = world().CreateObject("ball" + std::to_string(spawned++));
        // The floor spans x -4 to 4 and z -1 to 5 with its top at y 0, so a ball starts above it
        // wherever x lands.
        ball.transform().SetPosition({world().random().Range(-3.0f, 3.0f), 4.0f, 2.0f});
        ball.AddComponent<SphereCollider>().SetRadius(0.4f);
        ball.AddComponent<Rigidbody>();
    }
};

// Space kicks every ball; a finger drag pushes them sideways; balls that fall into the pit go.
class Kicker : public Component {
public:
    // Balls are the only objects of this scene with a Rigidbody, so the loop leaves button and
    // floor alone. Each kick draws from the random numbers the Spawner also uses: a changed order
    // of balls or presses changes the rest of the run.
    void Update() override {
        Input& in = world().Service<Input>();
        for (Rigidbody* b : world().FindAll<Rigidbody>()) {
            if (in.GetKeyDown(Key::Space))
                b->AddForce(world().random().OnUnitSphere() * 4.0f, ForceMode::Impulse);
            // The count is tested first, so GetTouch(0) is not asked for when no finger is down. A
            // sideways delta of 80 gives a velocity change of 0.8.
            if (in.touchCount() > 0 && in.GetTouch(0).phase == TouchPhase::Moved)
                b->AddForce({in.GetTouch(0).deltaPosition.x * 0.01f, 0, 0},
                            ForceMode::VelocityChange);
        }
    }
    void OnTriggerEnter(const Contact& c) override { world().Destroy(*c.otherObject); }
};

// Every run must build the same objects in the same order, since Play compares whole dumps of the
// world.
void BuildScene(World& w) {
    SceneObject& cam = w.CreateObject("camera");
    cam.transform().SetPosition({0, 12, 0});
    cam.transform().SetEulerAngles({90, 0, 0});
    cam.AddComponent<Camera>();
    SceneObject& floor = w.CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 2});
    floor.AddComponent<BoxCollider>().SetSize({8, 1, 6});
    SceneObject& button = w.CreateObject("button");
    button.transform().SetPosition({0, 0.5f, -3});
    button.AddComponent<BoxCollider>();
    button.AddComponent<Spawner>();
    SceneObject& pit = w.CreateObject("pit");
    pit.transform().SetPosition({0, -6, 0});
    pit.AddComponent<BoxCollider>().SetSize({100, 2, 100});
    // As a trigger the pit reports what enters it, which is what calls the Kicker's
    // OnTriggerEnter. Its top is at y -5, well below the floor.
    pit.GetComponent<Collider>()->SetTrigger(true);
    pit.AddComponent<Kicker>();
}

// Runs the script in a new world and returns its final state as text. Nothing carries over between
// calls, so equal results come from equal input.
std::string Play(const InputScript& script, int frames, const std::string& recordTo = {}) {
    test::TestWorld w(42);
    BuildScene(w.world());
    w->Service<InputScriptPlayer>().Play(script);
    // Opened before the first frame, so that no event is fed unrecorded. An empty path means no
    // recording.
    if (!recordTo.empty()) w->Service<InputRecorder>().Open(recordTo);
    w.Frames(frames);
    // Guards against comparing worlds where nothing happened. At least four balls are needed, and
    // the shorter script below presses exactly four times.
    EXPECT_GT(w->FindObject("button")->GetComponent<Spawner>()->spawned, 3);
    return DumpWorld(w.world()).dump();
}

TEST(ReplayTest, TheSameScriptGivesTheSameWorldAndSoDoesItsRecording) {
    // Screen points: the button is at the bottom middle of the view, a ball row above it.
    const InputScript script = InputScript::Parse(R"(
        frame 5  pointer down 270 237
        frame 6  pointer up 270 237
        at 0.2   touch down 1 270 237
        at 0.25  touch up 1 270 237
        frame 20 pointer down 270 237
        frame 20 pointer up 270 237
        frame 30 pointer down 270 237
        frame 31 pointer move 300 400
        frame 32 pointer move 420 500
        frame 33 pointer up 420 500
        frame 40 touch down 2 270 237
        frame 41 touch move 2 350 300
        frame 42 touch move 2 120 300
        frame 43 touch up 2 120 300
        at 1.0   key down Space
        at 1.1   key up Space
        at 1.5   key down Space
        at 1.5   key up Space
        frame 120 pointer down 270 237
        frame 122 pointer up 270 237
    )",
                                                  "replay.txt");
    test::TestFolder scratch;
    const std::string recording = scratch.File("replay.txt");
    // Only the first run records, so the comparison also shows that recording leaves the world
    // unchanged.
    const std::string first = Play(script, 240, recording);
    const std::string second = Play(script, 240);
    EXPECT_EQ(first, second);
    const InputScript recorded = InputScript::Load(recording);
    // The script is already in memory, so the file can go before it is played.
    std::remove(recording.c_str());
    // The recording may hold more entries than the script, but fewer would mean lost events.
    EXPECT_GE(recorded.entries().size(), script.entries().size());
    EXPECT_EQ(Play(recorded, 240), first);
    // The run really depends on the input.
    EXPECT_NE(
        Play(InputScript::Parse("frame 5 pointer down 270 237\nframe 6 pointer up 270 237\n"
                                "frame 20 pointer down 270 237\nframe 21 pointer up 270 237\n"
                                "frame 40 pointer down 270 237\nframe 41 pointer up 270 237\n"
                                "frame 60 pointer down 270 237\nframe 61 pointer up 270 237\n",
                                "other.txt"),
             240),
        first);
}

} // namespace
} // namespace pa
