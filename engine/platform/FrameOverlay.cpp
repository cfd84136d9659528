/*
 * Draws tool windows with an ImGui context of its own and decides whether a pointer event belongs
 * to them or to the game. HandleEvent queues button changes between frames, Draw feeds one queued
 * state to ImGui and afterwards notes where the windows ended up, and the next events are judged
 * against that layout. Frame timings go into a ring buffer that the average and the graph read.
 * Methods that touch ImGui switch to this context and then put the caller's back, so another
 * context can coexist.
 */
#include "engine/platform/FrameOverlay.h"

#include "engine/platform/OverlayRenderer.h"
#include "engine/platform/Window.h"

#include <algorithm>
#include <cfloat>
#include <imgui.h>
#include <imgui_internal.h>

namespace pa {

// Both the platform binding and the renderer attach to whichever ImGui context is current, so the
// new one is made current first. If the renderer fails, the binding is undone here and m_ready
// stays false, which tells the destructor there is nothing to detach.
FrameOverlay::FrameOverlay(Window& window) : m_window(window) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    // Without file names ImGui keeps no settings or log on disk, so window positions last only as
    // long as the context.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    const bool attached = window.AttachOverlay();
    if (attached) m_renderer = std::make_unique<OverlayRenderer>();
    m_ready = attached && m_renderer->ready();
    if (!attached) m_error = "the platform side of the overlay did not start";
    if (attached && !m_ready) {
        m_error = m_renderer->error();
        m_renderer.reset();
        window.DetachOverlay();
    }
    // With no earlier context, this one stays current.
    ImGui::SetCurrentContext(previous ? previous : m_context);
}

FrameOverlay::~FrameOverlay() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_context);
    if (m_ready) {
        m_renderer.reset();
        m_window.DetachOverlay();
    }
    ImGui::DestroyContext(m_context);
    // When this context was the current one it has just been destroyed, so it must not be made
    // current again.
    if (previous != m_context) ImGui::SetCurrentContext(previous);
}

bool FrameOverlay::HandleEvent(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    if (event.kind == Kind::KeyDown && event.key == Key::F3) m_visible = !m_visible;
    if (event.kind != Kind::MouseMove && event.kind != Kind::MouseDown &&
        event.kind != Kind::MouseUp)
        return false;
    const float x = event.x;
    // Flips the bottom-left origin to ImGui's top-left one: in a drawable 960 high, y = 0 becomes
    // 959 and y = 959 becomes 0.
    const float y = static_cast<float>(m_window.drawableHeight()) - 1.0f - event.y;
    // Motion adds no queue entry; it moves the newest state, so the queue grows with button events
    // alone.
    if (event.kind == Kind::MouseMove || event.button < 0 || event.button >= kButtons) {
        PointerState& latest = m_pending.empty() ? m_pointer : m_pending.back();
        latest.x = x;
        latest.y = y;
        return m_capturing != 0;
    }
    const unsigned bit = 1u << event.button;
    const bool held = event.kind == Kind::MouseDown;
    // The change applies to the state after everything queued, not to what ImGui last saw. With
    // button 0 held (1), pressing button 1 gives 3, and releasing button 0 then leaves 2.
    const unsigned queued = m_pending.empty() ? m_pointer.held : m_pending.back().held;
    const unsigned next = held ? (queued | bit) : (queued & ~bit);
    if (next == queued && !m_pending.empty())
        m_pending.back() = {x, y, next};
    else
        m_pending.push_back({x, y, next});
    if (held) {
        // An open menu or dialog takes every press: ImGui closes a menu on a press beside it,
        // and a dialog keeps the rest of the window from being used.
        const bool taken = m_drewLastFrame && (m_popupOpen || OverWindow(x, y));
        m_capturing = taken ? (m_capturing | bit) : (m_capturing & ~bit);
        return taken;
    }
    // A release goes to whoever took the press, wherever the pointer is by now, so neither side is
    // left with a button stuck down.
    const bool captured = (m_capturing & bit) != 0;
    m_capturing &= ~bit;
    return captured;
}

bool FrameOverlay::wantsText() const {
    if (!m_context) return false;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_context);
    const bool typing = ImGui::GetIO().WantTextInput;
    ImGui::SetCurrentContext(previous);
    return typing;
}

bool FrameOverlay::pointerOverWindow() const {
    return m_drewLastFrame && OverWindow(m_pointer.x, m_pointer.y);
}

// Right and bottom edges are exclusive, so windows that touch do not both claim the shared edge.
bool FrameOverlay::OverWindow(float x, float y) const {
    return std::any_of(m_windows.begin(), m_windows.end(), [&](const Rect& r) {
        return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
    });
}

