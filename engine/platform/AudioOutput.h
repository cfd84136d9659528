#pragma once

#include <string>

namespace pa {

/// The sound card as the program sees it: once open it pulls 48 kHz stereo float from the Mixer
/// it was made for, on a thread or callback of the platform's own. Without a usable device Open
/// fails with the reason logged, and the program runs on silently.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    /// Opens the output and starts playing; false, with the reason logged and kept in error(),
    /// when there is no audio driver or device. Opening an open output does nothing.
    virtual bool Open() = 0;
    /// Stops playing; once it returns the mixer is not touched.
    virtual void Close() = 0;
    /// True while the output is open.
    virtual bool isOpen() const = 0;
    /// Why the last Open failed; empty after a success.
    virtual const std::string& error() const = 0;
    /// The driver in use ("pulseaudio", "alsa", "dummy", ...), empty when closed.
    virtual std::string driverName() const = 0;
};

} // namespace pa
