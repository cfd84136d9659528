// The hub: a card per visible build, the saved progress, and the requests its buttons make.
#include "app/hub/Hub.h"

#include "app/CommandLine.h"
#include "app/Session.h"
#include "app/hub/AppRequests.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildList.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace pa::app {
namespace {

TEST(Hub, OneCardPerVisibleBuildAndTheirRequests) {
    Options o;
    o.headless = true;
    o.game = "hub";
    std::string error;
    int code = 0;
    auto session = Session::Open(o, error, code);
    ASSERT_TRUE(session) << error;
    World& w = session->world();
    w.Service<PreferenceStore>().SetInt("Level", 7);
    w.Service<PreferenceStore>().SetInt("Coins", 240);
    w.Step(1.0f / 60.0f);
    w.Step(1.0f / 60.0f);

    Hub* hub = w.FindFirst<Hub>();
    ASSERT_NE(hub, nullptr);
    std::vector<std::string> expected;
    for (const auto& id : BuildList::Available(w.Service<AssetDatabase>())) {
        if (!BuildList::Load(w.Service<AssetDatabase>(), id).hidden) expected.push_back(id);
    }
    EXPECT_EQ(hub->cards(), expected);
    EXPECT_EQ(std::count(hub->cards().begin(), hub->cards().end(), "hub"), 0);

    bool sawProgress = false;
    for (Text* t : w.FindAll<Text>())
        sawProgress |= t->text() == "Level 7      240 coins";
    EXPECT_TRUE(sawProgress);

    ASSERT_FALSE(hub->cards().empty());
    const std::string first = hub->cards().front();
    hub->CardOf(first)->GetComponent<Button>()->Click();
    EXPECT_EQ(w.Service<AppRequests>().TakeBuild(), first);
    EXPECT_EQ(w.Service<AppRequests>().TakeBuild(), std::nullopt);
    EXPECT_FALSE(w.Service<AppRequests>().quitRequested());
}

} // namespace
} // namespace pa::app
