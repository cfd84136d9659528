/*
 * Registers the brick game's data asset, components and records in the shared type registry. Each
 * name carries the "Brick." prefix, which keeps it apart from engine names such as "Light".
 */
#include "games/brick/BrickTypes.h"

#include "engine/core/TypeRegistry.h"
#include "games/brick/Brick.h"
#include "games/brick/BrickData.h"
#include "games/brick/BricksHolder.h"
#include "games/brick/BuildBtn.h"
#include "games/brick/CamController.h"
#include "games/brick/ClassicResult.h"
#include "games/brick/GM.h"
#include "games/brick/GMPixel.h"
#include "games/brick/UI.h"
#include "games/brick/WallGrid.h"

namespace Brick {

void RegisterTypes() {
    auto& r = pa::TypeRegistry::Global();
    r.AddAsset<BrickData>("Brick.BrickData");
    r.AddComponent<Brick>("Brick.Brick");
    r.AddComponent<BricksHolder>("Brick.BricksHolder");
    r.AddComponent<CamController>("Brick.CamController");
    r.AddComponent<BuildBtn>("Brick.BuildBtn");
    r.AddComponent<UI>("Brick.UI");
    r.AddComponent<GM>("Brick.GM");
    r.AddRecord<LevelBrick>("Brick.LevelBrick");
    r.AddComponent<GMPixel>("Brick.GMPixel");
    r.AddComponent<ClassicResult>("Brick.ClassicResult");
    // A nested record keeps its enclosing class in the name, here GMPixel, unlike LevelBrick,
    // which stands at namespace level.
    r.AddRecord<GMPixel::LevelRow>("Brick.GMPixel.LevelRow");
}

} // namespace Brick
