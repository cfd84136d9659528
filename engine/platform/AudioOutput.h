#pragma once

#include <string>

namespace pa {

class Mixer;

/// The sound card as the program sees it: once open it pulls 48 kHz stereo float from the Mixer
/// it plays (first the one it was made for), on a thread or callback of the platform's own.
/// Without a usable device Open fails with the reason logged, and the program runs on silently.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    /// Opens the output and starts playing; false, with the reason logged and kept in error(),
    /// when there is no audio driver or device. Opening an open output does nothing.
    virtual bool Open() = 0;
    /// Stops playing; once it returns the mixer is not touched.
    virtual void Close() = 0;
    /// Renders from `mixer` from the next buffer on, or silence for nullptr; once it returns the
    /// mixer played before is not touched. A program hands its one open output from world to
    /// world this way: a device closed and opened again for every world clicks, and in the
    /// browser a closed device can still be called back once.
    virtual void Play(Mixer* mixer) = 0;
    /// True while the output is open.
    virtual bool isOpen() const = 0;
    /// Why the last Open failed; empty after a success.
    virtual const std::string& error() const = 0;
    /// The driver in use ("pulseaudio", "alsa", "dummy", ...), empty when closed.
    virtual std::string driverName() const = 0;
};

} // namespace pa
