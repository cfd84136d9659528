#pragma once

#include "app/CommandLine.h"
#include "engine/platform/FixedSteps.h"
#include "engine/platform/FrameOverlay.h"
#include "engine/render/FrameMemo.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Preferences.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pa {
class AudioOutput;
class Platform;
class Window;
class World;
} // namespace pa

namespace pa::app {

class ObjectEditor;
struct Running;

/// The windowed program between frames: everything a frame needs lives here, so the platform
/// can call Frame from a loop of its own (a desktop loop, a browser's animation frames).
/// The world steps by the same fixed 1/60 s as headless runs, as many steps as the real time
/// since the last frame holds (a few at most), so a recorded session replays headless exactly.
class WindowedLoop {
public:
    /// Takes the opened window; nothing runs before Open.
    WindowedLoop(const Options& options, Platform& platform, std::unique_ptr<Window> window);
    /// Writes --dump of the running world when it was not written yet.
    ~WindowedLoop();
    WindowedLoop(const WindowedLoop&) = delete;
    WindowedLoop& operator=(const WindowedLoop&) = delete;

    /// Checks the renderer and the overlay, opens the in-memory store and the first build; 0 when
    /// ready, else the exit code with the reason printed.
    int Open();
    /// Reads the input, runs the world steps that are due, draws and shows one frame (nothing
    /// while the window is hidden); false once the player quits.
    bool Frame();
    /// Ends the run: writes --dump of the running world and closes the --record file. Returns
    /// false (with the reason printed) when the dump cannot be written.
    bool Finish();

    /// The running build's world.
    World& world();
    /// The running build's id.
    const std::string& build() const;
    /// The window drawn into.
    Window& window() { return *m_window; }
    /// World steps the last frame ran.
    int lastSteps() const { return m_lastSteps; }
    /// Milliseconds those steps took (bots included, drawing not).
    double lastStepsMs() const { return m_lastStepsMs; }
    /// Whether the last frame was drawn (not while the window was hidden, nor when it would have
    /// drawn the picture the window already shows).
    bool lastDrawn() const { return m_lastDrawn; }

private:
    void FollowDrawableSize();
    /// Plays run's mixer through the audio output and, once the window has shown a frame, hears it.
    void Listen(Running& run);
    /// Opens the audio output if it is not open and starts run's music.
    void Hear(Running& run);
    void Switch(const std::string& build);
    /// Titles the window for run, with the note that progress is not saved once it was told.
    void ShowTitle(const Running& run);
    /// Tells the player, once, when the store refuses to save progress.
    void TellIfUnsaved();

    const Options m_options;
    Platform& m_platform;
    std::unique_ptr<Window> m_window;
    Renderer m_renderer;
    FrameMemo m_memo; // what the window shows, so that a frame that would change nothing rests
    FrameOverlay m_overlay;
    std::unique_ptr<ObjectEditor> m_inspector;
    std::optional<Preferences> m_memoryStore;
    std::unique_ptr<Running> m_run;
    // One output for the whole run, handed from world to world; declared after m_run so that it
    // stops before any world's mixer goes.
    std::unique_ptr<AudioOutput> m_audio;
    std::vector<InputEvent> m_events;
    FixedSteps m_steps;
    double m_last = 0.0;
    int m_knownWidth = 0; // the drawable size the running world was last told
    int m_knownHeight = 0;
    bool m_finished = false;
    bool m_toldUnsaved = false;
    int m_lastSteps = 0;
    double m_lastStepsMs = 0.0;
    bool m_lastDrawn = false;
    double m_lastDrawnAt = -1e9;
    bool m_shownFrame = false; // the audio output opens after the first frame shown
};

/// Opens the platform's window and runs the hub (or the build given with --game) in the
/// platform's frame loop until the player quits; Esc in a game returns to the hub. Returns the
/// exit code (never, where the platform's loop outlives the call). `afterFrame`, when given, sees
/// the loop after every frame (the page reports progress and timings through it).
int RunWindowed(const Options& options, Platform& platform,
                std::function<void(WindowedLoop&)> afterFrame = {});

/// Steps a build to game time --at and writes the frame to --screenshot, with or without a
/// display (the platform gives an offscreen context). Returns the exit code.
int RunScreenshot(const Options& options, Platform& platform);

} // namespace pa::app
