#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "games/brick/Brick.h"
#include "games/brick/BrickData.h"
#include "games/brick/WallGrid.h"

#include <vector>

namespace pa {
class Button;
class Text;
} // namespace pa

namespace Brick {

class BricksHolder;
class CamController;

/// The pixel wall: every place of the picture expects a kind. The place to fill is highlighted, a
/// brick hovers above it, and choosing a colour on the colour buttons drops the brick there. Drops
/// of the wrong kind count as wrong pixels; after the last wall the house is rated with stars.
class GMPixel : public pa::Component {
public:
    /// One place of the wall (WallGrid.h).
    using LevelBrick = ::Brick::LevelBrick;
    /// One row of the picture: its places from left to right (not necessarily every column).
    struct LevelRow {
        std::vector<LevelBrick> LevelBricks;
        static void Describe(pa::TypeBuilder<LevelRow>& t);
    };

    /// The fill over a place still to fill: a light grey veil. It stays thin so that the place
    /// keeps its kind's colour: a thick veil turned a red place into a pink one beside the pink
    /// button.
    static constexpr pa::Color kGhostFill{170.0f / 255.0f, 170.0f / 255.0f, 170.0f / 255.0f,
                                          40.0f / 255.0f};

    // Run-time state, public for the HUD, bots and tests.
    int m_currentRow = 0;
    int m_currentColumn = 0;
    bool m_isGameFinished = false;
    bool m_canPickBrick = true;
    bool m_cameraCanMove = true;
    int m_wrongPixelsCount = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    /// The start step of every wall: lays out the frame and begins the wall's first row.
    void StartWall();
    /// Waits the pause between two walls, then starts the next one.
    pa::Routine NextWall();
    void Update() override;

    /// A colour button was pressed: recolours the moving brick and drops it when allowed.
    void BuildBtnClicked(BrickData* data);
    /// A level brick was tapped: in click-to-build mode the brick is built there.
    void OnBrickClick(Brick& brick);
    /// Creates the row's places after a short pause, with the drift slowed meanwhile.
    pa::Routine BuildRow();
    /// Starts a brick cycle with a brick above the place to fill (the argument has no effect).
    void BuildNextBrick(bool deleteLastBrick = false);
    /// Drops the moving brick onto the place to fill and judges its kind.
    void BuildBrick();
    /// Click-to-build mode: moves on when every place of the row is built.
    void CheckIsRowCompleted();
    /// Makes the first place of the wall the place to fill.
    void HighLightFirstBrick();
    /// Archives the finished wall, then turns to the next wall or shows the result.
    void GameOver();
    /// Numbers the rows of the picture.
    void SetupRowColumnToLevelBricks();
    /// Allows a drop again (for scene bindings).
    void ActivePickBrick();
    /// Lets the moving brick drift again (for scene bindings).
    void ActiveCameraMove();

    /// Stars earned with w wrong pixels: 3, 2 or 1.
    static int StarsFor(int wrongPixels);
    /// The stars that pass a house: it offers the next level, and its level is stored.
    static constexpr int kPassStars = 2;

    /// The picture, row 0 first.
    const std::vector<LevelRow>& levelRows() const { return m_levelRows; }
    /// The kind the next brick gets (the colour chosen last).
    BrickData* currentBrickData() const { return m_currentBrickData.get(); }
    /// The place to fill, or nullptr when its object is gone.
    Brick* currentLevelBrick() const { return m_currentLevelBrick.get(); }
    /// The moving brick, or nullptr.
    pa::SceneObject* currentBrick() const { return m_currentBrick.get(); }
    /// Number of house sides finished so far.
    int houseIndex() const { return m_houseIndex; }
    /// Number of walls this level builds.
    int wallToBuildCount() const { return m_wallToBuildCount; }
    /// The place's position in its row's list.
    int currentColumnIndex() const { return m_currentColumnIndex; }
    /// The Column of the last place of the current row.
    int columns() const { return m_columns; }
    /// The largest number of places in any row.
    int maxColumns() const { return m_maxColumns; }
    /// The next button, the reload button and the parent of the colour buttons.
    pa::Button* nextButton() const;
    pa::Button* reloadButton() const;
    pa::SceneObject* buildButtonParent() const { return m_buildBtnParent.get(); }

