/*
 * Connects a Mixer to SDL's audio output by a callback that SDL runs on its own thread. Open
 * starts SDL's audio subsystem, opens the device and unpauses it; from then on Fill pulls each
 * buffer from the current mixer until Close. The mixer pointer is shared by both threads, so Play
 * changes it under the device lock while a device is open.
 */
#include "engine/platform/sdl/SdlAudioDevice.h"

#include "engine/audio/Mixer.h"
#include "engine/core/World.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

namespace pa {

SdlAudioDevice::SdlAudioDevice(Mixer& mixer, int bufferFrames)
    : m_mixer(&mixer), m_bufferFrames(bufferFrames) {}

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

bool SdlAudioDevice::Open() {
    if (m_device != 0) return true;
    m_error.clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_error = std::string("no audio driver: ") + SDL_GetError();
        Warn("audio: " + m_error + "; running without sound");
        return false;
    }
    m_ownsSubsystem = true;
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // SDL holds this in 16 bits, so the frame count must not exceed 65535.
    want.samples = static_cast<Uint16>(m_bufferFrames);
    want.callback = &SdlAudioDevice::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the mixer always
    // renders 48 kHz stereo float.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        // The driver's name and SDL's error are read before the subsystem is shut down, while they
        // still describe this failure.
        const char* driver = SDL_GetCurrentAudioDriver();
        m_error = std::string("no audio device (driver ") + (driver ? driver : "none") +
                  "): " + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsSubsystem = false;
        Warn("audio: " + m_error + "; running without sound");
        return false;
    }
    const std::string playing = "audio: playing through " + driverName() + " at " +
                                std::to_string(have.freq) + " Hz, " + std::to_string(have.samples) +
                                " frames a buffer";
    if (m_mixer) m_mixer->world().log().Info(playing);
    // SDL opens devices paused; the callback starts running only after this.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device); // waits for the audio thread to finish
        m_device = 0;
    }
    // Tracked apart from the device so that SDL's count of subsystem starts is given back exactly
    // once, even when Close is called again by the destructor.
    if (m_ownsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsSubsystem = false;
    }
}

void SdlAudioDevice::Play(Mixer* mixer) {
    // With no device open there is no callback to race with, so no lock is needed.
    if (m_device == 0) {
        m_mixer = mixer;
        return;
    }
    SDL_LockAudioDevice(m_device); // the callback is between buffers while it is held
    m_mixer = mixer;
    SDL_UnlockAudioDevice(m_device);
}

void SdlAudioDevice::Warn(const std::string& message) const {
    if (m_mixer)
        m_mixer->world().log().Warn(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

std::string SdlAudioDevice::driverName() const {
    const char* name = m_device != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

void SdlAudioDevice::Fill(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    if (!device->m_mixer) {
        // Zero bytes are silence in float samples.
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    // A frame is two floats, 8 bytes: a buffer of 4096 bytes holds 512 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    device->m_mixer->Render(reinterpret_cast<float*>(stream), frames);
}

} // namespace pa
