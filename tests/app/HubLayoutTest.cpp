// The hub on every screen shape: nothing overlaps, nothing is cut off, the quit question too.
#include "app/CommandLine.h"
#include "app/Session.h"
#include "app/hub/Hub.h"
#include "tests/support/HudLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pa::app {
namespace {

TEST(HubLayout, FitsEveryScreenShapeWithItsQuitQuestionOpenOrNot) {
    Options o;
    o.headless = true;
    o.game = "hub";
    std::string error;
    int code = 0;
    auto session = Session::Open(o, error, code);
    ASSERT_TRUE(session) << error;
    World& w = session->world();
    w.Step(1.0f / 60.0f);
    Hub* hub = w.FindFirst<Hub>();
    ASSERT_NE(hub, nullptr);
    for (bool asking : {false, true}) {
        if (asking) hub->AskQuit();
        for (const test::ScreenShape& screen : test::HudScreens()) {
            EXPECT_THAT(test::HudLayoutProblems(w, screen.size), ::testing::IsEmpty())
                << screen.name << (asking ? " asking to quit" : "");
        }
    }
}

} // namespace
} // namespace pa::app
