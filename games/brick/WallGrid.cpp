/*
 * Shared building steps for walls made of cloned bricks under a holder. Places are created on a
 * row and column grid, found again by a downward ray, and filled by a short drop tween. A finished
 * wall is copied onto a house side and its holder emptied for the next one. The functions keep no
 * state between calls: what links them is the level-brick mark, the physics layer and the
 * pending-destroy flag on the objects themselves.
 */
#include "games/brick/WallGrid.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/visual/Outline.h"
#include "games/brick/Brick.h"

namespace Brick {

void LevelBrick::Describe(pa::TypeBuilder<LevelBrick>& t) {
    t.Field("Row", &LevelBrick::Row).Field("Column", &LevelBrick::Column);
    t.Field("BrickData", &LevelBrick::BrickData);
}

// Both limits are inclusive: 0 or 1 miss gives 3 stars, 2 to 5 give 2, and 6 or more give 1.
int StarsFor(int misses) {
    if (misses <= kMaxMissesForThreeStars) return 3;
    if (misses <= kMaxMissesForTwoStars) return 2;
    return 1;
}

// A null brick, or one without a kind, counts as no obstacle.
bool IsObstacle(const Brick* b) {
    return b && b->Data && b->Data->IsObstacle();
}

namespace {

// Depth first, with o itself included, stopping at the first match.
bool NameInTree(const pa::SceneObject& o, const std::string& name) {
    if (o.name() == name) return true;
    for (const pa::SceneObject* c : o.children()) {
        if (NameInTree(*c, name)) return true;
    }
    return false;
}

bool NameInScene(const pa::Scene& scene, const std::string& name) {
    for (const pa::SceneObject* r : scene.roots()) {
        if (NameInTree(*r, name)) return true;
    }
    return false;
}

constexpr pa::Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
constexpr float kDropSeconds = 0.1f;

} // namespace

pa::Vec3 GridPosition(int row, int column, float columnOffset, float rowOffset) {
    return {static_cast<float>(column) * columnOffset, static_cast<float>(row) * rowOffset, 0.0f};
}

// Draws again until a number is free. Each attempt may walk the whole scene tree, so the cost of a
// clone grows with the number of objects in the scene.
std::string UniqueBrickName(pa::World& world, const pa::Scene& scene, std::string_view prefix) {
    for (;;) {
        std::string name(prefix);
        name += std::to_string(world.random().Range(1, kBrickNumberEnd));
        if (!NameInScene(scene, name)) return name;
    }
}

pa::SceneObject& CloneOnGrid(pa::World& world, const pa::TemplateRef& tmpl, pa::SceneObject& holder,
                             const pa::Vec3& p, std::string_view prefix) {
    // Cloned at p in world space, then placed at p under the holder.
    pa::SceneObject& clone = world.Instantiate(tmpl, p, kNoRotation, &holder);
    clone.transform().SetPosition(p);
    // The local position is set last and is the one that stays. It differs from the world position
    // above whenever the holder is moved, turned or scaled.
    clone.transform().SetLocalPosition(p);
    clone.SetName(UniqueBrickName(world, holder.scene(), prefix));
    return clone;
}

Brick* CreateLevelBrick(pa::World& world, BrickData& data, pa::SceneObject& holder, int row,
                        int column, float columnOffset, float rowOffset) {
    // A kind without a prefab creates nothing, so callers must expect nullptr here as well.
    if (!data.prefab) return nullptr;
    pa::SceneObject& clone =
        CloneOnGrid(world, data.prefab, holder, GridPosition(row, column, columnOffset, rowOffset),
                    kLevelBrickPrefix);
    Brick* brick = clone.GetComponent<Brick>();
    if (!brick) return nullptr;
    brick->Row = row;
    brick->Column = column;
    brick->Data = &data;
    // LevelBrickBelow skips bricks without this mark, so a place lacking it could never be found
    // from above.
    brick->MarkAsLevelBrick();
    return brick;
}

void SwitchOutline(pa::SceneObject& brick, bool on) {
    if (auto* outline = brick.GetComponentInChildren<pa::Outline>(true)) outline->SetEnabled(on);
}

void SetOutlineColor(pa::SceneObject& brick, const pa::Color& color) {
    if (auto* outline = brick.GetComponentInChildren<pa::Outline>(true))
        outline->SetOutlineColor(color);
}

void SetOutlineProperty(pa::SceneObject& brick, std::string_view property, const pa::Color& color) {
    if (auto* outline = brick.GetComponentInChildren<pa::Outline>(true))
        outline->SetColor(property, color);
}

// With c = 4 the rotator stands at (2, 0, 2) and the house is shifted back by 2 in x and z, which
// puts the pivot in the middle of the frame. The sides then start at (0.15, 0), (0, 3.85), (3.85,
// 4) and (4, 0.15) in x and z, each a quarter turn about that middle from the one before. Child
// order therefore matters; a missing side is skipped.
void LayoutHouseFrame(pa::SceneObject& house, pa::SceneObject& houseRotator, float c,
                      float rowOffset) {
    houseRotator.transform().SetPosition({c * 0.5f, 0.0f, c * 0.5f});
    house.transform().SetLocalPosition({-c * 0.5f, rowOffset, -c * 0.5f});
    const pa::Vec3 sides[4] = {{kSideInset, 0.0f, 0.0f},
                               {0.0f, 0.0f, c - kSideInset},
                               {c - kSideInset, 0.0f, c},
                               {c, 0.0f, kSideInset}};
    for (int i = 0; i < 4; ++i) {
        if (pa::SceneObject* side = house.child(i)) side->transform().SetLocalPosition(sides[i]);
    }
}

// The corners are world positions around the origin. With c = 4, e is 2.5, so bone 0 goes to (2.5,
// 0, -2.5) and bone 3 to (-2.5, 0, 2.5). The bones must be ordered as in the table, or the roof's
// corners would swap.
void PlaceRoofBones(pa::SceneObject& roofMainBones, float c) {
    const float e = c * 0.5f + kRoofOverhang;
    const pa::Vec3 corners[4] = {{e, 0.0f, -e}, {-e, 0.0f, -e}, {e, 0.0f, e}, {-e, 0.0f, e}};
    for (int i = 0; i < 4; ++i) {
        if (pa::SceneObject* bone = roofMainBones.child(i))
            bone->transform().SetPosition(corners[i]);
    }
}

pa::SceneObject& ArchiveWall(pa::World& world, pa::SceneObject& holder, pa::SceneObject& side,
                             const pa::Vec3& localPosition) {
    pa::SceneObject& copy =
        world.Instantiate(holder, side.transform().position(), kNoRotation, &side);
    // The copy mirrors the holder's children in order; one already destroyed this frame (a brick
    // dropped on a rock) would otherwise stay on the wall for good.
    const std::vector<pa::SceneObject*> originals(holder.children());
    // Both lists are snapshots, so the index pairs stay aligned while copies are destroyed inside
    // the loop.
    const std::vector<pa::SceneObject*> copies(copy.children());
    for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i) {
        if (originals[i]->destroyPending()) world.DestroyImmediate(*copies[i]);
    }
    // The copy's places are out of the builders' reach: the house turns an archived wall beside
    // the next one, where the moving brick's ray would take its unfilled places and rocks for the
    // new wall's.
    for (pa::SceneObject* c : copy.children()) {
        if (c->layer() == kLevelBrickLayer) c->SetLayer(kArchivedLayer);
    }
    copy.transform().SetLocalPosition(localPosition);
    copy.transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    // Runs after the copy is made, since the copy is taken from these children. Looping over a
    // snapshot keeps the iteration independent of changes to the holder's child list.
    for (pa::SceneObject* c : std::vector<pa::SceneObject*>(holder.children()))
        world.Destroy(*c);
    return copy;
}

