#include "engine/platform/FrameOverlay.h"

#include "engine/platform/OverlayRenderer.h"
#include "engine/platform/Window.h"

#include <algorithm>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace pa {

FrameOverlay::FrameOverlay(Window& window) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    bool sdlOk = ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext());
    if (sdlOk) m_renderer = std::make_unique<OverlayRenderer>();
    m_ready = sdlOk && m_renderer->ready();
    if (sdlOk && !m_ready) {
        m_renderer.reset();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::SetCurrentContext(previous ? previous : m_context);
}

FrameOverlay::~FrameOverlay() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_context);
    if (m_ready) {
        m_renderer.reset();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(m_context);
    if (previous != m_context) ImGui::SetCurrentContext(previous);
}

void FrameOverlay::HandleEvent(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::KeyDown && event.key == Key::F3) m_visible = !m_visible;
}

void FrameOverlay::Record(const FrameTimes& times) {
    m_history[m_next] = times;
    m_next = (m_next + 1) % kHistory;
    m_count = std::min(m_count + 1, kHistory);
}

FrameTimes FrameOverlay::Average() const {
    FrameTimes sum;
    if (m_count == 0) return sum;
    for (std::size_t i = 0; i < m_count; ++i) {
        const FrameTimes& t = m_history[(m_next + kHistory - 1 - i) % kHistory];
        sum.frame += t.frame;
        sum.update += t.update;
        sum.physics += t.physics;
        sum.render += t.render;
    }
    float n = static_cast<float>(m_count);
    return {sum.frame / n, sum.update / n, sum.physics / n, sum.render / n};
}

void FrameOverlay::Draw() {
    if (!m_visible || !m_ready) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_context);
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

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
    for (std::size_t i = 0; i < kHistory; ++i) {
        m_frameGraph[i] =
            i < m_count ? m_history[(m_next + kHistory - m_count + i) % kHistory].frame : 0.0f;
    }
    ImGui::PlotLines("##frames", m_frameGraph.data(), static_cast<int>(m_count), 0, nullptr, 0.0f,
                     33.3f, ImVec2(220, 48));
    ImGui::End();

    ImGui::Render();
    m_renderer->Render(*ImGui::GetDrawData());
    if (previous && previous != m_context) ImGui::SetCurrentContext(previous);
}

} // namespace pa