// m_next is the slot written next, which is also the oldest entry once the ring is full.
void FrameOverlay::Record(const FrameTimes& times) {
    m_history[m_next] = times;
    m_next = (m_next + 1) % kHistory;
    m_count = std::min(m_count + 1, kHistory);
}

FrameTimes FrameOverlay::Average() const {
    FrameTimes sum;
    if (m_count == 0) return sum;
    for (std::size_t i = 0; i < m_count; ++i) {
        // Walks back from the newest entry. Adding kHistory first keeps the unsigned index from
        // wrapping below zero: m_next = 0, i = 0 gives slot 119.
        const FrameTimes& t = m_history[(m_next + kHistory - 1 - i) % kHistory];
        sum.frame += t.frame;
        sum.update += t.update;
        sum.physics += t.physics;
        sum.render += t.render;
    }
    float n = static_cast<float>(m_count);
    return {sum.frame / n, sum.update / n, sum.physics / n, sum.render / n};
}

void FrameOverlay::Draw(const std::function<void()>& panels) {
    if ((!m_visible && !panels) || !m_ready) {
        m_drewLastFrame = false;
        m_popupOpen = false;
        m_windows.clear();
        // With nothing drawn, the queue collapses to its last state, so stale clicks are not
        // replayed later but the held buttons stay right.
        if (!m_pending.empty()) m_pointer = m_pending.back();
        m_pending.clear();
        return;
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    // Display size is in drawable pixels at scale 1, the same units as the pointer positions and
    // the stored window rectangles.
    io.DisplaySize = ImVec2(static_cast<float>(m_window.drawableWidth()),
                            static_cast<float>(m_window.drawableHeight()));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    const auto now = std::chrono::steady_clock::now();
    const float dt = m_lastFrame == std::chrono::steady_clock::time_point{}
                         ? 1.0f / 60.0f
                         : std::chrono::duration<float>(now - m_lastFrame).count();
    m_lastFrame = now;
    // ImGui needs a time step above zero, even if two frames share a clock reading.
    io.DeltaTime = std::max(dt, 1e-4f);
    if (!m_pending.empty()) {
        m_pointer = m_pending.front();
        m_pending.pop_front();
    }
    // x stays at -1 until a pointer event arrives; -FLT_MAX is ImGui's way of saying there is no
    // mouse.
    io.MousePos =
        m_pointer.x < 0.0f ? ImVec2(-FLT_MAX, -FLT_MAX) : ImVec2(m_pointer.x, m_pointer.y);
    for (int b = 0; b < kButtons; ++b)
        io.MouseDown[b] = (m_pointer.held & (1u << b)) != 0;
    ImGui::NewFrame();

    if (m_visible) DrawFrameTimes();
    if (panels) panels();

    ImGui::Render();
    // After Render the unused fallback window is inactive, so only real windows remain.
    m_windows.clear();
    for (const ImGuiWindow* w : m_context->Windows) {
        // Windows flagged NoInputs, such as the frame times, are left out, so presses over them
        // reach the game.
        if (!w->Active || w->Hidden || (w->Flags & ImGuiWindowFlags_NoInputs)) continue;
        m_windows.push_back({w->Pos.x, w->Pos.y, w->Pos.x + w->Size.x, w->Pos.y + w->Size.y});
    }
    m_popupOpen = !m_context->OpenPopupStack.empty();
    m_drewLastFrame = true;
    m_renderer->Render(*ImGui::GetDrawData());
    if (previous && previous != m_context) ImGui::SetCurrentContext(previous);
}

void FrameOverlay::DrawFrameTimes() {
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("Frame times", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoInputs);
    const FrameTimes& last = m_history[(m_next + kHistory - 1) % kHistory];
    FrameTimes avg = Average();
    ImGui::Text("          last    avg (ms)");
    ImGui::Text("frame   %6.2f  %6.2f", last.frame, avg.frame);
    ImGui::Text("update  %6.2f  %6.2f", last.update, avg.update);
    ImGui::Text("physics %6.2f  %6.2f", last.physics, avg.physics);
    ImGui::Text("render  %6.2f  %6.2f", last.render, avg.render);
    ImGui::Text("fps     %6.1f", avg.frame > 0.0f ? 1000.0f / avg.frame : 0.0f);
    // Unrolls the ring oldest first for the plot: with 3 entries and m_next = 3, i = 0 reads slot
    // 0; when full, it starts at m_next.
    for (std::size_t i = 0; i < kHistory; ++i) {
        m_frameGraph[i] =
            i < m_count ? m_history[(m_next + kHistory - m_count + i) % kHistory].frame : 0.0f;
    }
    ImGui::PlotLines("##frames", m_frameGraph.data(), static_cast<int>(m_count), 0, nullptr, 0.0f,
                     33.3f, ImVec2(220, 48));
    ImGui::End();
}

} // namespace pa
