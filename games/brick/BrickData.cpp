/*
 * Describes a brick kind's fields and checks, once loaded, that its template and both materials
 * are usable. Brick::ToggleTransparent switches between those materials without testing them, so
 * it relies on this check.
 */
#include "games/brick/BrickData.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeBuilder.h"
#include "games/brick/Brick.h"

namespace Brick {

void BrickData::Describe(pa::TypeBuilder<BrickData>& t) {
    // The three a brick kind cannot be built without (OnLoaded says why); the editor's creation
    // form asks for the required ones.
    t.Field("prefab", &BrickData::prefab).Required().Field("IsObs", &BrickData::IsObs);
    t.Field("Mat", &BrickData::Mat).Required().Field("TransMat", &BrickData::TransMat).Required();
    t.Field("BuildFX", &BrickData::BuildFX).Field("Symbol", &BrickData::Symbol);
    t.CreateMenu("Bricks/New Brick");
}

// Stops at the first problem, naming the asset's path and the field at fault. The prefab test must
// come first because the next lines dereference its asset.
void BrickData::OnLoaded() {
    if (!prefab) throw pa::LoadError(path() + ": /fields/prefab: a brick kind needs a template");
    const pa::SceneObject* root = prefab.asset->root();
    // A template without a root object is reported with the same message as one whose root lacks
    // the component.
    if (!root || !root->GetComponent<Brick>())
        throw pa::LoadError(path() + ": /fields/prefab: the template \"" + prefab.asset->path() +
                            "\" has no Brick.Brick component");
    if (!Mat) throw pa::LoadError(path() + ": /fields/Mat: a brick kind needs an opaque material");
    if (!TransMat)
        throw pa::LoadError(path() +
                            ": /fields/TransMat: a brick kind needs a transparent material");
}

} // namespace Brick
