/*
 * Opens a tower level in a headless session and plays it with mouse events, and supplies scene
 * descriptions and lookups for tests that fill a world by hand. Every pointer action goes through
 * Feed, which hands over one event, remembers its point in m_at and runs a frame, so each leg of a
 * gesture starts where the last one ended. A drag therefore needs PressOn first and Release last.
 * Frame lets the bot, if there is one, act before the world steps.
 */
#include "tests/games/towers/TowersKit.h"

#include "app/GameModules.h"
#include "app/Registration.h"
#include "app/Session.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "games/common/Bot.h"
#include "games/common/Progress.h"
#include "games/towers/GameController.h"
#include "games/towers/Tower.h"
#include "games/towers/UiController.h"

#include <algorithm>

namespace towers_test {

using nlohmann::json;

namespace {
// One move is fed per frame, so a leg lasts 8/60 of a second, about 0.13 s.
constexpr int kFramesPerLeg = 8;
} // namespace

pa::test::TestWorld MakeWorld(std::uint64_t seed) {
    pa::app::RegisterAllTypes();
    return pa::test::TestWorld(seed);
}

json Generator(const std::string& name, int team, int count, float x, float z) {
    return {{"template", "templates/towers/Generator.json"},
            {"name", name},
            {"position", {x, 0.0f, z}},
            {"fields", {{"Tower", {{"m_team", team}, {"m_unitsCount", count}}}}}};
}

// kind becomes part of the template's path, so it must match the file name exactly: "Plus" reads
// templates/towers/operators/Plus.json.
json Operator(const std::string& name, const std::string& kind, float x, float z) {
    return {{"template", "templates/towers/operators/" + kind + ".json"},
            {"name", name},
            {"position", {x, 0.0f, z}}};
}

Tower* FindTower(pa::World& world, const std::string& name) {
    for (Tower* t : world.FindAll<Tower>())
        if (t->object().name() == name) return t;
    return nullptr;
}

std::vector<std::string> LinesAmong(pa::World& world, const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const auto& line : world.log().lines()) {
        // Whole lines are compared, so a line that merely contains a wanted text is left out, and
        // one logged twice is returned twice.
        if (std::find(wanted.begin(), wanted.end(), line.text) != wanted.end())
            out.push_back(line.text);
    }
    return out;
}

Level::Level(const std::string& scene, int level, bool withBot) {
    pa::app::Options options;
    options.headless = true;
    std::string error;
    int code = 0;
    m_session = pa::app::Session::Open(options, error, code);
    if (!m_session) throw std::runtime_error(error);
    // Capture is on before the scene opens, so that LinesAmong can also find what is logged while
    // it starts.
    world().log().SetCapture(true);
    // The level has to be stored before OpenBuild, because the starting scene may choose what to
    // load from it.
    Progress(world(), "towers").SetLevel(level);
    world().Service<pa::Input>().SetScreenSize(540, 960);
    m_session->OpenBuild("towers", scene);
    // The scene starts; the first level's sequencer may open the saved level's scene, which
    // starts a frame later.
    world().Step(pa::test::TestWorld::kFrame);
    if (scenes().loadPending()) {
        world().Step(pa::test::TestWorld::kFrame);
        world().Step(pa::test::TestWorld::kFrame);
    }
    // Made last, and the steps above bypass Frame, so the bot feeds nothing until the test runs
    // its first frame.
    if (withBot) m_bot = pa::app::MakeBot("towers");
}

// Defined here because the header only declares Session and Bot, and unique_ptr needs the complete
// types to delete them.
Level::~Level() = default;

pa::World& Level::world() {
    return m_session->world();
}

pa::PreferenceStore& Level::prefs() {
    return world().Service<pa::PreferenceStore>();
}

pa::SceneManager& Level::scenes() {
    return world().Service<pa::SceneManager>();
}

GameController* Level::controller() {
    return world().FindFirst<GameController>();
}

UiController* Level::hud() {
    return world().FindFirst<UiController>();
}

Tower* Level::tower(const std::string& name) {
    return FindTower(world(), name);
}

void Level::Frame() {
    if (m_bot) m_bot->BeforeFrame(world());
    world().Step(pa::test::TestWorld::kFrame);
}

bool Level::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / pa::test::TestWorld::kFrame);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Frame();
    }
    // done is tested before each frame and once more here, so a condition met by the last frame
    // still counts, and a maxSeconds of 0 still gets one test.
    return done();
}

