/*
 * Computes a graphic's screen rectangle from the layout on each call and describes its authored
 * fields.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace pa {

UiRect Graphic::ScreenRect() const {
    return UiLayout::FrameOf(object(), UiSystem::ScreenOf(world())).Screen();
}

// The tint is left out, being state that controls set.
void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color, &Graphic::SetColor)
        .Field("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
}

} // namespace pa
