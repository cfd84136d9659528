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
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FrameOverlay.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderToPng.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/Preferences.h"
#include "games/common/AppRequests.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

namespace pa::app {

namespace {
constexpr const char* kHubBuild = "hub";
constexpr float kMaxFrame = 0.1f; // a long stall is not allowed to fling the simulation forward

using Clock = std::chrono::steady_clock;
float Millis(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<float, std::milli>(b - a).count();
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

/// One build running in the window: its session and the audio device bound to its mixer.
struct Running {
    std::unique_ptr<Session> session;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<Bot> bot;
    std::string build;
};

std::unique_ptr<Running> Start(const Options& base, const std::string& build, bool first,
                               Window& window, std::string& error, int& code) {
    const Options o = OptionsForBuild(base, build, first);
    auto run = std::make_unique<Running>();
    run->build = build;
    run->session = Session::Open(o, error, code);
    if (!run->session) return nullptr;
    World& w = run->session->world();
    w.Service<Input>().SetScreenSize(window.drawableWidth(), window.drawableHeight());
    // Touch-steered games play with a mouse, unless the machine has a touch screen of its own.
    w.Service<Input>().SetMouseAsTouch(SDL_GetNumTouchDevices() == 0);
    // The settings switches apply the stored choice when they start; until then, honour it.
    auto& store = w.Service<PreferenceStore>();
    auto& mixer = w.Service<Mixer>();
    mixer.SetChannelVolume(Mixer::Channel::Sound, store.GetInt("Sound", 1) != 0 ? 1.0f : 0.0f);
    mixer.SetChannelVolume(Mixer::Channel::Music, store.GetInt("Music", 1) != 0 ? 1.0f : 0.0f);
    run->audio = std::make_unique<AudioDevice>(mixer);
    if (run->audio->Open()) StartMusic(w, build == kHubBuild);
    if (base.bot) run->bot = MakeBot(build);
    std::string title = "Pocket Arcade";
    const auto& list = w.Service<SceneManager>().build();
    if (build != kHubBuild && !list.title.empty()) title += " - " + list.title;
    SDL_SetWindowTitle(SDL_GL_GetCurrentWindow(), title.c_str());
    return run;
}
} // namespace

int RunWindowed(const Options& options) {
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    std::string error;
    auto window = Window::Create(wo, error);
    if (!window) {
        std::fprintf(stderr, "arcade: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    Renderer renderer;
    if (!renderer.ready()) {
        std::fprintf(stderr, "arcade: the renderer cannot start: %s\n", renderer.error().c_str());
        return 1;
    }
    FrameOverlay overlay(*window);
    if (!overlay.ready())
        std::fprintf(stderr, "arcade: F3 and F4 are not available: %s\n", overlay.error().c_str());
    ObjectEditor inspector;
    EventPump pump;

    // Progress kept in memory lives while one of its connections is open: this one spans the run.
    std::optional<Preferences> memoryStore;
    try {
        if (options.prefs == ":memory:")
            memoryStore = Preferences::OpenSharedInMemory(kWindowMemoryStore);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "arcade: %s\n", e.what());
        return 1;
    }
    const std::string first = options.game.empty() ? kHubBuild : options.game;
    int code = 0;
    auto run = Start(options, first, true, *window, error, code);
    if (!run) {
        std::fprintf(stderr, "arcade: %s\n", error.c_str());
        return code;
    }

    std::vector<InputEvent> events;
    auto last = Clock::now();
    for (;;) {
        const auto frameStart = Clock::now();
        World& w = run->session->world();
        Input& input = w.Service<Input>();
        events.clear();
        pump.Poll(*window, events);
        bool quit = false;
        std::optional<std::string> next;
        for (const InputEvent& e : events) {
            inspector.HandleEvent(e);
            // A press on a tool window (and its drag and release) is the overlay's, not the game's.
            if (overlay.HandleEvent(e)) continue;
            if (e.kind == InputEvent::Kind::Quit) quit = true;
            if (e.kind == InputEvent::Kind::KeyDown && e.key == Key::Escape) {
                if (run->build != kHubBuild) next = kHubBuild; // the hub asks before quitting
            }
            input.Feed(e);
        }
        if (quit) break;
        if (run->bot) run->bot->BeforeFrame(w);

        const float dt =
            std::min(std::chrono::duration<float>(frameStart - last).count(), kMaxFrame);
        last = frameStart;
        const auto updateStart = Clock::now();
        w.Step(dt > 0.0f ? dt : 1.0f / 60.0f);
        const auto renderStart = Clock::now();
        renderer.Render(w, window->drawableWidth(), window->drawableHeight());
        if (inspector.visible())
            overlay.Draw([&] { inspector.Draw(w); });
        else
            overlay.Draw();
        window->SwapBuffers();
        const auto frameEnd = Clock::now();
        const float physics = w.lastFixedStepMs();
        overlay.Record({Millis(frameStart, frameEnd), Millis(updateStart, renderStart) - physics,
                        physics, Millis(renderStart, frameEnd)});

        auto& requests = w.Service<AppRequests>();
        if (requests.quitRequested()) break;
        if (auto build = requests.TakeBuild()) next = *build;
        if (next) {
            // Each build gets a world of its own; the progress lives in the store file.
            run->audio.reset(); // one audio device at a time
            auto started = Start(options, *next, false, *window, error, code);
            if (started) {
                // The selection lives in the old world, which goes away now.
                inspector.Forget();
                run = std::move(started);
                run->session->world().log().Info("opened " + *next);
            } else {
                w.log().Error("cannot open " + *next + ": " + error);
                run->audio = std::make_unique<AudioDevice>(w.Service<Mixer>());
                run->audio->Open();
            }
        }
    }
    return 0;
}

int RunScreenshot(const Options& options) {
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
    if (!RenderToPng(w, o.width, o.height, o.screenshot)) {
        for (const auto& line : w.log().lines())
            std::fprintf(stderr, "%s\n", line.text.c_str());
        std::fprintf(stderr, "arcade: could not write %s\n", o.screenshot.c_str());
        return 1;
    }
    return 0;
}

} // namespace pa::app
