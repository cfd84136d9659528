// The spinning props as the shipped scenes place them: every scene of the walls and the dot battle
// has one turning in its scenery, and none can take a press (no collider anywhere in a prop).
#include "app/Session.h"
#include "engine/assets/SceneManager.h"
#include "engine/physics/Collider.h"
#include "games/shell/Rotate.h"
#include "games/shell/Rotator.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<pa::Ref<pa::SceneObject>> Props(pa::World& w) {
    std::vector<pa::Ref<pa::SceneObject>> out;
    for (Rotate* r : w.FindAll<Rotate>())
        out.push_back(r->object().ref());
    for (Rotator* r : w.FindAll<Rotator>())
        out.push_back(r->object().ref());
    return out;
}

TEST(PropsInScenes, EveryGameSceneHasATurningPropThatTakesNoPress) {
    for (const char* build : {"brick-classic", "brick-pixel", "dotbattle", "dotbattle-push"}) {
        pa::app::Options o;
        o.headless = true;
        o.game = build;
        std::string error;
        int code = 0;
        auto session = pa::app::Session::Open(o, error, code);
        ASSERT_TRUE(session) << error;
        pa::World& w = session->world();
        auto& scenes = w.Service<pa::SceneManager>();
        for (int index = 0; index < scenes.sceneCount(); ++index) {
            const std::string where = std::string(build) + " scene " + std::to_string(index);
            scenes.LoadNow(index);
            // A boot scene's level sequencer may open its scene once more at start.
            for (int i = 0; i < 3; ++i)
                w.Step(1.0f / 60.0f);
            const auto props = Props(w);
            ASSERT_FALSE(props.empty()) << where;
            std::vector<pa::Quat> before;
            for (const auto& p : props) {
                EXPECT_EQ(p->GetComponentInChildren<pa::Collider>(true), nullptr) << where;
                before.push_back(p->transform().rotation());
            }
            for (int i = 0; i < 30; ++i)
                w.Step(1.0f / 60.0f);
            for (std::size_t i = 0; i < props.size(); ++i) {
                ASSERT_TRUE(props[i]) << where;
                EXPECT_NE(props[i]->transform().rotation(), before[i]) << where << " stands still";
            }
        }
    }
}

} // namespace
