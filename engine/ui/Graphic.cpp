/*
 * Asks the layout for the graphic's rectangle on each call, using the UI service's screen size,
 * and enters the graphic in the draw scene on attachment.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "engine/visual/DrawScene.h"

namespace pa {

UiRect Graphic::ScreenRect() const {
    return UiLayout::FrameOf(object(), UiSystem::ScreenOf(world())).Screen();
}

void Graphic::OnAttached() {
    DrawScene::Enter(DrawKind::Graphic, *this);
}

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    // The tint stays undescribed because controls set it while running.
    t.Field("color", &Graphic::color, &Graphic::SetColor)
        .Field("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
}

} // namespace pa
