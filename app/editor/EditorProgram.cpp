/*
 * Runs the level editor, as a window loop or as a list of commands without a window. RunEditor
 * opens the session, then the window, and hands both to EditorLoop, whose Frame feeds events to
 * the view or the played world, acts on what the view asked for, draws and swaps. The loop keeps
 * one view for each session in m_pages, so the two stacks grow and shrink together, and a live
 * m_play means that the game runs in place of the edited scene. RunEditHeadless finds objects and
 * commands by name, runs them in order and saves only if none was refused.
 */
#include "app/editor/EditorProgram.h"

#include "app/CommandLine.h"
#include "app/Session.h"
#include "app/editor/EditSession.h"
#include "app/editor/EditorPages.h"
#include "app/editor/EditorView.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/FixedSteps.h"
#include "engine/platform/FrameOverlay.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/FramebufferPng.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneWalk.h"

#include <algorithm>
#include <cstdio>
#include <imgui.h>
#include <memory>

namespace pa::app {

namespace {
constexpr int kScreenshotFrames = 4; // ImGui lays windows out over its first frames
const Color kEditClear{0.16f, 0.19f, 0.25f, 1.0f};

std::filesystem::path AssetsRoot(const Options& o) {
    return o.assets.empty() ? AssetDatabase::DefaultRoot() : std::filesystem::path(o.assets);
}

/// The object at a path of names from a scene root ("Ground", "Level/Board").
SceneObject* FindByNames(Scene& scene, const std::string& path) {
    // For "Level/Board" slash is 5: the root "Level" is looked up, then the child "Board" from
    // position 6 to the end. For "Ground" slash is npos, so the whole text is the root's name and
    // the loop does not run. A name that is not found ends the walk with nullptr.
    const std::size_t slash = path.find('/');
    SceneObject* o = scene.FindRoot(path.substr(0, slash));
    for (std::size_t at = slash; o && at != std::string::npos;) {
        const std::size_t next = path.find('/', at + 1);
        o = o->FindChild(path.substr(at + 1, next == std::string::npos ? next : next - at - 1));
        at = next;
    }
    return o;
}

/// The editor between frames: the session, its view, and the played world while playing.
class EditorLoop {
public:
    // The window must be open before this: the overlay is built on it, and the first view is made
    // for the session the pages were given.
    EditorLoop(const Options& options, Platform& platform, std::unique_ptr<Window> window,
               std::unique_ptr<EditSession> session)
        : m_options(options), m_platform(platform), m_window(std::move(window)),
          m_overlay(*m_window), m_pages(std::move(session)) {
        m_views.push_back(std::make_unique<EditorView>(m_pages.top()));
    }

    // Reports what the constructor could not: 1 when the renderer or the panels failed to start, 2
    // when the object to select is not in the scene, 0 to go on.
    int Open() {
        if (!m_renderer.ready()) {
            std::fprintf(stderr, "arcade: the renderer cannot start: %s\n",
                         m_renderer.error().c_str());
            return 1;
        }
        if (!m_overlay.ready()) {
            std::fprintf(stderr, "arcade: the editor's panels cannot start: %s\n",
                         m_overlay.error().c_str());
            return 1;
        }
        if (!m_options.select.empty()) {
            SceneObject* o = FindByNames(session().scene(), m_options.select);
            if (!o) {
                std::fprintf(stderr, "arcade: the scene has no object \"%s\"\n",
                             m_options.select.c_str());
                return 2;
            }
            session().Select(o);
            view().RevealSelection();
        }
        Title();
        return 0;
    }

