#include "games/brick/GMPixel.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/DescriptionCheck.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/visual/Outline.h"
#include "games/brick/Brick.h"
#include "games/brick/BricksHolder.h"
#include "games/brick/BuildBtn.h"
#include "games/brick/CamController.h"
#include "games/brick/WallGrid.h"
#include "games/common/Hud.h"
#include "games/common/Progress.h"

namespace Brick {

namespace {
constexpr pa::Vec3 kCameraEuler{15.0f, 0.0f, 0.0f};
constexpr float kCameraSeconds = 1.0f;
constexpr float kHighlightDelay = 0.5f;
// A brick half a column past the row's last place has left the row.
constexpr float kRowEndMargin = 0.5f;
// The brick: spawn high, hover, drop.
constexpr float kHoverHeight = 2.0f;
constexpr float kRayLength = 2.0f;
// Row preparation.
// Shakes and the camera thud.
constexpr float kThudDepth = 0.1f;
constexpr float kThudSeconds = 0.1f;
// Click-to-build timing.
constexpr float kClickDropDelay = 0.1f;
constexpr float kClickRowCheckDelay = 0.5f;
// The result.
constexpr float kPulse = 0.2f;
constexpr float kPulseSeconds = 0.5f;
constexpr int kLastFixedLevel = 10;
constexpr int kFirstLevel = 1;
// The result's buttons take no press for a moment: a tap meant for a colour button at the end of
// a level must not leave or reload it.
constexpr float kResultArmSeconds = 0.6f;
// A house of several walls turns this far back to show its last corner at the result.
constexpr pa::Vec3 kShowcaseTurn{0.0f, 45.0f, 0.0f};
constexpr float kShowcaseSeconds = 1.0f;
// A result panel narrower than this share of the screen stands at its side (a turned screen).
constexpr float kSidePanelShare = 0.6f;
// The look of a place still to fill, and of the place to fill now.
constexpr pa::Color kGhostOutline{0.0f, 0.0f, 0.0f, 0.0f};
constexpr pa::Color kHighlight{1.0f, 1.0f, 1.0f, 1.0f};
// A wrong brick's landing.
constexpr pa::Vec3 kWrongShakeStrength{0.12f, 0.0f, 0.0f};
constexpr float kWrongShakeSeconds = 0.25f;
constexpr int kWrongShakeVibrato = 12;
constexpr pa::Color kWrongFlash{0.9f, 0.1f, 0.1f, 1.0f};
constexpr float kWrongFlashSeconds = 0.35f;

using pa::games::SetShown;
} // namespace

void GMPixel::LevelRow::Describe(pa::TypeBuilder<LevelRow>& t) {
    t.Field("LevelBricks", &LevelRow::LevelBricks);
}

namespace {
using LevelRow = GMPixel::LevelRow;

bool RowHasPlaces(const LevelRow& row) {
    return !row.LevelBricks.empty();
}
bool RowHasKinds(const LevelRow& row) {
    for (const auto& place : row.LevelBricks) {
        if (!place.BrickData) return false;
    }
    return true;
}
bool RowColumnsIncrease(const LevelRow& row) {
    for (std::size_t i = 1; i < row.LevelBricks.size(); ++i) {
        if (row.LevelBricks[i].Column <= row.LevelBricks[i - 1].Column) return false;
    }
    return true;
}
bool EveryRow(const GMPixel& gm, bool (*rule)(const LevelRow&)) {
    for (const LevelRow& row : gm.levelRows()) {
        if (!rule(row)) return false;
    }
    return true;
}
} // namespace

void GMPixel::Describe(pa::TypeBuilder<GMPixel>& t) {
    t.Field("m_cam", &GMPixel::m_cam)
        .Required()
        .Check([](const GMPixel& gm) { return !gm.m_cam || gm.Camera(); }, kCameraRig)
        .Field("m_camMoveWithBrick", &GMPixel::m_camMoveWithBrick)
        .Field("m_camShowHightlight", &GMPixel::m_camShowHightlight)
        .Field("m_ActiveClickToBuild", &GMPixel::m_ActiveClickToBuild);
    t.Group("House Props")
        .Field("m_house", &GMPixel::m_house)
        .Required()
        .Check([](const GMPixel& gm) { return !gm.m_house || gm.m_house->childCount() >= 4; },
               kFourSides)
        .Field("m_houseRotator", &GMPixel::m_houseRotator)
        .Required()
        .Field("m_wallToBuildCount", &GMPixel::m_wallToBuildCount)
        .Range(1, 4)
        .Field("m_buildBtnParent", &GMPixel::m_buildBtnParent)
        .Field("m_initBrickData", &GMPixel::m_initBrickData)
        .Required();
    t.Group("Build Props")
        .Field("m_brickHolder", &GMPixel::m_brickHolder)
        .Required()
        .Field("m_roof", &GMPixel::m_roof)
        .Field("m_roofMainBones", &GMPixel::m_roofMainBones)
        .Field("m_wrongFX", &GMPixel::m_wrongFX);
    t.Group("Level Props")
        .Field("m_columns", &GMPixel::m_columns)
        .Field("m_maxColumns", &GMPixel::m_maxColumns)
        .Field("m_columnOffset", &GMPixel::m_columnOffset)
        .Field("m_rowOffset", &GMPixel::m_rowOffset)
        .Field("m_brickSpeed", &GMPixel::m_brickSpeed);
    t.Group("Level Design")
        .Field("m_levelRows", &GMPixel::m_levelRows)
        .Required()
        .Check([](const GMPixel& gm) { return EveryRow(gm, RowHasPlaces); },
               "every row needs at least one place")
        .Check([](const GMPixel& gm) { return EveryRow(gm, RowHasKinds); },
               "every place of a row needs its kind (BrickData)")
        .Check([](const GMPixel& gm) { return EveryRow(gm, RowColumnsIncrease); },
               "the columns of a row must increase from place to place");
    t.Group("UI")
        .Field("m_confFX", &GMPixel::m_confFX)
        .Field("m_3StarsObj", &GMPixel::m_3StarsObj)
        .Field("m_2StarsObj", &GMPixel::m_2StarsObj)
        .Field("m_1StarsObj", &GMPixel::m_1StarsObj)
        .Field("m_nextBtn", &GMPixel::m_nextBtn)
        .Field("m_reloadBtn", &GMPixel::m_reloadBtn)
        .Field("m_reloadLevelBtn", &GMPixel::m_reloadLevelBtn)
        .Field("m_levelText", &GMPixel::m_levelText)
        .Field("m_levelBG", &GMPixel::m_levelBG)
        .Field("m_levelHint", &GMPixel::m_levelHint);
    t.Group("State")
        .Field("m_houseIndex", &GMPixel::m_houseIndex)
        .ReadOnly()
        .Field("m_currentRow", &GMPixel::m_currentRow)
        .ReadOnly()
        .Field("m_currentColumn", &GMPixel::m_currentColumn)
        .ReadOnly()
        .Field("m_currentColumnIndex", &GMPixel::m_currentColumnIndex)
        .ReadOnly()
        .Field("m_isGameFinished", &GMPixel::m_isGameFinished)
        .ReadOnly()
        .Field("m_canPickBrick", &GMPixel::m_canPickBrick)
        .ReadOnly()
        .Field("m_cameraCanMove", &GMPixel::m_cameraCanMove)
        .ReadOnly()
        .Field("m_wrongPixelsCount", &GMPixel::m_wrongPixelsCount)
        .ReadOnly();
    t.Method("StartWall", &GMPixel::StartWall)
        .Method("BuildBrick", &GMPixel::BuildBrick)
        .Method("CheckIsRowCompleted", &GMPixel::CheckIsRowCompleted)
        .Method("HighLightFirstBrick", &GMPixel::HighLightFirstBrick)
        .Method("GameOver", &GMPixel::GameOver)
        .Method("SetupRowColumnToLevelBricks", &GMPixel::SetupRowColumnToLevelBricks)
        .Method("ActivePickBrick", &GMPixel::ActivePickBrick)
        .Method("ActiveCameraMove", &GMPixel::ActiveCameraMove);
}

int GMPixel::StarsFor(int wrongPixels) {
    return ::Brick::StarsFor(wrongPixels);
}

pa::Button* GMPixel::nextButton() const {
    return m_nextBtn.get();
}

pa::Button* GMPixel::reloadButton() const {
    return m_reloadBtn.get();
}

void GMPixel::OnEnable() {
    Brick::OnBrickClick.Subscribe(this, &GMPixel::OnBrickClick);
    BuildBtn::OnBuildBtnClicked.Subscribe(this, &GMPixel::BuildBtnClicked);
}

void GMPixel::OnDisable() {
    Brick::OnBrickClick.Unsubscribe(this, &GMPixel::OnBrickClick);
    BuildBtn::OnBuildBtnClicked.Unsubscribe(this, &GMPixel::BuildBtnClicked);
}

pa::SceneObject* GMPixel::Camera() const {
    return m_cam ? m_cam->object().child(0) : nullptr;
}

int GMPixel::RowEntryCount(int row) const {
    if (row < 0 || row >= static_cast<int>(m_levelRows.size())) return 0;
    return static_cast<int>(m_levelRows[static_cast<std::size_t>(row)].LevelBricks.size());
}

void GMPixel::StartRow(int row) {
    const auto& places = m_levelRows[static_cast<std::size_t>(row)].LevelBricks;
    m_currentColumnIndex = 0;
    m_currentRow = row;
    m_currentColumn = places.front().Column;
    m_columns = places.back().Column;
}

void GMPixel::Start() {
    if (pa::ReportBrokenDescription(*this)) {
        SetEnabled(false);
        return;
    }
    // A new player's very first action must not be lost: on the first level the first brick
    // hovers over its place until the first colour is chosen.
    m_firstBrickWaits = pa::games::PlayedLevel(world()) == kFirstLevel;
    StartWall();
}

pa::Routine GMPixel::NextWall() {
    co_await pa::Seconds(kNextWallDelay);
    StartWall();
}

void GMPixel::StartWall() {
    pa::Transform& holder = m_brickHolder->transform();
    holder.SetPosition(holder.position() + pa::Vec3(0.0f, m_rowOffset, 0.0f));
    m_maxColumns = 0;
    for (const LevelRow& row : m_levelRows)
        m_maxColumns = std::max(m_maxColumns, static_cast<int>(row.LevelBricks.size()));
    const auto& places = m_levelRows[static_cast<std::size_t>(m_currentRow)].LevelBricks;
    m_currentColumn = places[static_cast<std::size_t>(m_currentColumnIndex)].Column;
    m_columns = places.back().Column;
    LayoutHouseFrame(*m_house, *m_houseRotator, static_cast<float>(m_maxColumns), m_rowOffset);

    m_currentBrickData = m_initBrickData;
    m_totalbrickSpeed = m_brickSpeed;
    m_cam->SetTarget(nullptr);
    pa::Tween::Rotate(Camera()->transform(), kCameraEuler, kCameraSeconds);

    SetupRowColumnToLevelBricks();
    StartRoutine(BuildRow());
    BuildNextBrick();
    m_isGameFinished = false;

    if (m_nextBtn) {
        m_nextBtn->onClick().RemoveAllListeners();
        m_nextBtn->onClick().AddListener(*this, [this] { NextLevel(); });
    }
    for (const pa::Ref<pa::Button>& reload : {m_reloadBtn, m_reloadLevelBtn}) {
        if (!reload) continue;
        reload->onClick().RemoveAllListeners();
        reload->onClick().AddListener(*this, [this] { ReloadLevel(); });
    }
    if (m_levelText) m_levelText->SetText(pa::games::LevelLabel(pa::games::PlayedLevel(world())));
    Invoke("HighLightFirstBrick", kHighlightDelay);
}

void GMPixel::PayResult() {
    if (m_passedLevel > 0 || StarsFor(m_wrongPixelsCount) < kPassStars) return;
    Progress progress(world());
    m_passedLevel = progress.Level();
    progress.AddLevel(1);
}

void GMPixel::NextLevel() {
    auto& scenes = world().Service<pa::SceneManager>();
    // The level was stored when the house was passed; a next button pressed without that pass
    // stores it now.
    const bool stored = m_passedLevel > 0;
    const int level = stored ? m_passedLevel : Progress(world()).Level();
    const int following = scenes.activeBuildIndex() + 1;
    // Past the build's last scene there is no following one: a random scene, as past level ten,
    // rather than a dead button that adds a level at every press.
    if (level + 1 > kLastFixedLevel || following >= scenes.sceneCount())
        scenes.LoadScene(world().random().Range(0, scenes.sceneCount()));
    else
        scenes.LoadScene(following);
    if (stored) return;
    m_passedLevel = level;
    Progress(world()).AddLevel(1);
}

void GMPixel::ReloadLevel() {
    pa::games::ReloadActiveScene(world());
}

void GMPixel::SetupRowColumnToLevelBricks() {
    for (std::size_t r = 0; r < m_levelRows.size(); ++r) {
        for (LevelBrick& place : m_levelRows[r].LevelBricks)
            place.Row = static_cast<int>(r);
    }
}

Brick* GMPixel::LevelBrickAt(int row, int column) const {
    if (!m_brickHolder) return nullptr;
    for (pa::SceneObject* child : m_brickHolder->object().children()) {
        Brick* b = child->GetComponent<Brick>();
        if (b && b->isLevelBrick() && !child->destroyPending() && b->Row == row &&
            b->Column == column)
            return b;
    }
    return nullptr;
}

void GMPixel::HighLightFirstBrick() {
    // The first place of the wall: normally the holder's child 1, after the moving brick.
    Brick* first = LevelBrickAt(m_currentRow, m_currentColumn);
    if (!first) return;
    // An obstacle's template has its outline off; the place to fill glows whatever its kind, as
    // the banner promises.
    if (m_camShowHightlight) SwitchOutline(first->object(), true);
    SetOutlineColor(first->object(), kHighlight);
    Track(first);
}

bool GMPixel::PastRowEnd(const pa::SceneObject& brick) const {
    const float end = (static_cast<float>(m_columns) + kRowEndMargin) * m_columnOffset;
    return brick.transform().localPosition().x > end;
}

void GMPixel::Track(Brick* levelBrick) {
    m_currentLevelBrick = levelBrick;
    m_currentLevelKind = levelBrick ? levelBrick->Data : pa::AssetRef<BrickData>();
}

pa::Routine GMPixel::BuildRow() {
    m_brickSpeed = m_brickSpeed / kRowSlowdown;
    co_await pa::Seconds(kRowPauseSeconds);
    const int row = m_currentRow;
    if (m_brickHolder && row >= 0 && row < static_cast<int>(m_levelRows.size())) {
        for (const LevelBrick& place : m_levelRows[static_cast<std::size_t>(row)].LevelBricks) {
            if (!place.BrickData) continue;
            Brick* b = CreateLevelBrick(world(), *place.BrickData, m_brickHolder->object(),
                                        place.Row, place.Column, m_columnOffset, m_rowOffset);
            if (!b) continue;
            b->ISTemp = true;
            AttachSymbol(world(), *place.BrickData, b->object(), kPlaceSymbolPosition, {}, 1.0f);
            if (place.BrickData->IsObstacle()) continue;
            SetOutlineColor(b->object(), kGhostOutline);
            SetOutlineProperty(b->object(), pa::Outline::kFillColorProperty, GMPixel::kGhostFill);
            if (!m_camShowHightlight) SwitchOutline(b->object(), false);
        }
    }
    co_await pa::Seconds(kRowSlowSeconds);
    m_brickSpeed = m_totalbrickSpeed;
}

void GMPixel::BuildNextBrick(bool /*deleteLastBrick*/) {
    StartRoutine(BrickCycle());
}

pa::Routine GMPixel::BrickCycle() {
    for (;;) {
        // Spawn: the next brick, of the chosen kind, appears above the current place and rises
        // to hover over it.
        if (!m_brickHolder || !m_currentBrickData || !m_currentBrickData->prefab) co_return;
        const pa::Vec3 p = GridPosition(m_currentRow, m_currentColumn, m_columnOffset, m_rowOffset);
        pa::Ref<pa::SceneObject> brick = &CloneOnGrid(
            world(), m_currentBrickData->prefab, m_brickHolder->object(), p, kPlayerBrickPrefix);
        brick->transform().SetLocalPosition(p + pa::Vec3(0.0f, kSpawnHeight, 0.0f));
        SwitchOutline(*brick, false);
        if (Brick* b = brick->GetComponent<Brick>()) {
            b->Column = m_currentColumn;
            b->Row = m_currentRow;
            b->Data = m_currentBrickData;
            b->ISTemp = true;
        }
        m_currentBrick = brick;
        // The rise dies with the brick it moves: a brick gone by then ends the cycle.
        co_await pa::TweenDone(pa::Tween::LocalMove(
            brick->transform(), p + pa::Vec3(0.0f, kHoverHeight, 0.0f), kSpawnSeconds));
        if (!brick) co_return;

        // Risen: over an obstacle it shakes; then it drifts.
        if (IsObstacle(m_currentLevelBrick.get()))
            pa::Tween::ShakeScale(brick->transform(), kObstacleShakeStrength, kObstacleShakeSeconds,
                                  kObstacleShakeVibrato, kShakeRandomness, true)
                .SetLoops(kObstacleShakeLoops);
        m_cameraCanMove = true;
        if (!m_firstBrickWaits) StartDrift(*brick);
        if (m_camMoveWithBrick && m_cam) m_cam->SetTarget(brick.get());

        // Drift until this brick is dropped (BuildBrick) or the drift ends the wall.
        const auto dropped = [this, brick] {
            return m_drop.IsActive() && m_dropped.get() == brick.get();
        };
        co_await pa::WaitUntil(
            [this, brick, dropped] { return dropped() || !brick || m_isGameFinished; });
        if (!dropped()) co_return;
        // The drop dies with the brick it moves: a brick gone by then ends the cycle.
        const bool wrong = m_dropWrong;
        co_await pa::TweenDone(m_drop);
        if (!brick) co_return;

        // Landing, then the next place: the next brick, or the end of the wall.
        if (!Landing(*brick, wrong)) co_return;
    }
}

void GMPixel::Update() {
    if (m_isGameFinished) return;
    const auto* input = world().FindService<pa::Input>();
    if (input && input->GetKeyDown(pa::Key::Space) && m_canPickBrick) BuildBrick();
}

pa::Routine GMPixel::Drift(pa::Ref<pa::SceneObject> brick) {
    // The risen brick's time over its row, frame after frame, until a drop stops it: it drifts
    // along the row, and the first place found under it becomes the place to fill.
    for (;;) {
        co_await pa::NextFrame();
        if (!brick || m_isGameFinished) co_return;
        pa::Transform& t = brick->transform();
        t.Translate(t.right() * world().time().deltaTime * m_brickSpeed);

        Brick* hit = LevelBrickBelow(world(), *brick, kRayLength);
        // Lifted onto the next row after a skip, the ray reaches the row below: its skipped place
        // must not become the place to fill again (it would lay that row out once more, and
        // again).
        if (hit && !m_ActiveClickToBuild && hit->Row != m_currentRow) hit = nullptr;
        if (hit) {
            if (m_canFindLowerBrick) FoundPlace(*hit);
            continue; // otherwise the place stays the one found first
        }
        // The brick has left the row (once the row's places exist): off the last place it waited
        // over, or past the row's end while it waited over an earlier place. Either way it goes
        // on to the next row rather than drifting away for good, and every place it leaves
        // unbuilt counts as a wrong pixel: a hole in the picture is not a perfect picture.
        if (m_ActiveClickToBuild || !RowLaidOut()) continue;
        if (m_currentColumn != m_columns && !PastRowEnd(*brick)) continue;
        m_wrongPixelsCount += std::max(0, RowEntryCount(m_currentRow) - m_currentColumnIndex);
        if (m_currentRow + 1 == static_cast<int>(m_levelRows.size())) {
            world().log().Info("Finish");
            m_isGameFinished = true;
            world().DestroyImmediate(*brick);
            GameOver();
            co_return;
        }
        world().log().Info("Next Row");
        // The skipped place stays a ghost; the next row's first place becomes the one to fill.
        if (Brick* skipped = m_currentLevelBrick.get()) SwitchOutline(skipped->object(), false);
        Track(nullptr);
        m_canPickBrick = false;
        m_canFindLowerBrick = true;
        StartRow(m_currentRow + 1);
        t.SetLocalPosition({m_columnOffset * static_cast<float>(m_currentColumn),
                            m_rowOffset * static_cast<float>(m_currentRow) + kNextRowLift, 0.0f});
        StartRoutine(BuildRow());
    }
}

void GMPixel::FoundPlace(Brick& place) {
    m_canFindLowerBrick = false;
    if (!m_ActiveClickToBuild) {
        m_currentRow = place.Row;
        m_currentColumn = place.Column;
        if (Brick* previous = m_currentLevelBrick.get()) SwitchOutline(previous->object(), false);
    }
    Track(&place);
    m_canPickBrick = true;
    if (!m_ActiveClickToBuild && m_camShowHightlight) {
        SwitchOutline(place.object(), true);
        SetOutlineColor(place.object(), kHighlight);
    }
}

bool GMPixel::RowLaidOut() const {
    if (!m_brickHolder) return false;
    for (const pa::SceneObject* child : m_brickHolder->object().children()) {
        const Brick* b = child->GetComponent<Brick>();
        if (b && b->isLevelBrick() && !child->destroyPending() && b->Row == m_currentRow)
            return true;
    }
    return false;
}

void GMPixel::BuildBtnClicked(BrickData* data) {
    if (!m_currentBrickData || !data) return;
    m_currentBrickData = data;
    pa::SceneObject* brick = m_currentBrick.get();
    if (!brick) return;
    Brick* b = brick->GetComponent<Brick>();
    if (b) b->Data = data;
    if (m_ActiveClickToBuild) return;
    if (b) b->ToggleTransparent(false);
    if (m_canPickBrick) BuildBrick();
}

void GMPixel::BuildBrick() {
    pa::SceneObject* brick = m_currentBrick.get();
    if (!brick) return;
    // A drop before any place was found is judged against the place it lands on; before the
    // row's places exist there is nothing to land on yet, and the press only recoloured the brick.
    if (!m_currentLevelKind && !m_ActiveClickToBuild) {
        Brick* place = LevelBrickAt(m_currentRow, m_currentColumn);
        if (!place) return;
        Track(place);
    }
    m_canFindLowerBrick = true;
    m_brickSpeed = m_totalbrickSpeed;
    m_canPickBrick = false;
    m_cameraCanMove = false;
    m_firstBrickWaits = false;
    StopRoutine(m_drift);

    Brick* b = brick->GetComponent<Brick>();
    if (b) b->ToggleTransparent(false);
    if (m_cam) m_cam->SetTarget(nullptr);
    SetShown(m_levelBG, false);
    SetShown(m_reloadLevelBtn, true);

    const bool wrong = !b || b->Data != m_currentLevelKind;
    if (wrong) ++m_wrongPixelsCount;
    if (!m_ActiveClickToBuild) {
        if (Brick* place = m_currentLevelBrick.get()) world().Destroy(place->object());
    }

    if (b) b->ISTemp = false;
    const pa::Vec3 p = GridPosition(m_currentRow, m_currentColumn, m_columnOffset, m_rowOffset);
    // The brick's cycle waits for this drop to land it.
    m_drop = DropOntoPlace(*brick, p, kHoverHeight);
    m_dropped = brick;
    m_dropWrong = wrong;
}

bool GMPixel::Landing(pa::SceneObject& brick, bool wrong) {
    Thud();
    if (IsObstacle(m_currentLevelBrick.get())) {
        world().log().Info("OBS!!");
        world().Destroy(brick);
    } else if (wrong) {
        // A wrong colour says so at once: a sideways shake, a low sound, a red flash.
        pa::Tween::ShakePosition(brick.transform(), kWrongShakeStrength, kWrongShakeSeconds,
                                 kWrongShakeVibrato, kShakeRandomness, true);
        AttachEffect(world(), m_wrongFX, brick);
        EndWrongFlash();
        m_wrongFlash = StartRoutine(FlashWrong(&brick));
    } else {
        pa::Tween::ShakeScale(brick.transform(), kLandShakeStrength, kLandShakeSeconds,
                              kLandShakeVibrato, kShakeRandomness, true);
    }
    if (const Brick* b = brick.GetComponent<Brick>(); b && b->Data && !wrong)
        AttachEffect(world(), b->Data->BuildFX, brick);
    if (m_ActiveClickToBuild) return false; // the next brick comes with the next tap

    ++m_currentColumnIndex;
    const auto& places = m_levelRows[static_cast<std::size_t>(m_currentRow)].LevelBricks;
    if (m_currentColumnIndex < static_cast<int>(places.size()))
        m_currentColumn = places[static_cast<std::size_t>(m_currentColumnIndex)].Column;
    else
        m_currentColumn = m_currentColumn + 1;
    return m_currentColumn != m_columns + 1 || NextRowOrFinish();
}

pa::Routine GMPixel::FlashWrong(pa::Ref<pa::SceneObject> brick) {
    m_flashed = brick;
    SwitchOutline(*brick, true);
    SetOutlineColor(*brick, kWrongFlash);
    co_await pa::Seconds(kWrongFlashSeconds);
    EndWrongFlash();
}

void GMPixel::EndWrongFlash() {
    StopRoutine(m_wrongFlash);
    if (pa::SceneObject* brick = m_flashed.get()) SwitchOutline(*brick, false);
    m_flashed = nullptr;
}

void GMPixel::Thud() {
    if (!m_cam) return;
    pa::Transform& rig = m_cam->transform();
    // A landing during the last thud dips from the same resting height: stepping from wherever
    // the camera is would sink it a little at every quick drop.
    if (m_thud.IsActive())
        m_thud.Kill();
    else
        m_thudRestY = rig.localPosition().y;
    const float rest = m_thudRestY;
    // The dip dies with the rig it moves, so its end finds the rig alive.
    m_thud = pa::Tween::LocalMoveY(rig, rest - kThudDepth, kThudSeconds)
                 .OnComplete(*this, [this, dipped = &rig, rest] {
                     m_thud = pa::Tween::LocalMoveY(*dipped, rest, kThudSeconds);
                 });
}

bool GMPixel::NextRowOrFinish() {
    if (m_currentRow + 1 == static_cast<int>(m_levelRows.size())) {
        Finish();
        return false;
    }
    world().log().Info("Next Row");
    StartRow(m_currentRow + 1);
    StartRoutine(BuildRow());
    return true;
}

void GMPixel::Finish() {
    world().log().Info("Finish");
    m_isGameFinished = true;
    GameOver();
}

void GMPixel::OnBrickClick(Brick& brick) {
    // Only the click-to-build mode builds where the player taps.
    if (!m_ActiveClickToBuild || m_isGameFinished) return;
    if (m_cam) m_cam->SetTarget(nullptr);
    m_currentColumn = brick.Column;
    m_currentRow = brick.Row;
    world().DestroyImmediate(brick.object());
    BuildNextBrick();
    Invoke("BuildBrick", kClickDropDelay);
    Invoke("CheckIsRowCompleted", kClickRowCheckDelay);
}

void GMPixel::CheckIsRowCompleted() {
    if (!m_brickHolder) return;
    int built = 0;
    for (pa::SceneObject* child : m_brickHolder->object().children()) {
        const Brick* b = child->GetComponent<Brick>();
        if (b && !b->ISTemp && b->Row == m_currentRow) ++built;
    }
    if (built != RowEntryCount(m_currentRow) || !NextRowOrFinish()) return;
    BuildNextBrick();
}

void GMPixel::GameOver() {
    world().log().Info("--GameOver--");
    EndWrongFlash(); // the archived wall keeps no flash
    if (Brick* place = m_currentLevelBrick.get()) SwitchOutline(place->object(), false);
    m_currentBrick = nullptr;
    Track(nullptr);
    m_currentRow = 0;
    m_currentColumn = 0;
    m_currentColumnIndex = 0;
    m_canPickBrick = false;
    m_cameraCanMove = false;
    // The next wall finds its first place the way every place after a drop is found.
    m_canFindLowerBrick = true;

    if (!m_house || !m_brickHolder || !Camera()) return;
    if (pa::SceneObject* side = m_house->child(m_houseIndex)) {
        const float x = m_brickHolder->transform().localPosition().x;
        side->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        ArchiveWall(world(), m_brickHolder->object(), *side, {x, 0.0f, 0.0f});
    }
    ++m_houseIndex;
    if (m_houseIndex >= m_wallToBuildCount) PayResult();

    pa::Tween::Rotate(Camera()->transform(), kCameraEuler, kCameraSeconds)
        .OnComplete(*this, [this] {
            if (m_houseIndex < m_wallToBuildCount) {
                if (m_houseRotator) {
                    pa::Transform& rotator = m_houseRotator->transform();
                    pa::Tween::Rotate(rotator, rotator.rotation() * pa::EulerToQuat(kQuarterTurn),
                                      kHouseTurnSeconds);
                }
                StartRoutine(NextWall());
                return;
            }
            ShowResult();
        });
}

void GMPixel::ShowResult() {
    SetShown(m_levelBG, true);
    SetShown(m_levelHint, false); // the banner returns with the level, not with the hint
    SetShown(m_reloadLevelBtn, false);
    SetShown(m_buildBtnParent, false);

    const int stars = StarsFor(m_wrongPixelsCount);
    const pa::Ref<pa::SceneObject>& display = stars == 3   ? m_3StarsObj
                                              : stars == 2 ? m_2StarsObj
                                                           : m_1StarsObj;
    if (stars >= 2) SetShown(m_confFX, true);
    if (display) {
        display->SetActive(true);
        if (const int n = display->childCount(); n > 0)
            display->child(world().random().Range(0, n))->SetActive(true);
    }
    const pa::Ref<pa::Button>& offered = stars >= kPassStars ? m_nextBtn : m_reloadBtn;
    if (offered) {
        pa::SceneObject& button = offered->object();
        button.SetActive(true);
        pa::Tween::Scale(button.transform(), button.transform().localScale() + pa::Vec3(kPulse),
                         kPulseSeconds)
            .OnComplete(button, [&button] {
                pa::Transform& t = button.transform();
                pa::Tween::Scale(t, t.localScale() - pa::Vec3(kPulse), kPulseSeconds);
            });
        StartRoutine(ArmAfterAMoment(offered));
    }
    // A house of several walls turns its last corner to the camera, so that two walls show.
    pa::Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    if (m_wallToBuildCount > 1 && m_houseRotator) {
        turn = pa::EulerToQuat(kShowcaseTurn);
        pa::Transform& rotator = m_houseRotator->transform();
        pa::Tween::Rotate(rotator, rotator.rotation() * turn, kShowcaseSeconds);
    }
    if (m_cam) {
        m_cam->SetTarget(m_brickHolder ? &m_brickHolder->object() : nullptr);
        FrameTheHouse(turn, display, offered);
        m_cam->MoveToEndOffset();
    }
    world().log().Info("Full Finish");
}

pa::Routine GMPixel::ArmAfterAMoment(pa::Ref<pa::Button> button) {
    button->SetInteractable(false);
    co_await pa::Seconds(kResultArmSeconds);
    if (button) button->SetInteractable(true);
}

void GMPixel::FrameTheHouse(const pa::Quat& turn, const pa::Ref<pa::SceneObject>& display,
                            const pa::Ref<pa::Button>& offered) {
    if (!m_house || !m_houseRotator || !m_brickHolder) return;
    // Every corner of every brick on the house sides, where the showcase turn will carry it.
    const pa::Vec3 pivot = m_houseRotator->transform().position();
    const pa::Quat r = m_houseRotator->transform().rotation();
    const pa::Quat around = r * turn * glm::inverse(r);
    std::vector<pa::Vec3> corners;
    for (const Brick* b : world().FindAll<Brick>()) {
        const pa::SceneObject& o = b->object();
        if (!o.activeInHierarchy() || o.destroyPending() || !o.IsChildOf(*m_house)) continue;
        for (const float x : {-0.5f, 0.5f})
            for (const float y : {-0.5f, 0.5f})
                for (const float z : {-0.5f, 0.5f})
                    corners.push_back(pivot +
                                      around * (o.transform().TransformPoint({x, y, z}) - pivot));
    }
    // The part of the screen the result leaves free: below the stars panel when it spans the
    // screen (upright), else beside it; above the offered button where it stands in that part.
    const pa::Camera* camera = pa::Camera::Main(world());
    if (!camera) return;
    const pa::Vec2 screen = camera->screenSize();
    pa::Vec2 lo(0.0f);
    pa::Vec2 hi = screen;
    const auto clear = [&](const pa::UiRect& r, bool panel) {
        if (r.max.x <= lo.x || r.min.x >= hi.x || r.max.y <= lo.y || r.min.y >= hi.y) return;
        if (panel && r.size().x < screen.x * kSidePanelShare)
            lo.x = std::max(lo.x, r.max.x); // a panel at the side: the house goes beside it
        else if (r.center().y > (lo.y + hi.y) * 0.5f)
            hi.y = std::min(hi.y, r.min.y);
        else
            lo.y = std::max(lo.y, r.max.y);
    };
    if (display) {
        for (const pa::SceneObject* shown : display->children()) {
            const auto* rect = shown->GetComponent<pa::RectTransform>();
            if (rect && shown->activeSelf()) clear(rect->ScreenRect(), true);
        }
    }
    if (offered) {
        if (const auto* rect = offered->object().GetComponent<pa::RectTransform>())
            clear(rect->ScreenRect(), false);
    }
    m_cam->FrameEndView(corners, lo, hi, m_brickHolder->transform().position());
}

void GMPixel::ActivePickBrick() {
    world().log().Info("ActivePickBrick");
    m_canPickBrick = true;
}

void GMPixel::ActiveCameraMove() {
    m_cameraCanMove = true;
    if (pa::SceneObject* brick = m_currentBrick.get(); brick && !m_drift) StartDrift(*brick);
}

void GMPixel::StartDrift(pa::SceneObject& brick) {
    StopRoutine(m_drift);
    m_drift = StartRoutine(Drift(&brick));
}

} // namespace Brick
