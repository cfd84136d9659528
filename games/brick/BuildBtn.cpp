#include "games/brick/BuildBtn.h"

#include "engine/core/TypeBuilder.h"
#include "engine/tween/Tween.h"

namespace Brick {

void BuildBtn::Describe(pa::TypeBuilder<BuildBtn>& t) {
    t.Field("m_data", &BuildBtn::m_data).Field("m_btnObj", &BuildBtn::m_btnObj);
}

void BuildBtn::OnPointerDown() {
    if (pa::SceneObject* cap = m_btnObj.get()) {
        pa::Ref<pa::SceneObject> dipped(cap);
        pa::Tween::LocalMoveY(cap->transform(), kDipDepth, kDipSeconds).OnComplete([dipped] {
            if (dipped) pa::Tween::LocalMoveY(dipped->transform(), 0.0f, kDipSeconds);
        });
    }
    OnBuildBtnClicked.RaiseIn(world(), m_data.get());
}

} // namespace Brick