void Level::RunFor(float seconds) {
    // Adding a half rounds to the nearest frame: 0.5 s gives 30 frames even when the float
    // division lands just under 30.
    const int frames = static_cast<int>(seconds / pa::test::TestWorld::kFrame + 0.5f);
    for (int i = 0; i < frames; ++i)
        Frame();
}

pa::Vec2 Level::ScreenOf(const std::string& name) {
    const Tower* t = tower(name);
    if (!t) throw std::runtime_error("no tower " + name);
    // The collider's centre is in the tower's own space, so it goes through the tower's transform
    // before the camera projects it.
    const pa::Vec3 centre = t->transform().TransformPoint(t->Collider()->center());
    const pa::Vec3 s = pa::Camera::Main(world())->WorldToScreenPoint(centre);
    return {s.x, s.y};
}

pa::Vec2 Level::ScreenOfPoint(const pa::Vec3& p) {
    const pa::Vec3 s = pa::Camera::Main(world())->WorldToScreenPoint(p);
    return {s.x, s.y};
}

pa::Vec2 Level::BadgeScreenOf(const std::string& name, float up) {
    const Tower* t = tower(name);
    const pa::SceneObject* back = t ? t->Panel()->FindChild("Back") : nullptr;
    if (!back) throw std::runtime_error("no badge on tower " + name);
    // The badge is a flat cylinder 1 across in its own x-z plane, tilted to face the camera.
    const pa::Vec2 centre = ScreenOfPoint(back->transform().position());
    const pa::Vec2 a = ScreenOfPoint(back->transform().TransformPoint(pa::Vec3(0, 0, 0.5f)));
    const pa::Vec2 b = ScreenOfPoint(back->transform().TransformPoint(pa::Vec3(0, 0, -0.5f)));
    // The two points are opposite ends of the rim, and the one with the larger screen y is the
    // upper. With the centre at y 500 and the top at 520, an up of 0.5 gives 510 and -1 gives 480.
    const pa::Vec2 top = a.y > b.y ? a : b;
    return centre + (top - centre) * up;
}

void Level::Feed(pa::InputEvent::Kind kind, const pa::Vec2& at) {
    pa::InputEvent e;
    e.kind = kind;
    e.x = at.x;
    e.y = at.y;
    // The event must be fed before Frame, so that the step it runs can see it.
    world().Service<pa::Input>().Feed(e);
    m_at = at;
    Frame();
}

void Level::PressOn(const std::string& name) {
    const pa::Vec2 at = ScreenOf(name);
    Feed(pa::InputEvent::Kind::MouseMove, at);
    Feed(pa::InputEvent::Kind::MouseDown, at);
    Feed(pa::InputEvent::Kind::MouseMove, at);
}

void Level::DragTo(const std::string& name) {
    DragToPoint(ScreenOf(name));
}

void Level::DragToPoint(const pa::Vec2& to) {
    // Feed overwrites m_at on every move, so the start is copied first. From x 100 to 180 the
    // moves land on 110, 120 and so on up to 180.
    const pa::Vec2 from = m_at;
    for (int k = 1; k <= kFramesPerLeg; ++k)
        Feed(pa::InputEvent::Kind::MouseMove, from + (to - from) * (float(k) / kFramesPerLeg));
}

void Level::DragBy(const pa::Vec2& offset) {
    const pa::Vec2 from = m_at;
    for (int k = 1; k <= kFramesPerLeg; ++k)
        Feed(pa::InputEvent::Kind::MouseMove, from + offset * (float(k) / kFramesPerLeg));
}

void Level::Release() {
    Feed(pa::InputEvent::Kind::MouseUp, m_at);
}

// The button stays down from PressOn to Release. The whole move takes 3 + 4 * 8 + 1 = 36 frames,
// or 0.6 s.
void Level::Move(const std::string& a, const std::string& o, const std::string& b,
                 const std::string& t) {
    PressOn(a);
    DragTo(o);
    DragTo(b);
    DragTo(o);
    DragTo(t);
    Release();
}

void Level::Tap(const pa::Component* c) {
    // The component's object must carry a RectTransform. Press and release then fall in separate
    // frames.
    const pa::Vec2 at = c->object().GetComponent<pa::RectTransform>()->ScreenRect().center();
    Feed(pa::InputEvent::Kind::MouseMove, at);
    Feed(pa::InputEvent::Kind::MouseDown, at);
    Feed(pa::InputEvent::Kind::MouseUp, at);
}

} // namespace towers_test
