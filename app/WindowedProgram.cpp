#include "app/WindowedProgram.h"

#include "app/BuildOptions.h"
#include "app/GameModules.h"
#include "app/Session.h"
#include "app/editor/ObjectEditor.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/WorldDump.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/platform/FrameOverlay.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderToPng.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/Preferences.h"
#include "games/common/AppRequests.h"
#include "games/common/Progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

namespace pa::app {

namespace {
constexpr const char* kHubBuild = "hub";
constexpr double kHiddenWait = 0.1;  // how long a hidden window sleeps between looks at its events
constexpr double kRedrawEvery = 1.0; // seconds between pictures drawn afresh though unchanged
constexpr double kRestingFps = 60.0; // the pace of frames not drawn where no frame cap is set

float Millis(double from, double to) {
    return static_cast<float>((to - from) * 1000.0);
}

/// Background music for the whole run of a build: the hub's calm loop or the games' livelier one.
void StartMusic(World& w, bool hub) {
    const char* path = hub ? "data/shell/music/Hub.json" : "data/shell/music/Game.json";
    try {
        Asset& clip =
            w.Service<AssetDatabase>().LoadAsset(path, TypeRegistry::Global().Of<SoundClip>());
        SceneObject& o = w.CreateObject("Music");
        w.DontDestroyOnLoad(o);
        auto& source = o.AddComponent<AudioSource>();
        source.clip = AssetRef<SoundClip>(dynamic_cast<SoundClip*>(&clip));
        source.music = true;
        source.loop = true;
        source.Play();
    } catch (const std::exception& e) {
        w.log().Error(std::string("music: ") + e.what());
    }
}

} // namespace

/// One build running in the window: its session and its bot.
struct Running {
    std::unique_ptr<Session> session;
    std::unique_ptr<Bot> bot;
    std::string build;
    std::string title; // the window's title while it runs
};

namespace {

std::unique_ptr<Running> Start(const Options& base, const std::string& build, bool first,
                               Platform& platform, std::string& error, int& code) {
    const Options o = OptionsForBuild(base, build, first);
    auto run = std::make_unique<Running>();
    run->build = build;
    run->session = Session::Open(o, error, code);
    if (!run->session) return nullptr;
    World& w = run->session->world();
    // Touch-steered games play with a mouse, unless the machine has a touch screen of its own.
    w.Service<Input>().SetMouseAsTouch(!platform.HasTouchScreen());
    // The settings switches apply the stored choice when they start; until then, honour it.
    const Progress progress(w);
    auto& mixer = w.Service<Mixer>();
    mixer.SetChannelVolume(Mixer::Channel::Sound, progress.Sound() != 0 ? 1.0f : 0.0f);
    mixer.SetChannelVolume(Mixer::Channel::Music, progress.Music() != 0 ? 1.0f : 0.0f);
    if (base.bot) run->bot = MakeBot(build);
    run->title = "Pocket Arcade";
    const auto& list = w.Service<SceneManager>().build();
    if (build != kHubBuild && !list.title.empty()) run->title += " - " + list.title;
    return run;
}

bool WriteDump(World& w, const std::string& path) {
    std::ofstream out(path);
    out << DumpWorld(w).dump(2) << "\n";
    out.flush();
    if (out) return true;
    std::fprintf(stderr, "arcade: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

WindowedLoop::WindowedLoop(const Options& options, Platform& platform,
                           std::unique_ptr<Window> window)
    : m_options(options), m_platform(platform), m_window(std::move(window)), m_overlay(*m_window),
      m_inspector(std::make_unique<ObjectEditor>()) {}

WindowedLoop::~WindowedLoop() {
    Finish();
}

int WindowedLoop::Open() {
    if (!m_renderer.ready()) {
        std::fprintf(stderr, "arcade: the renderer cannot start: %s\n", m_renderer.error().c_str());
        return 1;
    }
    if (!m_overlay.ready())
        std::fprintf(stderr, "arcade: F3 and F4 are not available: %s\n",
                     m_overlay.error().c_str());
    // Progress kept in memory lives while one of its connections is open: this one spans the run.
    try {
        if (m_options.prefs == ":memory:")
            m_memoryStore = Preferences::OpenSharedInMemory(kWindowMemoryStore);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "arcade: %s\n", e.what());
        return 1;
    }
    const std::string first = m_options.game.empty() ? kHubBuild : m_options.game;
    std::string error;
    int code = 0;
    m_run = Start(m_options, first, true, m_platform, error, code);
    if (!m_run) {
        std::fprintf(stderr, "arcade: %s\n", error.c_str());
        return code;
    }
    Listen(*m_run);
    m_last = m_platform.Seconds();
    return 0;
}

void WindowedLoop::Listen(Running& run) {
    World& w = run.session->world();
    ShowTitle(run);
    auto& mixer = w.Service<Mixer>();
    if (!m_audio) m_audio = m_platform.CreateAudioOutput(mixer);
    m_audio->Play(&mixer);
    // Opening the output can take a good part of a second: the first picture does not wait for it.
    if (m_shownFrame) Hear(run);
}

void WindowedLoop::Hear(Running& run) {
    if (m_audio->isOpen() || m_audio->Open())
        StartMusic(run.session->world(), run.build == kHubBuild);
}

void WindowedLoop::ShowTitle(const Running& run) {
    m_window->SetTitle(m_toldUnsaved ? run.title + " - progress cannot be saved" : run.title);
}

void WindowedLoop::TellIfUnsaved() {
    if (m_toldUnsaved) return;
    World& w = world();
    const std::string failure = w.Service<PreferenceStore>().writes().Failure();
    if (failure.empty()) return;
    // Once per run: the game plays on, and the title says so for the rest of the run.
    m_toldUnsaved = true;
    w.log().Warn("progress cannot be saved: " + failure);
    ShowTitle(*m_run);
}

World& WindowedLoop::world() {
    return m_run->session->world();
}

const std::string& WindowedLoop::build() const {
    return m_run->build;
}

void WindowedLoop::FollowDrawableSize() {
    // The size goes to the world as an input event, so a recording carries it and its replay
    // sees the screen the player saw. It is read every frame rather than taken from the system's
    // resize events, which can come before the surface has its new size, or never.
    const int width = m_window->drawableWidth();
    const int height = m_window->drawableHeight();
    if (width == m_knownWidth && height == m_knownHeight) return;
    if (width <= 0 || height <= 0) return;
    m_knownWidth = width;
    m_knownHeight = height;
    InputEvent e;
    e.kind = InputEvent::Kind::Resize;
    e.x = static_cast<float>(width);
    e.y = static_cast<float>(height);
    world().Service<Input>().Feed(e);
}

bool WindowedLoop::Frame() {
    const double frameStart = m_platform.Seconds();
    World& w = world();
    Input& input = w.Service<Input>();
    m_events.clear();
    m_window->PollEvents(m_events);
    bool quit = false;
    std::optional<std::string> next;
    for (const InputEvent& e : m_events) {
        m_inspector->HandleEvent(e);
        // A press on a tool window (and its drag and release) is the overlay's, not the game's.
        if (m_overlay.HandleEvent(e)) continue;
        if (e.kind == InputEvent::Kind::Quit) quit = true;
        // The loop tells the world its size itself (FollowDrawableSize).
        if (e.kind == InputEvent::Kind::Resize) continue;
        if (e.kind == InputEvent::Kind::KeyDown && e.key == Key::Escape) {
            if (m_run->build != kHubBuild) next = kHubBuild; // the hub asks before quitting
        }
        input.Feed(e);
    }
    if (quit) return false;
    const double elapsed = frameStart - m_last;
    m_last = frameStart;
    m_lastSteps = 0;
    m_lastStepsMs = 0.0;
    m_lastDrawn = false;
    if (!m_window->visible()) {
        m_memo.Forget(); // shown again, the window gets a fresh picture
        // Hidden or minimised: no drawing and no game time; the world resumes where it was.
        m_steps.Reset();
        m_window->WaitForEvents(kHiddenWait);
        m_last = m_platform.Seconds(); // the wait is no game time either
        return true;
    }
    FollowDrawableSize();

    auto& requests = w.Service<AppRequests>();
    const double updateStart = m_platform.Seconds();
    float physics = 0.0f;
    bool quitAsked = false;
    m_lastSteps = m_steps.Run(
        elapsed, [this] { return m_platform.Seconds(); },
        [&] {
            if (m_run->bot) m_run->bot->BeforeFrame(w);
            w.Step(static_cast<float>(FixedSteps::kStep));
            physics += w.lastFixedStepMs();
            quitAsked = requests.quitRequested();
            if (auto build = requests.TakeBuild()) next = *build;
            return !quitAsked && !next; // the steps still due belong to the next build
        });
    if (quitAsked) return false;
    TellIfUnsaved();
    const double renderStart = m_platform.Seconds();
    m_lastStepsMs = Millis(updateStart, renderStart);
    // A picture that would not change is left up, and the frame rests instead of drawing it
    // again. The tool windows take every frame; a picture is drawn afresh now and then all the
    // same, for a window that another one uncovered.
    if (m_overlay.visible() || m_inspector->visible() ||
        renderStart - m_lastDrawnAt >= kRedrawEvery)
        m_memo.Forget();
    m_lastDrawn = m_renderer.RenderIfChanged(w, m_window->drawableWidth(),
                                             m_window->drawableHeight(), m_memo);
    if (m_lastDrawn) {
        m_lastDrawnAt = renderStart;
        if (m_inspector->visible())
            m_overlay.Draw([&] { m_inspector->Draw(w); });
        else
            m_overlay.Draw();
        m_window->SwapBuffers();
        if (!m_shownFrame) {
            m_shownFrame = true;
            Hear(*m_run);
        }
    } else {
        // Until the frame's time is up, or sooner for input.
        const double period = 1.0 / (m_options.fps > 0 ? m_options.fps : kRestingFps);
        const double left = period - (m_platform.Seconds() - frameStart);
        if (left > 0.0) m_window->WaitForEvents(left);
    }
    const double frameEnd = m_platform.Seconds();
    m_overlay.Record({Millis(frameStart, frameEnd), Millis(updateStart, renderStart) - physics,
                      physics, Millis(renderStart, frameEnd)});
    if (next) Switch(*next);
    return true;
}

bool WindowedLoop::Finish() {
    if (m_finished || !m_run) return true;
    m_finished = true;
    World& w = world();
    w.Service<InputRecorder>().Close();
    const bool dumped = m_options.dump.empty() || WriteDump(w, m_options.dump);
    // Progress still waiting for another program's lock on the store gets its last chance.
    const bool saved = SaveProgress(w, m_options.saveWait) && !w.log().failed();
    return dumped && saved;
}

void WindowedLoop::Switch(const std::string& build) {
    m_memo.Forget();
    World& w = world();
    // Each build gets a world of its own; the progress lives in the store file. The old world
    // plays on until the new one is ready, and the audio output passes from one to the other.
    std::string error;
    int code = 0;
    auto started = Start(m_options, build, false, m_platform, error, code);
    if (started) {
        // The selection lives in the old world, which goes away now.
        m_inspector->Forget();
        Listen(*started); // before the old world and its mixer go
        m_run = std::move(started);
        m_knownWidth = m_knownHeight = 0; // the new world learns the size in its first frame
        m_run->session->world().log().Info("opened " + build);
    } else {
        w.log().Error("cannot open " + build + ": " + error);
    }
}

int RunWindowed(const Options& options, Platform& platform,
                std::function<void(WindowedLoop&)> afterFrame) {
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.maxFps = options.fps;
    std::string error;
    auto window = platform.OpenWindow(wo, error);
    if (!window) {
        std::fprintf(stderr, "arcade: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    auto loop = std::make_shared<WindowedLoop>(options, platform, std::move(window));
    if (int code = loop->Open()) return code;
    // A loop that outlives this call (the browser's) finishes when its last frame has run.
    auto finished = std::make_shared<int>(0);
    platform.RunFrames([loop, finished, afterFrame] {
        const bool more = loop->Frame();
        if (afterFrame) afterFrame(*loop);
        if (more) return true;
        *finished = loop->Finish() ? 0 : 1;
        return false;
    });
    return *finished;
}

int RunScreenshot(const Options& options, Platform& platform) {
    Options o = options;
    o.headless = true;
    std::string error;
    int code = 0;
    auto session = Session::Open(o, error, code);
    if (!session) {
        std::fprintf(stderr, "arcade: %s\n", error.c_str());
        return code;
    }
    World& w = session->world();
    std::unique_ptr<Bot> bot = o.bot ? MakeBot(o.game) : nullptr;
    if (o.bot && !bot) {
        std::fprintf(stderr, "arcade: game \"%s\" has no bot\n", o.game.c_str());
        return 2;
    }
    // A scene that failed to load on the way would be pictured as an empty world.
    auto& scenes = w.Service<SceneManager>();
    const int frames = static_cast<int>(std::lround(o.at.value_or(0.0f) * 60.0f));
    for (int i = 0; i < std::max(frames, 1); ++i) {
        if (bot && i < frames) bot->BeforeFrame(w);
        w.Step(1.0f / 60.0f);
        if (!scenes.lastError().empty()) {
            std::fprintf(stderr, "arcade: scene load failed: %s\n", scenes.lastError().c_str());
            return 1;
        }
    }
    if (!RenderToPng(w, o.width, o.height, o.screenshot, platform)) {
        for (const auto& line : w.log().lines())
            std::fprintf(stderr, "%s\n", line.text.c_str());
        std::fprintf(stderr, "arcade: could not write %s\n", o.screenshot.c_str());
        return 1;
    }
    return 0;
}

} // namespace pa::app
