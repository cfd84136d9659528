#pragma once

#include "engine/platform/AudioOutput.h"

#include <string>
#include <vector>

namespace pa {

class Mixer;

/// Web Audio fed from the page's main thread: an AudioWorklet plays a queue of stereo frames
/// that the mixer renders once per animation frame (Pump), a little ahead of the audio clock.
/// Where the page has no AudioWorklet (a page served without a secure context), a
/// ScriptProcessorNode plays the same queue. Browsers start a page's audio suspended; the
/// context is resumed at every gesture the browser counts as one (a touch's end, a pointer's or
/// the mouse's release, a click, a key) until it runs, so the first tap on a phone starts it.
class WebAudioOutput final : public AudioOutput {
public:
    /// Plays what `mixer` renders once opened; the mixer must outlive its time on the output.
    explicit WebAudioOutput(Mixer& mixer) : m_mixer(&mixer) {}
    /// Closes the output.
    ~WebAudioOutput() override;
    WebAudioOutput(const WebAudioOutput&) = delete;
    WebAudioOutput& operator=(const WebAudioOutput&) = delete;

    /// Makes the page's audio context (suspended until a gesture where the browser says so);
    /// false, with the reason logged, where the page has no Web Audio.
    bool Open() override;
    /// Stops the context; the mixer is not touched afterwards.
    void Close() override;
    /// Renders from `mixer` (nullptr: silence) from the next pump on.
    void Play(Mixer* mixer) override { m_mixer = mixer; }
    /// True while the output is open.
    bool isOpen() const override { return m_open; }
    /// Why the last Open failed; empty after a success.
    const std::string& error() const override { return m_error; }
    /// "web-audio-worklet" or "web-audio-script-processor" once running, "web-audio" before.
    std::string driverName() const override;

    /// Renders what the open output's queue lacks; the platform calls it after every frame.
    static void Pump();

private:
    void Fill();

    static WebAudioOutput* s_open;
    Mixer* m_mixer;
    bool m_open = false;
    std::string m_error;
    std::vector<float> m_buffer;
};

} // namespace pa
