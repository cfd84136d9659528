#include "engine/ui/Graphic.h"

#include "engine/core/World.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace pa {

UiRect Graphic::ScreenRect() const {
    const UiSystem* ui = world().FindService<UiSystem>();
    return UiLayout::FrameOf(object(), ui ? ui->screenSize() : UiSystem::kDefaultScreen).Screen();
}

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::m_color).Field("raycastTarget", &Graphic::m_raycastTarget);
}

} // namespace pa
