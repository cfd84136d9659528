#pragma once

#include "engine/input/InputEvent.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
/// frame, update, physics and render, and a graph of recent frames. Other tool panels (the
/// inspector) draw in the same ImGui frame; the overlay feeds ImGui the pointer and tells the
/// program which presses its windows take.
class FrameOverlay {
public:
    /// Sets up an ImGui context of its own over the window's GL context.
    explicit FrameOverlay(Window& window);
    ~FrameOverlay();
    FrameOverlay(const FrameOverlay&) = delete;
    FrameOverlay& operator=(const FrameOverlay&) = delete;

    /// Whether the GL back end started; a failed overlay draws nothing.
    bool ready() const { return m_ready; }
    /// Why it did not start (empty when it did).
    const std::string& error() const { return m_error; }
    /// Shows or hides the frame times when F3 goes down and passes the pointer to ImGui; true when
    /// the event belongs to an overlay window (a press over one, its drag and release), so the
    /// game must not get it.
    bool HandleEvent(const InputEvent& event);
    /// Shows or hides the overlay.
    void SetVisible(bool visible) { m_visible = visible; }
    /// Whether the overlay is shown.
    bool visible() const { return m_visible; }
    /// True while a tool window's text field has the keyboard (shortcuts must then wait).
    bool wantsText() const;
    /// True while the pointer is over a tool window (as of the last frame drawn).
    bool pointerOverWindow() const;
    /// Records one frame's times.
    void Record(const FrameTimes& times);
    /// Average of the recorded frames (up to the last kHistory).
    FrameTimes Average() const;
    /// Draws the frame times (when shown) and the ImGui windows panels makes over the current
    /// framebuffer; draws nothing when neither is there.
    void Draw(const std::function<void()>& panels = {});

    static constexpr std::size_t kHistory = 120;

private:
    struct Rect {
        float x0, y0, x1, y1;
    };
    void DrawFrameTimes();
    bool OverWindow(float x, float y) const;

    Window& m_window;
    ImGuiContext* m_context = nullptr;
    std::unique_ptr<OverlayRenderer> m_renderer;
    bool m_ready = false;
    std::string m_error;
    bool m_visible = false;
    std::array<FrameTimes, kHistory> m_history{};
    std::array<float, kHistory> m_frameGraph{};
    std::size_t m_count = 0;
    std::size_t m_next = 0;
    // ImGui reads the pointer once a frame, so each press and release is kept for a frame of its
    // own: a click faster than a frame still lands. Positions have the origin top left, y down.
    static constexpr int kButtons = 3; // primary, secondary, middle (InputEvent's numbers)
    struct PointerState {
        float x = -1.0f;
        float y = -1.0f;
        unsigned held = 0; // bit b: button b is down
    };
    PointerState m_pointer;
    std::deque<PointerState> m_pending;
    unsigned m_capturing = 0; // bit b: a press of button b began over a panel and is still held
    bool m_popupOpen = false; // last frame showed a menu or a dialog: every press is the panels'
    bool m_drewLastFrame = false;
    std::vector<Rect> m_windows; // where last frame's input-taking windows were (top-left origin)
    std::chrono::steady_clock::time_point m_lastFrame{};
};

} // namespace pa
