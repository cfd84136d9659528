#pragma once

#include "engine/input/InputEvent.h"

#include <array>
#include <cstddef>
#include <memory>

struct ImGuiContext;

namespace pa {

class Window;
class OverlayRenderer;

/// How long the parts of one frame took, in milliseconds; the program measures and feeds them.
struct FrameTimes {
    float frame = 0.0f;
    float update = 0.0f;
    float physics = 0.0f;
    float render = 0.0f;
};

/// The frame-time overlay (Dear ImGui), toggled with F3: the latest and average times of the
/// frame, update, physics and render, and a graph of recent frames.
class FrameOverlay {
public:
    /// Sets up an ImGui context of its own over the window's GL context.
    explicit FrameOverlay(Window& window);
    ~FrameOverlay();
    FrameOverlay(const FrameOverlay&) = delete;
    FrameOverlay& operator=(const FrameOverlay&) = delete;

    /// Whether the GL back end started; a failed overlay draws nothing.
    bool ready() const { return m_ready; }
    /// Shows or hides the overlay when F3 goes down.
    void HandleEvent(const InputEvent& event);
    /// Shows or hides the overlay.
    void SetVisible(bool visible) { m_visible = visible; }
    /// Whether the overlay is shown.
    bool visible() const { return m_visible; }
    /// Records one frame's times.
    void Record(const FrameTimes& times);
    /// Average of the recorded frames (up to the last kHistory).
    FrameTimes Average() const;
    /// Draws the overlay over the current framebuffer when it is shown.
    void Draw();

    static constexpr std::size_t kHistory = 120;

private:
    ImGuiContext* m_context = nullptr;
    std::unique_ptr<OverlayRenderer> m_renderer;
    bool m_ready = false;
    bool m_visible = false;
    std::array<FrameTimes, kHistory> m_history{};
    std::array<float, kHistory> m_frameGraph{};
    std::size_t m_count = 0;
    std::size_t m_next = 0;
};

} // namespace pa
