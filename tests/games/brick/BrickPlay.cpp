/*
 * Plays a brick build in a headless session for the tests: it opens a level, steps the world in
 * fixed frames and turns world points and buttons into taps on the screen. The constructor brings
 * the session up to a loaded scene, after which the waiting and building helpers look at the
 * game's state and step until it is as wanted. The captured log is the shared record:
 * BuildPixelLevel learns from it that the level is finished, and tests can count or read its
 * lines.
 */
#include "tests/games/brick/BrickPlay.h"

#include "engine/assets/SceneManager.h"
#include "engine/input/Camera.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "games/brick/BuildBtn.h"
#include "games/brick/GM.h"
#include "games/brick/GMPixel.h"
#include "games/common/Progress.h"
#include "tests/support/InputDriver.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace Brick::test {

// The order matters: log capture starts and the level is saved before the build opens, because the
// boot scene reads the saved level at its start. A level of 0 or less leaves the stored progress
// as it is, and an empty prefs keeps the option's default. A session that fails to open throws
// with its error text.
BrickPlay::BrickPlay(const std::string& build, const std::string& scene, int level,
                     const std::string& prefs) {
    pa::app::Options options;
    options.headless = true;
    if (!prefs.empty()) options.prefs = prefs;
    std::string error;
    int code = 0;
    m_session = pa::app::Session::Open(options, error, code);
    if (!m_session) throw std::runtime_error(error);
    world().log().ToNothing();
    world().log().SetCapture(true);
    if (level > 0) Progress(world(), build).SetLevel(level);
    m_session->OpenBuild(build, scene);
    // The boot scene's level sequencer opens the saved level's scene once, at its start.
    auto& scenes = world().Service<pa::SceneManager>();
    // At least two frames run even if no load is pending yet, since the boot scene asks for the
    // level's scene only once it has started.
    for (int i = 0; i < 2 || scenes.loadPending(); ++i)
        Frame();
}

BrickPlay::~BrickPlay() = default;

void BrickPlay::Frame() {
    world().Step(kFrame);
}

void BrickPlay::Frames(int n) {
    for (int i = 0; i < n; ++i)
        Frame();
}

// The condition is checked before each frame and once more after the last, so one that already
// holds costs no frame and one met by the last frame still counts. A time shorter than one frame
// gives a single check without a step.
bool BrickPlay::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / kFrame);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

void BrickPlay::Tap(pa::Vec2 at) {
    pa::test::InputDriver(world()).Tap(at);
}

void BrickPlay::PressKey(pa::Key key) {
    pa::test::InputDriver keys(world());
    keys.KeyDown(key);
    keys.KeyUp(key);
}

pa::Vec2 BrickPlay::ScreenOf(const pa::Vec3& worldPoint) {
    const pa::Camera* camera = pa::Camera::Main(world());
    if (!camera) throw std::runtime_error("no main camera");
    const pa::Vec3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

pa::Vec2 BrickPlay::ScreenOf(const pa::Button& button) {
    const auto* rect = button.object().GetComponent<pa::RectTransform>();
    // A button without a RectTransform gives the screen's origin, whereas the overload for world
    // points throws when it has no camera.
    return rect ? rect->ScreenRect().center() : pa::Vec2(0.0f);
}

GMPixel* BrickPlay::pixel() {
    return world().FindFirst<GMPixel>();
}

GM* BrickPlay::classic() {
    return world().FindFirst<GM>();
}

BuildBtn* BrickPlay::ButtonFor(const BrickData* kind) {
    for (BuildBtn* b : world().FindAll<BuildBtn>()) {
        // Kinds are compared by address, so the caller must pass the level's own BrickData, not an
        // equal copy.
        if (b->data() == kind) return b;
    }
    return nullptr;
}

BuildBtn* BrickPlay::ButtonOtherThan(const BrickData* kind) {
    for (BuildBtn* b : world().FindAll<BuildBtn>()) {
        // A button without data is skipped, as its null would otherwise count as another kind.
        if (b->data() && b->data() != kind) return b;
    }
    return nullptr;
}

void BrickPlay::TapButton(const BuildBtn& button) {
    Tap(ScreenOf(button.object().transform().position()));
}

bool BrickPlay::WaitForPlace(float maxSeconds) {
    return RunUntil(
        [this] {
            // Looked up afresh on each check, so no pointer is held from one frame to the next.
            GMPixel* gm = pixel();
            return gm && !gm->m_isGameFinished && gm->m_canPickBrick && gm->currentLevelBrick();
        },
        maxSeconds);
}

bool BrickPlay::BuildPixelLevel(int wrongPixels, float maxSeconds) {
    // With wrongPixels 2, drops 0 and 1 are wrong and every drop from 2 on is right.
    return BuildPixelLevel([wrongPixels](int drop) { return drop < wrongPixels; }, maxSeconds);
}

// The drop number passed to wrongAt counts taps, right or wrong, not places filled. Each pass
// either waits one frame or taps once, and both use up the budget made from maxSeconds.
bool BrickPlay::BuildPixelLevel(const std::function<bool(int)>& wrongAt, float maxSeconds) {
    int drop = 0;
    const int frames = static_cast<int>(maxSeconds / kFrame);
    for (int i = 0; i < frames && LogCount("Full Finish") == 0; ++i) {
        GMPixel* gm = pixel();
        if (!gm || gm->m_isGameFinished || !gm->m_canPickBrick || !gm->currentLevelBrick()) {
            Frame();
            continue;
        }
        const BrickData* expected = gm->currentLevelBrick()->Data.get();
        BuildBtn* button = wrongAt(drop) ? ButtonOtherThan(expected) : ButtonFor(expected);
        // A missing button fails the test at once instead of using up the remaining passes.
        if (!button) {
            ADD_FAILURE() << "no colour button for the place";
            return false;
        }
        ++drop;
        TapButton(*button);
    }
    return LogCount("Full Finish") > 0;
}

int BrickPlay::LogCount(const std::string& text) const {
    return m_session->world().log().Count(text);
}

std::string BrickPlay::LogText() const {
    std::string out;
    for (const auto& l : m_session->world().log().lines())
        out += l.text + "\n";
    return out;
}

int BrickPlay::StoredLevel() {
    return Progress(world()).Level();
}

} // namespace Brick::test
