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
    /// Press and release at one point within one frame; true when the overlay kept both.
    bool Tap(float x, float yFromTop) {
        const bool down = m_overlay->HandleEvent(At(InputEvent::Kind::MouseDown, x, yFromTop));
        const bool up = m_overlay->HandleEvent(At(InputEvent::Kind::MouseUp, x, yFromTop));
        EXPECT_EQ(down, up);
        return down && up;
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