    bool Frame() {
        const int width = m_window->drawableWidth();
        const int height = m_window->drawableHeight();
        m_events.clear();
        m_window->PollEvents(m_events);
        for (const InputEvent& e : m_events) {
            // Closing the window with unsaved changes asks first; nothing is lost unasked.
            if (e.kind == InputEvent::Kind::Quit) {
                // The question is drawn by the view, which is drawn only while nothing is played,
                // so play ends first.
                StopPlay();
                view().AskToQuit();
                continue;
            }
            const bool stop =
                e.kind == InputEvent::Kind::KeyDown && (e.key == Key::F5 || e.key == Key::Escape);
            // Handled before the overlay and the view see the key: the F5 that stops play would
            // otherwise reach the view and ask for play again.
            if (m_play && stop) {
                StopPlay();
                continue;
            }
            if (m_overlay.HandleEvent(e)) continue;
            if (m_play)
                m_play->world().Service<Input>().Feed(e);
            else
                view().HandleEvent(e, m_overlay.wantsText(), width, height);
        }
        // Requests stay in the view until taken. Once play has started here, a page switch waits
        // until it stops, so the session that is played stays on top.
        if (!m_play && view().TakePlayRequest()) StartPlay();
        if (!m_play) SwitchPages();
        if (view().quitRequested()) {
            // Quitting from a template asks about each session below it in turn.
            if (m_pages.depth() == 1) return false;
            m_pages.Back();
            m_views.pop_back();
            // A session without unsaved changes sets its quit flag at once, so the next frame goes
            // one page further down; one with changes puts up its question first.
            view().AskToQuit();
        }

        if (m_play) {
            World& w = m_play->world();
            const double now = m_platform.Seconds();
            m_steps.Run(
                now - m_last, [this] { return m_platform.Seconds(); },
                [&w] {
                    w.Step(static_cast<float>(FixedSteps::kStep));
                    return true;
                });
            m_last = now;
            m_renderer.Render(w, width, height);
            // The bar's Stop item drops the world that w refers to, so nothing after this may use
            // w.
            m_overlay.Draw([this] { DrawPlayBar(); });
        } else {
            const DrawList& list = m_walk.Collect(session().world(), width, height);
            m_renderer.Draw(list, view().camera().View(kEditClear), width, height,
                            session().world());
            m_overlay.Draw([&] { view().Draw(width, height); });
        }
        Title();
        // Read before the swap, because a swapped back buffer need not keep its picture. Counting
        // from 1, the fourth frame is the one written, and the loop ends there.
        if (!m_options.screenshot.empty() && ++m_frames >= kScreenshotFrames) {
            std::string error;
            m_exitCode = WriteFramebufferPng(width, height, m_options.screenshot, error) ? 0 : 1;
            if (m_exitCode) std::fprintf(stderr, "arcade: %s\n", error.c_str());
            return false;
        }
        m_window->SwapBuffers();
        return true;
    }

    int exitCode() const { return m_exitCode; }

private:
    EditSession& session() { return m_pages.top(); }
    EditorView& view() { return *m_views.back(); }

    // A template opened from the edited scene gets a view of its own above the scene's; going
    // back shows the scene's again, as it was left, loaded anew with the template as saved.
    void SwitchPages() {
        if (const std::string path = view().TakeTemplateRequest(); !path.empty()) {
            std::string error;
            // The path is noted before opening, because session() names the new template
            // afterwards.
            const std::string from = session().scenePath();
            if (!m_pages.OpenTemplate(path, error)) {
                view().Say(error);
                return;
            }
            m_views.push_back(std::make_unique<EditorView>(session()));
            view().SetBackTo(from);
        }
        // The view goes only if its page did, which keeps m_views as long as m_pages.
        if (view().TakeBackRequest() && m_pages.Back()) m_views.pop_back();
    }

    void StartPlay() {
        std::string error;
        Options o = m_options;
        o.headless = false;
        m_play = session().StartPlay(o, error);
        if (!m_play) {
            view().Say("cannot play: " + error);
            return;
        }
        m_play->world().Service<Input>().SetScreenSize(m_window->drawableWidth(),
                                                       m_window->drawableHeight());
        // The clock starts after loading, so that the time it took is not played as steps in the
        // first frame.
        m_last = m_platform.Seconds();
        m_steps.Reset();
    }
    // Stopping drops the played world; the edited scene is as it was before play.
    void StopPlay() { m_play.reset(); }

    void DrawPlayBar() {
        if (!ImGuiBeginBar()) return;
        if (ImGui::MenuItem("Stop (F5)")) StopPlay();
        ImGui::TextDisabled("playing %s; edits wait until you stop", session().scenePath().c_str());
        ImGui::EndMainMenuBar();
    }
    static bool ImGuiBeginBar() { return ImGui::BeginMainMenuBar(); }

    void Title() {
        const std::string title =
            "Pocket Arcade - Editor - " + session().scenePath() + (session().Dirty() ? " *" : "");
        if (title != m_title) m_window->SetTitle(title);
        m_title = title;
    }