    static void Describe(pa::TypeBuilder<GMPixel>& t);

private:
    void StartRow(int row);
    /// The risen brick drifts along its row until a drop: it finds the place to fill under it and,
    /// past the row, carries on to the next row (or finishes the wall).
    pa::Routine Drift(pa::Ref<pa::SceneObject> brick);
    /// Starts the drift of brick, ending any other.
    void StartDrift(pa::SceneObject& brick);
    /// The place found under the drifting brick becomes the place to fill.
    void FoundPlace(Brick& place);
    /// Whether the current row's places exist yet (the row sequence lays them out).
    bool RowLaidOut() const;
    /// Whether brick has drifted past the last place of the current row.
    bool PastRowEnd(const pa::SceneObject& brick) const;
    /// One brick's time from spawn to landing, brick after brick until the wall ends (in the
    /// click-to-build mode, one brick a tap): it rises, drifts until a drop, drops and lands.
    pa::Routine BrickCycle();
    /// The effects of a landing, then the next place; false when no brick comes next.
    bool Landing(pa::SceneObject& brick, bool wrong);
    /// Flashes a wrongly coloured brick's outline red for a moment.
    pa::Routine FlashWrong(pa::Ref<pa::SceneObject> brick);
    /// Ends the flash now (a new one, or the wall going onto the house).
    void EndWrongFlash();
    /// Dips the camera rig and lifts it back to where it rests.
    void Thud();
    void Finish();
    /// Starts the next row, or finishes the wall after the last one; false when it finished.
    bool NextRowOrFinish();
    /// Stores a passed house's level as soon as its last wall is done, before the camera turns
    /// to the result: a player who leaves then has passed it.
    void PayResult();
    void ShowResult();
    /// Lets button take presses only after a moment.
    pa::Routine ArmAfterAMoment(pa::Ref<pa::Button> button);
    /// Aims the ending view at every wall on the house (turned by turn about its rotator), in the
    /// part of the screen that display's panel and the offered button leave free.
    void FrameTheHouse(const pa::Quat& turn, const pa::Ref<pa::SceneObject>& display,
                       const pa::Ref<pa::Button>& offered);
    void NextLevel();
    void ReloadLevel();
    void Track(Brick* levelBrick);
    Brick* LevelBrickAt(int row, int column) const;
    int RowEntryCount(int row) const;
    pa::SceneObject* Camera() const;

    pa::Ref<CamController> m_cam;
    bool m_camMoveWithBrick = true;
    bool m_camShowHightlight = true;
    bool m_ActiveClickToBuild = false;
    // House Props
    pa::Ref<pa::SceneObject> m_house;
    pa::Ref<pa::SceneObject> m_houseRotator;
    int m_wallToBuildCount = 1;
    pa::Ref<pa::SceneObject> m_buildBtnParent;
    pa::AssetRef<BrickData> m_initBrickData;
    // Build Props
    pa::Ref<BricksHolder> m_brickHolder;
    pa::Ref<pa::SceneObject> m_roof;
    pa::Ref<pa::SceneObject> m_roofMainBones;
    // Effect cloned onto a brick of the wrong colour when it lands (its low sound).
    pa::TemplateRef m_wrongFX;
    // Level Props
    int m_columns = 0;
    int m_maxColumns = 0;
    float m_columnOffset = 0.0f;
    float m_rowOffset = 0.0f;
    float m_brickSpeed = 0.0f;
    // Level Design
    std::vector<LevelRow> m_levelRows;
    // UI
    pa::Ref<pa::SceneObject> m_confFX;
    pa::Ref<pa::SceneObject> m_3StarsObj;
    pa::Ref<pa::SceneObject> m_2StarsObj;
    pa::Ref<pa::SceneObject> m_1StarsObj;
    pa::Ref<pa::Button> m_nextBtn;
    pa::Ref<pa::Button> m_reloadBtn;
    pa::Ref<pa::Button> m_reloadLevelBtn;
    pa::Ref<pa::Text> m_levelText;
    pa::Ref<pa::SceneObject> m_levelBG;
    // The in-play hint inside the banner, hidden at the result.
    pa::Ref<pa::SceneObject> m_levelHint;

    pa::AssetRef<BrickData> m_currentBrickData;
    int m_houseIndex = 0;
    // The level played, once its pass was stored (0 before): the next button follows from it.
    int m_passedLevel = 0;
    int m_currentColumnIndex = 0;
    pa::Ref<pa::SceneObject> m_currentBrick;
    pa::Ref<Brick> m_currentLevelBrick;
    // The kind of m_currentLevelBrick, kept after its object is gone.
    pa::AssetRef<BrickData> m_currentLevelKind;
    float m_totalbrickSpeed = 0.0f;
    bool m_canFindLowerBrick = false;
    // The first level's first brick hovers without drifting until the first drop.
    bool m_firstBrickWaits = false;
    // The moving brick's drift over its row, stopped by a drop.
    pa::RoutineHandle m_drift;
    // The last drop, of which brick, and whether its colour was wrong: the brick's cycle lands it.
    pa::Tween m_drop;
    pa::Ref<pa::SceneObject> m_dropped;
    bool m_dropWrong = false;
    // The landing thud running now, and the rig's local y it returns to.
    pa::Tween m_thud;
    // The wrong brick flashing now, and its flash.
    pa::Ref<pa::SceneObject> m_flashed;
    pa::RoutineHandle m_wrongFlash;
    float m_thudRestY = 0.0f;
};

} // namespace Brick
