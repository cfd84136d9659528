#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "games/brick/BrickData.h"

#include <string>
#include <string_view>

namespace pa {
template <class T> class TypeBuilder;
class Scene;
class SceneObject;
class World;
} // namespace pa

namespace Brick {

class Brick;

/// One place of a wall: its row and column and the kind expected there. The classic wall numbers
/// row and column at start; the pixel wall numbers the row and keeps the authored column.
struct LevelBrick {
    int Row = 0;
    int Column = 0;
    pa::AssetRef<::Brick::BrickData> BrickData;
    static void Describe(pa::TypeBuilder<LevelBrick>& t);
};

/// Star tiers of a finished house: misses are wrong pixels on the pixel wall and places left
/// empty on the classic wall.
inline constexpr int kMaxMissesForThreeStars = 1;
inline constexpr int kMaxMissesForTwoStars = 5;

/// Stars earned with this many misses: 3, 2 or 1.
int StarsFor(int misses);

/// Whether b is a level brick of an obstacle kind.
bool IsObstacle(const Brick* b);

/// Physics layer of level bricks, and the mask that finds only them.
inline constexpr int kLevelBrickLayer = 6;
inline constexpr int kLevelBrickMask = 1 << kLevelBrickLayer;
/// Layer of the places of a wall once it stands on the house: no ray of the builders finds them.
inline constexpr int kArchivedLayer = 0;
/// Name prefixes of level bricks and of the player's bricks.
inline constexpr std::string_view kLevelBrickPrefix = "_lb";
inline constexpr std::string_view kPlayerBrickPrefix = "_b";
/// Brick numbers are drawn from [1, kBrickNumberEnd).
inline constexpr int kBrickNumberEnd = 10000000;
/// The timeline both build loops share: a brick spawns high and rises to hover over its place; a
/// new row slows the slide for a while and lays its places out after a short pause; a finished
/// wall turns the house a quarter turn and the next wall starts a little later.
inline constexpr float kSpawnHeight = 4.0f;
inline constexpr float kSpawnSeconds = 0.05f;
inline constexpr float kNextRowLift = 1.0f;
inline constexpr float kRowSlowdown = 3.0f;
inline constexpr float kRowPauseSeconds = 0.1f;
inline constexpr float kRowSlowSeconds = 1.0f;
inline constexpr pa::Vec3 kQuarterTurn{0.0f, -90.0f, 0.0f};
inline constexpr float kHouseTurnSeconds = 2.0f;
inline constexpr float kNextWallDelay = 1.0f;
/// The shakes: a brick waiting over an obstacle trembles, a landed brick settles.
inline constexpr float kObstacleShakeSeconds = 0.1f;
inline constexpr float kObstacleShakeStrength = 0.1f;
inline constexpr int kObstacleShakeVibrato = 10;
inline constexpr int kObstacleShakeLoops = 30;
inline constexpr float kLandShakeSeconds = 0.1f;
inline constexpr float kLandShakeStrength = 0.5f;
inline constexpr int kLandShakeVibrato = 5;
inline constexpr float kShakeRandomness = 90.0f;

/// How far each house side stands in from the corner it starts at.
inline constexpr float kSideInset = 0.15f;
/// How far the roof reaches out past the walls on every side.
inline constexpr float kRoofOverhang = 0.5f;

/// Local position of the place at row and column under the brick holder.
pa::Vec3 GridPosition(int row, int column, float columnOffset, float rowOffset);

/// "_lb" or "_b" followed by a random number that no object of scene is named with yet.
std::string UniqueBrickName(pa::World& world, const pa::Scene& scene, std::string_view prefix);

/// Clones tmpl at world position p with no rotation, puts it under holder at local position p and
/// names it prefix plus a number unique in the holder's scene.
pa::SceneObject& CloneOnGrid(pa::World& world, const pa::TemplateRef& tmpl, pa::SceneObject& holder,
                             const pa::Vec3& p, std::string_view prefix);

/// Clones the kind's template as the level brick of (row, column) and copies its place and kind.
/// Returns nullptr when the clone carries no Brick component.
Brick* CreateLevelBrick(pa::World& world, BrickData& data, pa::SceneObject& holder, int row,
                        int column, float columnOffset, float rowOffset);

/// Switches the outline highlighter of a brick on or off.
void SwitchOutline(pa::SceneObject& brick, bool on);

/// Sets the outline colour of a brick's highlighter.
void SetOutlineColor(pa::SceneObject& brick, const pa::Color& color);

/// Sets a colour property ("_PublicColor") of a brick's highlighter.
void SetOutlineProperty(pa::SceneObject& brick, std::string_view property, const pa::Color& color);

/// What a manager's scene must give it for the house frame, as the description's checks say it.
inline constexpr const char* kCameraRig = "must be a rig whose first child is the camera";
inline constexpr const char* kFourSides = "must have the house's four sides as children";
inline constexpr const char* kFourCornerBones =
    "must have the roof's four corner bones as children";

/// Puts the house rotator, the house and its four sides (children 0 to 3) around a wall of
/// frame width c.
void LayoutHouseFrame(pa::SceneObject& house, pa::SceneObject& houseRotator, float c,
                      float rowOffset);

/// Moves the four roof corner bones (children of roofMainBones) to the corners of frame width c.
void PlaceRoofBones(pa::SceneObject& roofMainBones, float c);

/// The live level brick straight below brick within rayLength, or nullptr.
Brick* LevelBrickBelow(pa::World& world, const pa::SceneObject& brick, float rayLength);

/// Puts brick hoverHeight above its place p (local to the holder) and drops it onto p with the
/// falling ease; the landing belongs in the returned tween's completion.
pa::Tween DropOntoPlace(pa::SceneObject& brick, const pa::Vec3& p, float hoverHeight);

/// Clones a kind's symbol under parent at a local placement; nothing when the kind has none.
void AttachSymbol(pa::World& world, const BrickData& kind, pa::SceneObject& parent,
                  const pa::Vec3& localPosition, const pa::Vec3& localEuler, float scale);

/// Where a ghost place shows its kind's symbol: on the face turned to the camera.
inline constexpr pa::Vec3 kPlaceSymbolPosition{0.0f, 0.0f, -0.52f};

/// Clones a landing effect under brick, at its origin; nothing when the template is unset.
void AttachEffect(pa::World& world, const pa::TemplateRef& effect, pa::SceneObject& brick);

/// Copies the brick holder with everything under it onto side at local position localPosition,
/// then empties the holder; the copy's places leave the level-brick layer. Returns the copy.
pa::SceneObject& ArchiveWall(pa::World& world, pa::SceneObject& holder, pa::SceneObject& side,
                             const pa::Vec3& localPosition);

} // namespace Brick
