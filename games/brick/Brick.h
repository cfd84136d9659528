#pragma once

#include "engine/core/ClassEvent.h"
#include "engine/core/Component.h"
#include "games/brick/BrickData.h"

namespace Brick {

/// A brick of the wall: a level brick (a place to fill), the moving brick, or a landed brick.
class Brick : public pa::Component {
public:
    int Column = 0;
    int Row = 0;
    /// Not (yet) part of the built wall: pixel-wall level bricks and the pixel wall's moving brick.
    bool ISTemp = false;
    pa::AssetRef<BrickData> Data;

    /// Raised when the player taps a level brick of the wall being built.
    inline static const pa::ClassEvent<Brick&> OnBrickClick;

    /// Shows the kind's transparent look when status is true, its opaque look otherwise.
    void ToggleTransparent(bool status);

    /// Marks this brick as a level brick of the wall in play (clones do not inherit the mark).
    void MarkAsLevelBrick() { m_isLevelBrick = true; }
    /// True for a level brick of the wall in play.
    bool isLevelBrick() const { return m_isLevelBrick; }

    void OnPointerDown() override;

    static void Describe(pa::TypeBuilder<Brick>& t);

private:
    bool m_isLevelBrick = false;
};

} // namespace Brick
