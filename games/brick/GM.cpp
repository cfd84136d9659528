#include "games/brick/GM.h"

#include "engine/core/DescriptionCheck.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiSystem.h"
#include "engine/visual/MeshRenderer.h"
#include "games/brick/Brick.h"
#include "games/brick/BricksHolder.h"
#include "games/brick/CamController.h"
#include "games/brick/WallGrid.h"

namespace Brick {

namespace {
// Intro and wall-done camera work.
constexpr pa::Vec3 kIntroCameraEuler{30.0f, 50.0f, 0.0f};
constexpr pa::Vec3 kIntroRigPosition{-2.0f, 3.5f, -2.5f};
constexpr float kIntroSeconds = 1.0f;
// A wall laid brick by brick: more than this many on a side is no wall a level means.
constexpr int kMaxWallSide = 64;
constexpr pa::Vec3 kWallDoneCameraEuler{15.0f, 0.0f, 0.0f};
constexpr float kWallDoneRigHeight = 6.0f;
constexpr float kWallDoneRigDepth = -10.0f;
constexpr float kCameraSeconds = 1.0f;
constexpr pa::Vec3 kShowcaseTurn{0.0f, -50.0f, 0.0f};
// The brick: spawn high, hover, drop.
constexpr float kHoverHeight = 1.0f;
constexpr float kRayLength = 1.0f;
// Row preparation.
// Obstacle lock and shakes.
constexpr float kPickLockSeconds = 1.0f;
// The roof.
constexpr float kRoofClearance = 0.5f;
constexpr float kRoofRiseSeconds = 0.5f;
constexpr float kRoofShakeSeconds = 0.1f;
constexpr float kRoofShakeStrength = 0.1f;
constexpr int kRoofShakeVibrato = 1;

void FadeOwnMaterial(pa::SceneObject& o, float alpha, float seconds) {
    auto* renderer = o.GetComponent<pa::MeshRenderer>();
    if (!renderer) return;
    pa::Tween::Fade(
        *renderer, [renderer] { return renderer->material().color(); },
        [renderer](pa::Color c) { renderer->material().SetColor(c); }, alpha, seconds);
}

} // namespace

void GM::Describe(pa::TypeBuilder<GM>& t) {
    t.Field("m_cam", &GM::m_cam)
        .Required()
        .Check([](const GM& gm) { return !gm.m_cam || gm.Camera(); }, kCameraRig);
    t.Group("House Props")
        .Field("m_house", &GM::m_house)
        .Required()
        .Check([](const GM& gm) { return !gm.m_house || gm.m_house->childCount() >= 4; },
               kFourSides)
        .Field("m_houseRotator", &GM::m_houseRotator)
        .Required()
        .Field("m_wallToBuildCount", &GM::m_wallToBuildCount)
        .Range(1, 4);
    t.Group("Build Props")
        .Field("m_brickHolder", &GM::m_brickHolder)
        .Required()
        .Field("m_brickPrefab", &GM::m_brickPrefab)
        .Required()
        .Field("m_brickFX", &GM::m_brickFX)
        .Field("m_roof", &GM::m_roof)
        .Required()
        .Field("m_roofMainBones", &GM::m_roofMainBones)
        .Required()
        .Check(
            [](const GM& gm) {
                return !gm.m_roofMainBones || gm.m_roofMainBones->childCount() >= 4;
            },
            kFourCornerBones);
    t.Group("Level Props")
        .Field("m_rows", &GM::m_rows)
        .Check([](const GM& gm) { return gm.m_rows >= 1 && gm.m_rows <= kMaxWallSide; },
               "a wall has 1 to 64 rows")
        .Field("m_columns", &GM::m_columns)
        .Check([](const GM& gm) { return gm.m_columns >= 1 && gm.m_columns <= kMaxWallSide; },
               "a wall has 1 to 64 columns")
        .Field("m_columnOffset", &GM::m_columnOffset)
        .Field("m_rowOffset", &GM::m_rowOffset)
        .Field("m_brickSpeed", &GM::m_brickSpeed);
    t.Group("Level Design").Field("m_levelBricks", &GM::m_levelBricks);
    t.Group("State")
        .Field("m_houseIndex", &GM::m_houseIndex)
        .ReadOnly()
        .Field("m_currentRow", &GM::m_currentRow)
        .ReadOnly()
        .Field("m_currentColumn", &GM::m_currentColumn)
        .ReadOnly()
        .Field("m_isGameFinished", &GM::m_isGameFinished)
        .ReadOnly()
        .Field("m_canPickBrick", &GM::m_canPickBrick)
        .ReadOnly()
        .Field("m_cameraCanMove", &GM::m_cameraCanMove)
        .ReadOnly()
        .Field("m_isMoveToNext", &GM::m_isMoveToNext)
        .ReadOnly();
    t.Method("StartWall", &GM::StartWall)
        .Method("ActivePickBrick", &GM::ActivePickBrick)
        .Method("ActiveCameraMove", &GM::ActiveCameraMove)
        .Method("BuildNextBrick", &GM::BuildNextBrick)
        .Method("BuildBrick", &GM::BuildBrick)
        .Method("GameOver", &GM::GameOver)
        .Method("SetupRoof", &GM::SetupRoof)
        .Method("SetupRowColumnToLevelBricks", &GM::SetupRowColumnToLevelBricks);
}

pa::SceneObject* GM::Camera() const {
    return m_cam ? m_cam->object().child(0) : nullptr;
}

void GM::Start() {
    if (pa::ReportBrokenDescription(*this)) {
        // StartWall uses the camera rig, house, rotator and brick holder without null checks, so a
        // broken setup has to stop here.
        SetEnabled(false);
        return;
    }
    StartWall();
}

pa::Routine GM::NextWall() {
    co_await pa::Seconds(kNextWallDelay);
    StartWall();
}

void GM::StartWall() {
    const float c = FrameWidth();
    m_brickHolder->transform().SetPosition({0.0f, m_rowOffset, 0.0f});
    LayoutHouseFrame(*m_house, *m_houseRotator, c, m_rowOffset);

    // Keeps the full speed before BuildRow lowers m_brickSpeed; BuildRow and BuildBrick later
    // restore it from here.
    m_totalbrickSpeed = m_brickSpeed;
    // With a target set, the rig's own Update would move it every frame and fight the intro tween.
    m_cam->SetTarget(nullptr);
    pa::Tween::Rotate(Camera()->transform(), kIntroCameraEuler, kIntroSeconds);
    pa::Tween::Move(m_cam->transform(), kIntroRigPosition, kIntroSeconds).OnComplete(*this, [this] {
        // Rows and columns must be assigned first, because BuildRow picks its places by row. After
        // an earlier wall m_isGameFinished is still true; it is cleared here before the new brick
        // has risen, so the slide and the input check run again.
        SetupRowColumnToLevelBricks();
        StartRoutine(BuildRow());
        BuildNextBrick();
        m_isGameFinished = false;
    });
}

// Numbers the flat list row by row. With 5 columns, entry 7 becomes row 1, column 2; the order of
// the authored list therefore decides where each place stands.
void GM::SetupRowColumnToLevelBricks() {
    int row = 0;
    int column = 0;
    for (LevelBrick& place : m_levelBricks) {
        place.Row = row;
        place.Column = column;
        if (column + 1 == m_columns) {
            column = 0;
            ++row;
        } else {
            ++column;
        }
    }
}

// Slows the brick at once, pauses, creates the places of the current row, and gives the full speed
// back after a further wait. The row is read after the pause, from m_currentRow. An entry without
// BrickData leaves a gap in the row.
pa::Routine GM::BuildRow() {
    m_brickSpeed = m_brickSpeed / kRowSlowdown;
    co_await pa::Seconds(kRowPauseSeconds);
    if (m_brickHolder) {
        for (const LevelBrick& place : m_levelBricks) {
            if (place.Row != m_currentRow || !place.BrickData) continue;
            Brick* b = CreateLevelBrick(world(), *place.BrickData, m_brickHolder->object(),
                                        place.Row, place.Column, m_columnOffset, m_rowOffset);
            // A free place is invisible but still found by the ray; obstacles stay in sight.
            if (b && !place.BrickData->IsObstacle()) FadeOwnMaterial(b->object(), 0.0f, 0.0f);
        }
    }
    co_await pa::Seconds(kRowSlowSeconds);
    m_brickSpeed = m_totalbrickSpeed;
}

void GM::BuildNextBrick() {
    // Ends any cycle still running, so that two cycles don't spawn and track bricks at the same
    // time.
    StopRoutine(m_cycle);
    m_cycle = StartRoutine(BrickCycle());
}

pa::Routine GM::BrickCycle() {
    for (;;) {
        // Spawn: the next brick appears above the current place and rises to hover over it.
        if (!m_brickHolder || !m_brickPrefab) co_return;
        const pa::Vec3 p = GridPosition(m_currentRow, m_currentColumn, m_columnOffset, m_rowOffset);
        pa::Ref<pa::SceneObject> brick =
            &CloneOnGrid(world(), m_brickPrefab, m_brickHolder->object(), p, kPlayerBrickPrefix);
        brick->transform().SetLocalPosition(p + pa::Vec3(0.0f, kSpawnHeight, 0.0f));
        m_currentBrick = brick;
        // No drop while it rises: a lock left from an earlier brick (one that slid off its rock
        // and on, or a wall that ended meanwhile) must not open on this one and drop it mid-air,
        // with its slide still to start.
        m_canPickBrick = false;
        CancelInvoke("ActivePickBrick");
        // The rise dies with the brick it moves: a brick gone by then ends the cycle.
        co_await pa::TweenDone(pa::Tween::LocalMove(
            brick->transform(), p + pa::Vec3(0.0f, kHoverHeight, 0.0f), kSpawnSeconds));
        if (!brick) co_return;

        // Risen: over an obstacle it shakes and a drop waits a moment; then it slides.
        if (IsObstacle(m_currentLevelBrick.get())) {
            pa::Tween::ShakeScale(brick->transform(), kObstacleShakeStrength, kObstacleShakeSeconds,
                                  kObstacleShakeVibrato, kShakeRandomness, true)
                .SetLoops(kObstacleShakeLoops);
            CancelInvoke("ActivePickBrick");
            Invoke("ActivePickBrick", kPickLockSeconds);
        } else {
            m_canPickBrick = true;
        }
        m_cameraCanMove = true;
        StartSlide(*brick);
        if (m_cam) m_cam->SetTarget(brick.get());

        // Slide until the player drops it (BuildBrick) or the slide ends the wall.
        co_await pa::WaitUntil(
            [this, brick] { return m_drop.IsActive() || !brick || m_isGameFinished; });
        if (!m_drop.IsActive()) co_return;
        // The drop dies with the brick it moves: a brick gone by then ends the cycle.
        co_await pa::TweenDone(m_drop);
        if (!brick) co_return;

        // Landing, then the next place: the next brick, or the end of the wall.
        if (!Landing(*brick)) co_return;
    }
}

// Space counts whatever the pointer is doing. A press counts only if neither the input service nor
// the UI has claimed it, so pressing a button doesn't also drop a brick; without a UiSystem there
// is no UI claim to respect.
bool GM::DropRequested() const {
    const auto* input = world().FindService<pa::Input>();
    if (!input) return false;
    if (input->GetKeyDown(pa::Key::Space)) return true;
    // A tap anywhere the UI does not take drops the brick too.
    if (!input->pointerPressed() || input->pointerClaimed()) return false;
    const auto* ui = world().FindService<pa::UiSystem>();
    return !(ui && ui->pointerClaimed());
}

void GM::Update() {
    if (m_isGameFinished) return;
    // m_canPickBrick is true from the end of the rise, or of the obstacle lock, until the drop, so
    // presses at other times are ignored and not stored.
    if (m_canPickBrick && DropRequested()) BuildBrick();
}

pa::Routine GM::Slide(pa::Ref<pa::SceneObject> brick) {
    // The risen brick's time over its row, frame after frame, until a drop stops it: it slides
    // along the row, lights up each place it comes over and, past the row's last place, carries
    // on to the next row or ends the wall.
    for (;;) {
        co_await pa::NextFrame();
        if (!brick || m_isGameFinished) co_return;
        pa::Transform& t = brick->transform();
        // Scaling by the frame time makes the speed units per second, whatever the frame rate.
        t.Translate(t.right() * world().time().deltaTime * m_brickSpeed);

        if (Brick* hit = LevelBrickBelow(world(), *brick, kRayLength)) {
            CameOver(*hit);
            continue;
        }
        // Nothing lies below, which also happens in the gaps between places. It means the end of
        // the row only if the tracked column is the last: with 5 columns, column 4.
        if (m_currentColumn + 1 != m_columns) continue;
        // The brick has left the last place of the row.
        if (m_currentRow + 1 == m_rows) {
            world().log().Info("Finish");
            m_isGameFinished = true;
            // Removed at once, so the brick is no longer under the holder when GameOver archives
            // the wall. Its reference is empty by then, and GameOver logs "null" for it.
            world().DestroyImmediate(*brick);
            GameOver();
            co_return;
        }
        world().log().Info("Next Row");
        // The place slid past belongs to the row below: a drop before the new row's first place
        // is found must not be judged (or destroy it) as if the brick were still over it.
        if (Brick* passed = m_currentLevelBrick.get()) SwitchOutline(passed->object(), false);
        m_currentLevelBrick = nullptr;
        ++m_currentRow;
        m_currentColumn = 0;
        // The same brick goes back to x 0, raised to the new row. With a row offset of 0.5, row 2
        // puts it at 1.0 plus kNextRowLift.
        t.SetLocalPosition(
            {0.0f, m_rowOffset * static_cast<float>(m_currentRow) + kNextRowLift, 0.0f});
        StartRoutine(BuildRow());
    }
}

// Makes the place below the brick the tracked one and moves the outline to it, once per place.
// m_isMoveToNext means the tracked place is already handled; it falls when the tracked place is
// gone or has another name. Places are compared by object name, so names within a wall must
// differ.
void GM::CameOver(Brick& hit) {
    Brick* tracked = m_currentLevelBrick.get();
    if (!tracked || tracked->object().name() != hit.object().name()) m_isMoveToNext = false;
    if (m_isMoveToNext) return; // still over the tracked place
    m_isMoveToNext = true;
    m_currentRow = hit.Row;
    m_currentColumn = hit.Column;
    if (tracked) SwitchOutline(tracked->object(), false);
    m_currentLevelBrick = &hit;
    SwitchOutline(hit.object(), true);
}

void GM::StartSlide(pa::SceneObject& brick) {
    // Two slides on one brick would each move it and double its speed, so the old one is stopped
    // first.
    StopRoutine(m_slide);
    m_slide = StartRoutine(Slide(&brick));
}

// Turns the slide into a drop onto the tracked place. Picking is locked first so that a second
// press can't start another drop, and the slide is stopped so that it doesn't pull against the
// drop.
void GM::BuildBrick() {
    pa::SceneObject* brick = m_currentBrick.get();
    if (!brick) return;
    m_canPickBrick = false;
    m_cameraCanMove = false;
    StopRoutine(m_slide);
    m_brickSpeed = m_totalbrickSpeed;
    // A free place makes way for the brick, while an obstacle stays because Landing still has to
    // find it there.
    if (Brick* place = m_currentLevelBrick.get(); place && !IsObstacle(place))
        world().Destroy(place->object());

    // The target comes from the tracked row and column and not from the brick's own position, so a
    // brick dropped a little off its place still lands on the grid.
    const pa::Vec3 p = GridPosition(m_currentRow, m_currentColumn, m_columnOffset, m_rowOffset);
    // The brick cycle waits for this drop to land it.
    m_drop = DropOntoPlace(*brick, p, kHoverHeight);
}

// Settles a dropped brick and moves on to the next place; returns false once the wall is finished,
// which ends the brick cycle. A brick dropped on an obstacle is destroyed, but the place still
// counts as passed.
bool GM::Landing(pa::SceneObject& brick) {
    if (IsObstacle(m_currentLevelBrick.get())) {
        world().log().Info("OBS!!");
        world().Destroy(brick);
    } else {
        pa::Tween::ShakeScale(brick.transform(), kLandShakeStrength, kLandShakeSeconds,
                              kLandShakeVibrato, kShakeRandomness, true);
    }
    AttachEffect(world(), m_brickFX, brick);

    ++m_currentColumn;
    // With 5 columns and 3 rows, landing in column 4 of row 0 moves to row 1, column 0, and
    // landing in column 4 of row 2 finishes the wall. The next brick is spawned at the new row and
    // column by BrickCycle.
    if (m_currentColumn == m_columns) {
        if (m_currentRow + 1 == m_rows) {
            Finish();
            return false;
        }
        world().log().Info("Next Row");
        ++m_currentRow;
        m_currentColumn = 0;
        StartRoutine(BuildRow());
    }
    return true;
}

void GM::Finish() {
    world().log().Info("Finish");
    // Set before GameOver, so Update stops taking drops while the camera moves away; StartWall
    // clears it after the next intro.
    m_isGameFinished = true;
    GameOver();
}

// Closes a wall: resets the shared state, archives the bricks onto the current side of the house,
// and starts the camera move that leads to the next wall or the roof.
void GM::GameOver() {
    pa::SceneObject* brick = m_currentBrick.get();
    // The name has to be read before m_currentBrick is cleared below.
    world().log().Info("GameOver--" + (brick ? brick->name() : std::string("null")));
    if (Brick* place = m_currentLevelBrick.get()) SwitchOutline(place->object(), false);

    m_currentBrick = nullptr;
    m_currentLevelBrick = nullptr;
    m_currentRow = 0;
    m_currentColumn = 0;
    m_canPickBrick = false;
    m_cameraCanMove = false;
    m_isMoveToNext = true;

    // Checked after the reset, so the row, column and flags return to their starting values even
    // if a scene object has gone.
    if (!m_house || !m_brickHolder || !m_cam || !Camera()) return;
    // The side is picked before the index is raised, so the first wall goes to child 0. At most 4
    // walls and at least 4 sides, as Describe demands, keep the index in range.
    if (pa::SceneObject* side = m_house->child(m_houseIndex))
        ArchiveWall(world(), m_brickHolder->object(), *side, {0.0f, 0.0f, 0.0f});
    ++m_houseIndex;
    m_cam->SetTarget(nullptr);

    // Turn and move run one after the other, 1 second each, and the house turns only after both.
    pa::Tween::Rotate(Camera()->transform(), kWallDoneCameraEuler, kCameraSeconds)
        .OnComplete(*this, [this] {
            if (!m_cam) return;
            const pa::Vec3 view{FrameWidth() * 0.5f, kWallDoneRigHeight, kWallDoneRigDepth};
            pa::Tween::Move(m_cam->transform(), view, kCameraSeconds).OnComplete(*this, [this] {
                TurnToNextWallOrRoof();
            });
        });
}

void GM::TurnToNextWallOrRoof() {
    if (!m_houseRotator) return;
    pa::Transform& rotator = m_houseRotator->transform();
    // The index already counts the wall just archived. With 4 walls to build, 3 turns the house
    // for another wall and 4 goes on to the roof.
    if (m_houseIndex < m_wallToBuildCount) {
        pa::Tween::Rotate(rotator, rotator.rotation() * pa::EulerToQuat(kQuarterTurn),
                          kHouseTurnSeconds);
        // Started alongside the turn, not after it; the delay in NextWall is what leaves time
        // before the next intro.
        StartRoutine(NextWall());
        return;
    }
    // Worked out before the roof animation and captured by value, so the last turn is relative to
    // how the house stands now.
    const pa::Quat showcase = rotator.rotation() * pa::EulerToQuat(kShowcaseTurn);
    SetupRoof();
    if (!m_roof) return;
    // Just above the top row: 8 rows of 0.25 put the roof at 2.0 + 0.5 = 2.5.
    const pa::Vec3 onTop{0.0f, m_rowOffset * static_cast<float>(m_rows) + kRoofClearance, 0.0f};
    pa::Tween::LocalMove(m_roof->transform(), onTop, kRoofRiseSeconds)
        .OnComplete(*this, [this, showcase] {
            if (m_roof)
                pa::Tween::ShakeScale(m_roof->transform(), kRoofShakeStrength, kRoofShakeSeconds,
                                      kRoofShakeVibrato, kShakeRandomness, true);
            if (m_cam)
                pa::Tween::Move(m_cam->transform(),
                                {FrameWidth() * 0.5f, kWallDoneRigHeight, kWallDoneRigDepth},
                                kCameraSeconds);
            if (!m_houseRotator) return;
            pa::Tween::Rotate(m_houseRotator->transform(), showcase, kHouseTurnSeconds)
                .OnComplete(*this, [this] {
                    world().log().Info("Full Finish");
                    // Raised after the roof has risen and the showcase turn is complete;
                    // ClassicResult opens its panel on this event.
                    OnFullFinish.Raise();
                });
        });
}

// Fits the roof to the wall's width and hangs it under the house rotator, so that it turns with
// the house.
void GM::SetupRoof() {
    if (!m_roofMainBones || !m_roof || !m_houseRotator) return;
    PlaceRoofBones(*m_roofMainBones, FrameWidth());
    m_roof->transform().SetParent(m_houseRotator.get(), true);
    for (pa::SceneObject* bone : m_roofMainBones->children()) {
        pa::Vec3 p = bone->transform().localPosition();
        // Only the height is flattened; x and z stay where PlaceRoofBones put them, so this loop
        // has to come after that call.
        p.y = 0.0f;
        bone->transform().SetLocalPosition(p);
    }
}

// Invoked by its registered name after the obstacle lock, so a rename must also change the strings
// in Describe and BrickCycle.
void GM::ActivePickBrick() {
    world().log().Info("ActivePickBrick");
    m_canPickBrick = true;
}

void GM::ActiveCameraMove() {
    m_cameraCanMove = true;
    // A slide already running is left alone, and without a current brick only the flag changes.
    if (pa::SceneObject* brick = m_currentBrick.get(); brick && !m_slide) StartSlide(*brick);
}

} // namespace Brick
