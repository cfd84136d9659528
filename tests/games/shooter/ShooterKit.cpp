/*
 * Opens the shooter headless at a saved level and gives tests lookups into the running world, next
 * to builders for bare worlds and JSON object descriptions. The Lane constructor saves the level
 * before opening the build, because the boot scene's sequencer reads it to choose the scene; two
 * steps then bring that scene up. Scene objects are searched for at each call, so the lookups
 * follow a reload while a pointer kept across one does not. The JSON from EnemyAt and BallAt is
 * input for Spawn.
 */
#include "tests/games/shooter/ShooterKit.h"

#include "app/GameModules.h"
#include "app/Registration.h"
#include "app/Session.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "games/common/Progress.h"
#include "tests/support/TestWorld.h"

#include <stdexcept>

namespace shooter_test {

Lane::Lane(int level, bool withBot, std::uint64_t seed, const std::string& scene) {
    pa::app::Options options;
    options.headless = true;
    options.seed = seed;
    std::string error;
    int code = 0;
    m_session = pa::app::Session::Open(options, error, code);
    // Without a session no accessor could work, so the constructor throws and the test fails with
    // the session's own error text.
    if (!m_session) throw std::runtime_error(error);
    world().log().SetCapture(true);
    Progress(world(), "shooter").SetLevel(level);
    m_session->OpenBuild("shooter", scene);
    world().Step(pa::test::TestWorld::kFrame); // the boot scene starts; its sequencer chooses
    world().Step(pa::test::TestWorld::kFrame); // the saved level's scene starts
    if (withBot) m_bot = pa::app::MakeBot("shooter");
}

Lane::~Lane() = default;

pa::PreferenceStore& Lane::prefs() {
    return world().Service<pa::PreferenceStore>();
}

pa::SceneManager& Lane::scenes() {
    return world().Service<pa::SceneManager>();
}

pa::Analytics& Lane::analytics() {
    return world().Service<pa::AnalyticsService>().analytics();
}

Gustorb::GM* Lane::gm() {
    return world().FindFirst<Gustorb::GM>();
}

Gustorb::UIController* Lane::hud() {
    return world().FindFirst<Gustorb::UIController>();
}

} // namespace shooter_test

namespace shooter_test {

pa::test::TestWorld MakeWorld(std::uint64_t seed) {
    pa::app::RegisterAllTypes();
    return pa::test::TestWorld(seed);
}

nlohmann::json EnemyAt(const std::string& name, const pa::Vec3& at, int health) {
    nlohmann::json o = {{"template", "templates/shooter/enemies/" + name + ".json"},
                        {"position", {at.x, at.y, at.z}},
                        {"rotation", {0, 180, 0}}};
    // A health of 0, the default, writes no override, so the template's own value stands.
    if (health > 0) o["fields"] = {{"Gustorb.Enemy", {{"m_health", health}}}};
    return o;
}

nlohmann::json BallAt(const pa::Vec3& at, const std::string& power) {
    return {{"template", "templates/shooter/Ball.json"},
            {"position", {at.x, at.y, at.z}},
            {"overrides", {{{"path", "Power"}, {"fields", {{"TextLabel", {{"text", power}}}}}}}}};
}

} // namespace shooter_test
