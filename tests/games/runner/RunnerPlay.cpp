/*
 * Runs the runner build in a headless session and plays it frame by frame for the tests. The
 * constructor steps until no scene load is pending, and the other methods work on that same world.
 * The manager is looked up on each call, so gm() still works after a scene change.
 */
#include "tests/games/runner/RunnerPlay.h"

#include "engine/assets/SceneManager.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "games/runner/GM.h"
#include "tests/support/InputDriver.h"

#include <stdexcept>

namespace Loomrun::test {

RunnerPlay::RunnerPlay(const std::string& scene, const std::string& sceneName) {
    pa::app::Options options;
    options.headless = true;
    std::string error;
    int code = 0;
    m_session = pa::app::Session::Open(options, error, code);
    if (!m_session) throw std::runtime_error(error);
    world().log().ToNothing();
    world().log().SetCapture(true);
    // Stored before the build opens, so the first scene already finds it.
    if (!sceneName.empty())
        world().Service<pa::PreferenceStore>().SetString("SceneName", sceneName);
    m_session->OpenBuild("runner", scene);
    auto& scenes = world().Service<pa::SceneManager>();
    // Two frames run even with nothing pending, which gives the opened scene time to request a
    // redirect.
    for (int i = 0; i < 2 || scenes.loadPending(); ++i)
        Frame();
}

RunnerPlay::~RunnerPlay() = default;

GM& RunnerPlay::gm() {
    GM* gm = world().FindFirst<GM>();
    if (!gm) throw std::runtime_error("no Loomrun.GM in the scene");
    return *gm;
}

bool RunnerPlay::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    // done() is tested before each frame and once after the last, so a condition already true
    // steps nothing; 30 s allows about 1800 frames.
    for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

void RunnerPlay::TapButton(const pa::Button& button) {
    const pa::Vec2 at = button.object().GetComponent<pa::RectTransform>()->ScreenRect().center();
    pa::test::InputDriver(world()).Tap(at);
}

} // namespace Loomrun::test
