// Tool windows in a real (offscreen) window: which presses the overlay keeps from the game, and
// that a quick click on a tool window still lands.
#include "app/editor/ObjectEditor.h"
#include "engine/platform/FrameOverlay.h"
#include "engine/platform/Window.h"
#include "tests/support/TestWorld.h"
#include "tests/window/WindowFixture.h"

#include <gtest/gtest.h>
#include <imgui.h>

namespace pa::app {
namespace {

class ToolWindowInput : public test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        m_overlay = std::make_unique<FrameOverlay>(*m_window);
        if (!m_overlay->ready())
            GTEST_SKIP() << "the overlay cannot start here: " << m_overlay->error();
    }

    /// A pointer event at x, y measured from the top left, as ImGui places its windows.
    InputEvent At(InputEvent::Kind kind, float x, float yFromTop) const {
        InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = static_cast<float>(m_window->drawableHeight()) - 1.0f - yFromTop;
        return e;
    }
    /// Press and release of a button at one point within one frame; true when the overlay kept
    /// both.
    bool Tap(float x, float yFromTop, int button = 0) {
        InputEvent down = At(InputEvent::Kind::MouseDown, x, yFromTop);
        InputEvent up = At(InputEvent::Kind::MouseUp, x, yFromTop);
        down.button = up.button = button;
        const bool kept = m_overlay->HandleEvent(down);
        const bool released = m_overlay->HandleEvent(up);
        EXPECT_EQ(kept, released);
        return kept && released;
    }

    std::unique_ptr<FrameOverlay> m_overlay;
};

TEST_F(ToolWindowInput, PanelKeepsItsPressesAndAQuickClickLands) {
    int clicks = 0;
    const auto panel = [&] {
        ImGui::SetNextWindowPos(ImVec2(100, 100));
        ImGui::SetNextWindowSize(ImVec2(200, 100));
        ImGui::Begin("Panel", nullptr, ImGuiWindowFlags_NoDecoration);
        if (ImGui::Button("Go", ImVec2(180, 80))) ++clicks;
        ImGui::End();
    };
    m_overlay->Draw(panel);
    m_overlay->Draw(panel);

    EXPECT_FALSE(Tap(400, 500)); // off the panel: the game's
    m_overlay->Draw(panel);
    EXPECT_TRUE(Tap(150, 150));
    for (int i = 0; i < 4; ++i)
        m_overlay->Draw(panel);
    EXPECT_EQ(clicks, 1);

    // A press that starts on the panel keeps its drag and release, wherever they go.
    EXPECT_TRUE(m_overlay->HandleEvent(At(InputEvent::Kind::MouseDown, 150, 150)));
    m_overlay->Draw(panel);
    EXPECT_TRUE(m_overlay->HandleEvent(At(InputEvent::Kind::MouseMove, 400, 500)));
    m_overlay->Draw(panel);
    EXPECT_TRUE(m_overlay->HandleEvent(At(InputEvent::Kind::MouseUp, 400, 500)));
    m_overlay->Draw(panel);
    EXPECT_FALSE(m_overlay->HandleEvent(At(InputEvent::Kind::MouseMove, 150, 150)));

    // A press that starts in the game stays the game's when it moves over the panel.
    EXPECT_FALSE(m_overlay->HandleEvent(At(InputEvent::Kind::MouseDown, 400, 500)));
    m_overlay->Draw(panel);
    EXPECT_FALSE(m_overlay->HandleEvent(At(InputEvent::Kind::MouseMove, 150, 150)));
    m_overlay->Draw(panel);
    EXPECT_FALSE(m_overlay->HandleEvent(At(InputEvent::Kind::MouseUp, 150, 150)));
    m_overlay->Draw(panel);

    // Once the panel is gone, its place is the game's again.
    m_overlay->Draw();
    EXPECT_FALSE(Tap(150, 150));
}

// The secondary and middle buttons reach the panels too (a right click opens a context menu),
// and while a menu or a dialog is open every press is the panels': the press that closes a menu
// or lands beside a dialog never reaches the game or the scene view.
TEST_F(ToolWindowInput, EveryButtonReachesThePanelsAndAnOpenMenuTakesEveryPress) {
    int menus = 0;
    int chosen = 0;
    bool dialog = false;
    const auto panel = [&] {
        ImGui::SetNextWindowPos(ImVec2(100, 100));
        ImGui::SetNextWindowSize(ImVec2(200, 100));
        ImGui::Begin("Panel", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::Button("Item", ImVec2(180, 80));
        if (ImGui::BeginPopupContextItem("menu")) {
            ++menus;
            if (ImGui::MenuItem("Choose")) ++chosen;
            ImGui::EndPopup();
        }
        ImGui::End();
        if (dialog) ImGui::OpenPopup("Dialog");
        dialog = false;
        if (ImGui::BeginPopupModal("Dialog", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            if (ImGui::Button("Close")) ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
    };
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            m_overlay->Draw(panel);
    };
    frames(2);
    EXPECT_FALSE(Tap(400, 500, 1)) << "a right click beside every panel is the game's";
    frames(3);
    EXPECT_EQ(menus, 0);
    EXPECT_TRUE(Tap(150, 150, 1));
    EXPECT_TRUE(Tap(150, 150, 2));
    frames(4);
    EXPECT_GT(menus, 0) << "the right click opened the item's menu";
    // The menu opens at the pointer; a press beside it closes it and is still the panels'.
    EXPECT_TRUE(Tap(400, 500));
    frames(4);
    const int shown = menus;
    frames(2);
    EXPECT_EQ(menus, shown) << "the press beside the menu closed it";
    EXPECT_FALSE(Tap(400, 500)) << "with the menu closed the place is the game's again";
    frames(2);

    dialog = true;
    frames(3);
    EXPECT_TRUE(Tap(20, 20)) << "beside an open dialog";
    EXPECT_TRUE(Tap(400, 500, 1));
    frames(3);
    EXPECT_EQ(chosen, 0);
}

TEST_F(ToolWindowInput, FrameTimesLetPressesThroughAndTheObjectEditorKeepsThem) {
    m_overlay->HandleEvent({InputEvent::Kind::KeyDown, Key::F3});
    m_overlay->Draw();
    m_overlay->Draw();
    EXPECT_FALSE(Tap(20, 20)); // the frame-time panel takes no input

    test::TestWorld world;
    world->CreateObject("Alpha");
    ObjectEditor inspector;
    inspector.HandleEvent({InputEvent::Kind::KeyDown, Key::F4});
    ASSERT_TRUE(inspector.visible());
    const auto panels = [&] { inspector.Draw(world.world()); };
    m_overlay->Draw(panels);
    m_overlay->Draw(panels);
    const float w = static_cast<float>(m_window->drawableWidth());
    const float h = static_cast<float>(m_window->drawableHeight());
    EXPECT_TRUE(Tap(w * 0.7f, h * 0.5f));
    m_overlay->Draw(panels);
    EXPECT_FALSE(Tap(w * 0.1f, h * 0.95f));

    inspector.HandleEvent({InputEvent::Kind::KeyDown, Key::F4});
    EXPECT_FALSE(inspector.visible());
    m_overlay->Draw();
    EXPECT_FALSE(Tap(w * 0.7f, h * 0.5f));
}

} // namespace
} // namespace pa::app