// Goes through all hits instead of stopping at the first, because a brick awaiting destruction can
// still be hit and would hide a live place behind it. The mask keeps other layers out, including
// archived places.
Brick* LevelBrickBelow(pa::World& world, const pa::SceneObject& brick, float rayLength) {
    auto& physics = world.Service<pa::Physics>();
    for (const pa::RaycastHit& hit :
         physics.RaycastAll(brick.transform().position(), -pa::kUp, rayLength, kLevelBrickMask)) {
        Brick* b = hit.object ? hit.object->GetComponent<Brick>() : nullptr;
        if (b && b->isLevelBrick() && !hit.object->destroyPending()) return b;
    }
    return nullptr;
}

// The start is computed from p, not from where the brick drifted to, so it falls straight and
// lands exactly on the grid. With p.y = 2 and hoverHeight = 1 it falls from 3 to 2, slowly at
// first and fastest at the end.
pa::Tween DropOntoPlace(pa::SceneObject& brick, const pa::Vec3& p, float hoverHeight) {
    brick.transform().SetLocalPosition(p + pa::Vec3(0.0f, hoverHeight, 0.0f));
    return pa::Tween::LocalMove(brick.transform(), p, kDropSeconds).SetEase(pa::Ease::InCirc);
}

// The placement is set after parenting, so position, rotation and the uniform scale are relative
// to parent and follow it when it moves.
void AttachSymbol(pa::World& world, const BrickData& kind, pa::SceneObject& parent,
                  const pa::Vec3& localPosition, const pa::Vec3& localEuler, float scale) {
    if (!kind.Symbol) return;
    pa::SceneObject& symbol = world.Instantiate(kind.Symbol, &parent);
    pa::Transform& t = symbol.transform();
    t.SetLocalPosition(localPosition);
    t.SetLocalRotation(pa::EulerToQuat(localEuler));
    t.SetLocalScale(pa::Vec3(scale));
}

// The effect becomes a child of the brick and so moves along with it, for instance during a
// landing shake.
void AttachEffect(pa::World& world, const pa::TemplateRef& effect, pa::SceneObject& brick) {
    if (!effect) return;
    pa::SceneObject& fx =
        world.Instantiate(effect, brick.transform().position(), kNoRotation, &brick);
    fx.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

} // namespace Brick
