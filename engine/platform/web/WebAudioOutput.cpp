/*
 * Keeps the page's audio queue filled with stereo frames rendered by the mixer, or with silence
 * when there is none. Pump runs on the main thread and reaches the playing output through s_open;
 * Fill then asks the page how many frames it lacks, renders that many and pushes them. Open and
 * Close keep s_open and each output's m_open in step, so that at most one output feeds the queue.
 */
#include "engine/platform/web/WebAudioOutput.h"

#include "engine/audio/Mixer.h"
#include "engine/core/World.h"

#include <algorithm>
#include <emscripten.h>

namespace pa {

WebAudioOutput* WebAudioOutput::s_open = nullptr;

namespace {
// The page's side (WebAudio.pre.js).
EM_JS(int, OpenPageAudio, (int rate), { return Module['paAudio']['Open'](rate) ? 1 : 0; });
EM_JS(void, ClosePageAudio, (), { Module['paAudio']['Close'](); });
EM_JS(int, FramesPageAudioNeeds, (), { return Module['paAudio']['Need'](); });
// `frames` reaches the page as a byte address in the program's memory; a later Fill may resize the
// buffer behind it.
EM_JS(void, PushPageAudio, (const float* frames, int count),
      { Module['paAudio']['Push'](frames, count); });
} // namespace

WebAudioOutput::~WebAudioOutput() {
    Close();
}

bool WebAudioOutput::Open() {
    if (m_open) return true;
    m_error.clear();
    const bool made = OpenPageAudio(Mixer::kSampleRate) != 0;
    // A failed Open leaves m_open and s_open untouched, so it can be tried again.
    if (!made) {
        m_error = "the page has no Web Audio";
        if (m_mixer) m_mixer->world().log().Warn("audio: " + m_error + "; running without sound");
        return false;
    }
    // Only one output plays in a page; a second one takes the queue over.
    if (s_open && s_open != this) s_open->m_open = false;
    s_open = this;
    m_open = true;
    if (m_mixer)
        m_mixer->world().log().Info("audio: Web Audio at " + std::to_string(Mixer::kSampleRate) +
                                    " Hz, starting at the first gesture the browser allows");
    return true;
}

void WebAudioOutput::Close() {
    // An output that lost the queue to a second one already has m_open false and returns here,
    // leaving the page's audio to its successor.
    if (!m_open) return;
    m_open = false;
    if (s_open == this) {
        s_open = nullptr;
        ClosePageAudio();
    }
}

std::string WebAudioOutput::driverName() const {
    if (!m_open) return "";
    return emscripten_run_script_string("Module['paAudio']['Kind']()");
}

void WebAudioOutput::Pump() {
    if (s_open) s_open->Fill();
}

void WebAudioOutput::Fill() {
    const int frames = FramesPageAudioNeeds();
    if (frames <= 0) return;
    // Two floats a frame, left and right: 480 frames need 960 floats.
    m_buffer.resize(static_cast<std::size_t>(frames) * 2);
    if (m_mixer)
        m_mixer->Render(m_buffer.data(), frames);
    else
        std::fill(m_buffer.begin(), m_buffer.end(), 0.0f);
    PushPageAudio(m_buffer.data(), frames);
}

} // namespace pa
