#pragma once

#include "engine/platform/AudioOutput.h"

#include <cstdint>
#include <string>

namespace pa {

class Mixer;

/// The sound card: opens the default SDL audio output at 48 kHz, stereo float, with a buffer of
/// about 10 ms (by default), and fills it from a Mixer on SDL's audio thread (silence while it
/// plays none). Without a usable device Open fails with the reason logged (in the mixer's world,
/// or on stderr without one), and the program runs on silently.
class SdlAudioDevice final : public AudioOutput {
public:
    static constexpr int kBufferFrames = 512;

    /// Plays what `mixer` renders once opened, `bufferFrames` frames at a time; a mixer must
    /// outlive its time on the open device (see Play).
    explicit SdlAudioDevice(Mixer& mixer, int bufferFrames = kBufferFrames);
    /// Closes the device.
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// Opens the output and starts playing; false, with the reason logged and kept in error(),
    /// when there is no audio driver or device. Opening an open device does nothing.
    bool Open() override;
    /// Stops the audio thread and closes the device; once it returns the mixer is not touched.
    void Close() override;
    /// Switches to `mixer` (nullptr: silence) under the device's lock.
    void Play(Mixer* mixer) override;
    /// True while the device is open.
    bool isOpen() const override { return m_device != 0; }
    /// Why the last Open failed; empty after a success.
    const std::string& error() const override { return m_error; }
    /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...), empty when closed.
    std::string driverName() const override;

private:
    static void Fill(void* self, std::uint8_t* stream, int bytes);
    void Warn(const std::string& message) const;

    Mixer* m_mixer;
    int m_bufferFrames = kBufferFrames;
    std::uint32_t m_device = 0;
    bool m_ownsSubsystem = false;
    std::string m_error;
};

} // namespace pa
