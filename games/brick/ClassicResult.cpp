/*
 * Shows the house's title at the start and its rating at the end. While the component is enabled
 * it listens to GM's OnFullFinish, which leads to ShowFinished: that compares the player's bricks
 * found in the world with the free places of the level, sets stars and score, and records the next
 * house if at least one place was filled. The two buttons then load the next scene or reload the
 * present one.
 */
#include "games/brick/ClassicResult.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/brick/Brick.h"
#include "games/brick/GM.h"
#include "games/brick/WallGrid.h"
#include "games/common/Hud.h"
#include "games/common/Progress.h"

namespace Brick {

namespace {
// A star not earned stays in its place, dimmed.
constexpr float kUnearnedAlpha = 0.25f;
constexpr const char* kNotBuiltTitle = "Not built!";
constexpr const char* kTryAgainCaption = "Try Again";
} // namespace

void ClassicResult::Describe(pa::TypeBuilder<ClassicResult>& t) {
    t.Field("m_gm", &ClassicResult::m_gm)
        .Field("m_panel", &ClassicResult::m_panel)
        .Field("m_nextBtn", &ClassicResult::m_nextBtn)
        .Field("m_againBtn", &ClassicResult::m_againBtn)
        .Field("m_title", &ClassicResult::m_title)
        .Field("m_finishedTitle", &ClassicResult::m_finishedTitle)
        .Field("m_hint", &ClassicResult::m_hint)
        .Field("m_stars", &ClassicResult::m_stars)
        .Field("m_score", &ClassicResult::m_score);
    t.Method("ShowFinished", &ClassicResult::ShowFinished)
        .Method("NextHouse", &ClassicResult::NextHouse)
        .Method("BuildAgain", &ClassicResult::BuildAgain);
}

void ClassicResult::OnEnable() {
    if (m_gm) m_gm->OnFullFinish.Subscribe(this, &ClassicResult::ShowFinished);
}

// Mirrors OnEnable, so a disabled component no longer reacts to the finish and enabling it again
// does not subscribe twice.
void ClassicResult::OnDisable() {
    if (m_gm) m_gm->OnFullFinish.Unsubscribe(this, &ClassicResult::ShowFinished);
}

void ClassicResult::Start() {
    if (m_panel) m_panel->SetActive(false);
    const int index = world().Service<pa::SceneManager>().activeBuildIndex();
    // Build indices count from 0 and house names from 1, so index 0 reads "House 1"; a negative
    // index leaves the title as it is.
    if (m_title && index >= 0) m_title->SetText("House " + std::to_string(index + 1));
    if (m_nextBtn) m_nextBtn->onClick().AddListener(*this, [this] { NextHouse(); });
    if (m_againBtn) m_againBtn->onClick().AddListener(*this, [this] { BuildAgain(); });
}

int ClassicResult::FilledPlaces() const {
    // Archived walls keep the player's bricks by their names; a brick dropped on a rock is gone.
    int filled = 0;
    for (const Brick* b : world().FindAll<Brick>()) {
        const pa::SceneObject& o = b->object();
        // Destroyed objects can still turn up in the search until they are removed, so pending
        // ones are left out.
        if (!b->isLevelBrick() && !b->ISTemp && !o.destroyPending() &&
            o.name().starts_with(kPlayerBrickPrefix))
            ++filled;
    }
    return filled;
}

int ClassicResult::WallPlaces() const {
    if (!m_gm) return 0;
    int free = 0;
    // The same level layout serves each wall, so one count is multiplied: 10 free places on 4
    // walls make 40. Places with no brick kind are not counted.
    for (const LevelBrick& place : m_gm->levelBricks()) {
        if (place.BrickData && !place.BrickData->IsObstacle()) ++free;
    }
    return free * m_gm->wallToBuildCount();
}

int ClassicResult::NextHouseIndex() const {
    const auto& scenes = world().Service<pa::SceneManager>();
    const int count = scenes.sceneCount();
    // With three scenes, index 1 leads to 2 and index 2 wraps to 0.
    return count > 0 ? (scenes.activeBuildIndex() + 1) % count : 0;
}

void ClassicResult::ShowFinished() {
    const int places = WallPlaces();
    // The cap keeps the number of missed places passed to StarsFor from going negative.
    const int filled = std::min(FilledPlaces(), places);
    // A house with no brick laid is not passed: it says so, offers only another try, and the
    // house reached stays where it was.
    const bool passed = filled > 0;
    const int stars = passed ? StarsFor(places - filled) : 0;
    if (m_stars) {
        for (int i = 0; i < m_stars->childCount(); ++i) {
            auto* image = m_stars->child(i)->GetComponent<pa::Image>();
            if (!image) continue;
            pa::Color c = image->color();
            // Stars light up in child order: with two earned, children 0 and 1 are opaque and the
            // third is dimmed.
            c.a = i < stars ? 1.0f : kUnearnedAlpha;
            image->SetColor(c);
        }
    }
    if (m_score)
        m_score->SetText(std::to_string(filled) + " of " + std::to_string(places) + " places");
    pa::games::SetShown(m_hint, false);
    if (passed) {
        // Saved before a button is pressed, so leaving at this panel keeps the progress. The
        // stored level counts from 1: finishing index 0 of three houses stores 2, finishing the
        // last stores 1.
        Progress(world()).SetLevel(NextHouseIndex() + 1);
    } else {
        if (m_finishedTitle) m_finishedTitle->SetText(kNotBuiltTitle);
        pa::games::SetShown(m_nextBtn, false);
        if (m_againBtn) {
            if (auto* caption = m_againBtn->GetComponentInChildren<pa::Text>(true))
                caption->SetText(kTryAgainCaption);
        }
    }
    // Shown last, once the stars, texts and buttons are in their final state.
    if (m_panel) m_panel->SetActive(true);
}

void ClassicResult::NextHouse() {
    auto& scenes = world().Service<pa::SceneManager>();
    // NextHouseIndex also returns 0 when the build has no scenes, so the count is checked before
    // loading.
    if (scenes.sceneCount() > 0) scenes.LoadScene(NextHouseIndex());
}

void ClassicResult::BuildAgain() {
    pa::games::ReloadActiveScene(world());
}

} // namespace Brick
