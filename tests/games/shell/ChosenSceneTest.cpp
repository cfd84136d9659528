// A scene named on the command line (--scene) is the scene played, on every build, whatever level
// the store holds: the level sequencers and the runner's saved-scene redirect leave it be, and the
// level banner shows the level played. A start without it still opens the saved level.
#include "app/Session.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "games/common/Hud.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<pa::app::Session> Open(const std::string& build, const std::string& scene) {
    pa::app::Options o;
    o.headless = true;
    o.game = build;
    o.scene = scene;
    std::string error;
    int code = 0;
    auto session = pa::app::Session::Open(o, error, code);
    EXPECT_TRUE(session) << build << " " << scene << ": " << error;
    return session;
}

// The text of the object called child under the object called parent ("" when there is none).
std::string TextUnder(pa::World& w, const char* parent, const char* child) {
    const pa::SceneObject* p = w.FindObject(parent);
    if (!p) return "";
    for (const pa::SceneObject* c : p->children()) {
        if (c->name() != child) continue;
        const auto* text = c->GetComponent<pa::Text>();
        return text ? text->text() : "";
    }
    return "";
}

struct Case {
    const char* build;
    const char* scene;
    // The level banner, as object names (none where the game shows no level line in play).
    const char* bannerParent;
    const char* bannerChild;
    const char* banner;
};

const Case kCases[] = {
    {"towers", "Level7", "Level Badge", "Level", "Level 7"},
    {"brick-pixel", "Level6", "Level Banner", "Level Text", "Level 6"},
    {"shooter", "Level3", "Level", "Number", "3"},
    {"runner", "Level4", "Level Group", "Level Text", "4"},
    {"brick-classic", "House3", nullptr, nullptr, nullptr},
    {"dotbattle", "BossMatch", nullptr, nullptr, nullptr},
    {"dotbattle-push", "PushFifth", nullptr, nullptr, nullptr},
    {"prototypes", "1", nullptr, nullptr, nullptr},
};

TEST(ChosenScene, TheSceneNamedIsPlayedWhateverTheStoreHolds) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.build) + " --scene " + c.scene);
        auto session = Open(c.build, c.scene);
        ASSERT_TRUE(session);
        pa::World& w = session->world();
        auto& scenes = w.Service<pa::SceneManager>();
        const int chosen = scenes.activeBuildIndex();
        // The store holds level 1: a sequencer obeying it would open the first scene.
        for (int i = 0; i < 30; ++i)
            w.Step(kFrame);
        EXPECT_EQ(scenes.activeBuildIndex(), chosen) << "opened " << scenes.activeName();
        EXPECT_TRUE(scenes.activeIsChosen());
        if (c.banner) {
            EXPECT_EQ(TextUnder(w, c.bannerParent, c.bannerChild), c.banner);
            EXPECT_EQ(pa::games::PlayedLevel(w), std::stoi(c.scene + 5));
        }
    }
}

TEST(ChosenScene, AStartWithoutItOpensTheSavedLevelAndTheFirstIsNotChosen) {
    // Stored level 1: every level build plays its first level, and its banner says so.
    for (const Case& c : kCases) {
        if (!c.banner) continue;
        SCOPED_TRACE(c.build);
        auto session = Open(c.build, "");
        ASSERT_TRUE(session);
        pa::World& w = session->world();
        for (int i = 0; i < 30; ++i)
            w.Step(kFrame);
        auto& scenes = w.Service<pa::SceneManager>();
        EXPECT_EQ(scenes.activeBuildIndex(), 0) << scenes.activeName();
        EXPECT_FALSE(scenes.activeIsChosen());
        EXPECT_EQ(pa::games::PlayedLevel(w), 1);
        const std::string banner = TextUnder(w, c.bannerParent, c.bannerChild);
        EXPECT_TRUE(banner == "1" || banner == "Level 1") << banner;
    }
}

} // namespace
