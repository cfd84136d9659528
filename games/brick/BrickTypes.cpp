#include "games/brick/BrickTypes.h"

#include "engine/core/TypeRegistry.h"
#include "games/brick/Brick.h"
#include "games/brick/BrickData.h"
#include "games/brick/BricksHolder.h"
#include "games/brick/CamController.h"

namespace Brick {

void RegisterTypes() {
    auto& r = pa::TypeRegistry::Global();
    r.AddAsset<BrickData>("Brick.BrickData");
    r.AddComponent<Brick>("Brick.Brick");
    r.AddComponent<BricksHolder>("Brick.BricksHolder");
    r.AddComponent<CamController>("Brick.CamController");
}

} // namespace Brick
