#pragma once

#include "engine/core/Asset.h"
#include "engine/visual/Material.h"

namespace pa {
template <class T> class TypeBuilder;
}

namespace Brick {

/// One kind of brick: a colour of the picture, or an obstacle. Shared by reference and never
/// changed at run time; kinds are told apart by identity.
class BrickData : public pa::Asset {
public:
    /// Template of the bricks of this kind: a Brick, a mesh, a collider on layer 6, an outline.
    pa::TemplateRef prefab;
    /// A level brick of this kind blocks the place it stands on.
    bool IsObs = false;
    /// Opaque look of the kind.
    pa::AssetRef<pa::Material> Mat;
    /// Transparent look of the kind.
    pa::AssetRef<pa::Material> TransMat;
    /// Effect cloned onto a pixel-wall brick when it lands.
    pa::TemplateRef BuildFX;
    /// A mark of the kind's own shape, drawn on its ghost places and its colour button, so that
    /// colour is never the only cue; none for kinds that no button offers.
    pa::TemplateRef Symbol;

    /// Whether a level brick of this kind blocks its place.
    bool IsObstacle() const { return IsObs; }

    /// Checks that the kind can be built: a template with a Brick component and both looks.
    void OnLoaded() override;

    static void Describe(pa::TypeBuilder<BrickData>& t);
};

} // namespace Brick