    const Options m_options;
    Platform& m_platform;
    // Order matters: the overlay is built from the window, and members are destroyed from the
    // bottom up, so the played world goes before the views, the views before the sessions they
    // refer to, and the window last of these.
    std::unique_ptr<Window> m_window;
    Renderer m_renderer;
    FrameOverlay m_overlay;
    SceneWalk m_walk;
    EditorPages m_pages;
    std::vector<std::unique_ptr<EditorView>> m_views; // one a page of m_pages
    std::unique_ptr<Session> m_play;
    std::vector<InputEvent> m_events;
    std::string m_title;
    double m_last = 0.0;
    FixedSteps m_steps;
    int m_frames = 0;
    int m_exitCode = 0;
};

} // namespace

int RunEditor(const Options& options, Platform& platform) {
    std::string error;
    int code = 1;
    auto session =
        options.editTemplate.empty()
            ? EditSession::Open(AssetsRoot(options), options.game, options.scene, error, &code)
            : EditSession::OpenTemplate(AssetsRoot(options), options.editTemplate, error, &code);
    if (!session) {
        std::fprintf(stderr, "arcade: cannot edit: %s\n", error.c_str());
        return code;
    }
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    auto window = platform.OpenWindow(wo, error);
    if (!window) {
        std::fprintf(stderr, "arcade: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    // Shared with the frame callback, which keeps the loop alive for as long as the platform holds
    // it; this function still needs it for the exit code.
    auto loop =
        std::make_shared<EditorLoop>(options, platform, std::move(window), std::move(session));
    if (int code = loop->Open()) return code;
    platform.RunFrames([loop] { return loop->Frame(); });
    return loop->exitCode();
}

int RunEditHeadless(const Options& options) {
    std::string error;
    int code = 1;
    auto session =
        options.editTemplate.empty()
            ? EditSession::Open(AssetsRoot(options), options.game, options.scene, error, &code)
            : EditSession::OpenTemplate(AssetsRoot(options), options.editTemplate, error, &code);
    if (!session) {
        std::fprintf(stderr, "arcade: cannot edit: %s\n", error.c_str());
        return code;
    }
    for (const std::string& step : options.commands) {
        // The last colon parts the object from the command, so object names may hold colons:
        // "A:B:Run" is object "A:B", command "Run".
        const std::size_t colon = step.rfind(':');
        // The object is looked up anew for each step, because an earlier command may have rebuilt
        // the world.
        SceneObject* o = FindByNames(session->scene(), step.substr(0, colon));
        const std::string name = step.substr(colon + 1);
        std::size_t k = 0;
        // Finds the first component whose type has the command. k ends at the component count when
        // none has it, and a missing object leaves k at 0.
        while (o && k < o->components().size() &&
               !(o->components()[k]->type() && o->components()[k]->type()->FindCommand(name)))
            ++k;
        if (!o || k == o->components().size()) {
            std::fprintf(stderr, "arcade: %s: no object with a command \"%s\" there\n",
                         step.c_str(), name.c_str());
            return 1;
        }
        if (!session->RunCommand(*o, k, name)) {
            std::fprintf(stderr, "arcade: %s: %s\n", step.c_str(), session->lastError().c_str());
            return 1;
        }
        std::printf("%s\n", step.c_str());
    }
    if (options.save) {
        if (!session->Save()) {
            std::fprintf(stderr, "arcade: %s\n", session->lastError().c_str());
            for (std::size_t i = 1; i < session->brokenScenes().size(); ++i)
                std::fprintf(stderr, "arcade: and %s\n", session->brokenScenes()[i].c_str());
            return 1;
        }
        std::printf("saved %s\n", session->scenePath().c_str());
    }
    if (!options.saveAs.empty()) {
        if (!session->SaveAsNewLevel(options.saveAs)) {
            std::fprintf(stderr, "arcade: %s\n", session->lastError().c_str());
            return 1;
        }
        std::printf("saved %s at build index %d of %s\n", session->scenePath().c_str(),
                    session->sceneIndex(), options.game.c_str());
        if (!session->saveWarning().empty())
            std::fprintf(stderr, "arcade: warning: %s\n", session->saveWarning().c_str());
    }
    return 0;
}

} // namespace pa::app
