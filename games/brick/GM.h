#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "games/brick/Brick.h"
#include "games/brick/BrickData.h"
#include "games/brick/WallGrid.h"

#include <vector>

namespace Brick {

class BricksHolder;
class CamController;

/// The classic wall: a brick slides along the current row and the player drops it (Space, or a
/// tap outside the UI) while it is over a free place. After the last row the wall goes onto a side
/// of the house, the house turns and the next wall begins; after the last wall the roof goes on.
class GM : public pa::Component {
public:
    /// One place of the wall (WallGrid.h).
    using LevelBrick = ::Brick::LevelBrick;

    // Run-time state, public for the HUD, bots and tests.
    int m_currentRow = 0;
    int m_currentColumn = 0;
    bool m_isGameFinished = false;
    bool m_canPickBrick = true;
    bool m_cameraCanMove = true;
    bool m_isMoveToNext = false;

    /// Raised after "Full Finish": the house stands with its roof on.
    pa::Event<> OnFullFinish;

    void Start() override;

    /// The start step of every wall: lays out the frame and begins the wall's first row.
    void StartWall();
    /// Waits the pause between two walls, then starts the next one.
    pa::Routine NextWall();
    void Update() override;

    /// Creates the row's places after a short pause, with the slide slowed meanwhile.
    pa::Routine BuildRow();
    /// Starts the brick cycle (ending any other) with a brick above the current place.
    void BuildNextBrick();
    /// Drops the moving brick onto the place last found under it.
    void BuildBrick();
    /// Archives the finished wall, then turns to the next wall or puts the roof on.
    void GameOver();
    /// Lays the roof's corner bones around the frame and hangs the roof on the house rotator.
    void SetupRoof();
    /// Numbers the places row by row, m_columns to a row.
    void SetupRowColumnToLevelBricks();
    /// Allows a drop again (scheduled by name after a spawn over an obstacle).
    void ActivePickBrick();
    /// Lets the moving brick slide again (for scene bindings).
    void ActiveCameraMove();

    /// The places of the wall, row-major.
    const std::vector<LevelBrick>& levelBricks() const { return m_levelBricks; }
    /// Number of house sides finished so far.
    int houseIndex() const { return m_houseIndex; }
    /// Number of walls this level builds.
    int wallToBuildCount() const { return m_wallToBuildCount; }
    /// The moving brick, or nullptr.
    pa::SceneObject* currentBrick() const { return m_currentBrick.get(); }
    /// The place last found under the moving brick, or nullptr.
    Brick* currentLevelBrick() const { return m_currentLevelBrick.get(); }
    /// Number of rows and of places per row.
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    /// The current slide speed.
    float brickSpeed() const { return m_brickSpeed; }

    static void Describe(pa::TypeBuilder<GM>& t);

private:
    /// One brick's time from spawn to landing, brick after brick until the wall ends: it rises,
    /// slides until a drop, drops and lands.
    pa::Routine BrickCycle();
    /// The effects of a landing, then the next place; false when the wall is finished.
    bool Landing(pa::SceneObject& brick);
    /// The risen brick slides along its row until a drop (see the routine's steps).
    pa::Routine Slide(pa::Ref<pa::SceneObject> brick);
    /// Starts the slide of brick, ending any other.
    void StartSlide(pa::SceneObject& brick);
    /// The slide has come over a place: it becomes the tracked one unless it already is.
    void CameOver(Brick& hit);
    void Finish();
    void TurnToNextWallOrRoof();
    bool DropRequested() const;
    float FrameWidth() const { return static_cast<float>(m_columns); }
    pa::SceneObject* Camera() const;

    pa::Ref<CamController> m_cam;
    // House Props
    pa::Ref<pa::SceneObject> m_house;
    pa::Ref<pa::SceneObject> m_houseRotator;
    int m_wallToBuildCount = 1;
    // Build Props
    pa::Ref<BricksHolder> m_brickHolder;
    pa::TemplateRef m_brickPrefab;
    pa::TemplateRef m_brickFX;
    pa::Ref<pa::SceneObject> m_roof;
    pa::Ref<pa::SceneObject> m_roofMainBones;
    // Level Props
    int m_rows = 0;
    int m_columns = 0;
    float m_columnOffset = 0.0f;
    float m_rowOffset = 0.0f;
    float m_brickSpeed = 0.0f;
    // Level Design
    std::vector<LevelBrick> m_levelBricks;

    int m_houseIndex = 0;
    pa::Ref<pa::SceneObject> m_currentBrick;
    pa::Ref<Brick> m_currentLevelBrick;
    float m_totalbrickSpeed = 0.0f;
    // The moving brick's slide over its row, stopped by a drop.
    pa::RoutineHandle m_slide;
    // The brick cycle, and the drop it waits for.
    pa::RoutineHandle m_cycle;
    pa::Tween m_drop;
};

} // namespace Brick
