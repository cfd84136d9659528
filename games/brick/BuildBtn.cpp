/*
 * Puts the kind's symbol on the button's cap and, on a press, dips the cap and raises the click
 * event with the kind.
 */
#include "games/brick/BuildBtn.h"

#include "engine/core/TypeBuilder.h"
#include "engine/tween/Tween.h"
#include "games/brick/WallGrid.h"

namespace Brick {

void BuildBtn::Describe(pa::TypeBuilder<BuildBtn>& t) {
    t.Field("m_data", &BuildBtn::m_data).Field("m_btnObj", &BuildBtn::m_btnObj);
}

void BuildBtn::Start() {
    if (m_data && m_btnObj)
        AttachSymbol(world(), *m_data, *m_btnObj, kSymbolPosition, kSymbolEuler, kSymbolScale);
}

void BuildBtn::OnPointerDown() {
    if (pa::SceneObject* cap = m_btnObj.get()) {
        // Down in 0.1 seconds and back in 0.1; the return goes to local y 0, so the cap must rest
        // there.
        pa::Tween::LocalMoveY(cap->transform(), kDipDepth, kDipSeconds).OnComplete(*cap, [cap] {
            pa::Tween::LocalMoveY(cap->transform(), 0.0f, kDipSeconds);
        });
    }
    OnBuildBtnClicked.Raise(world(), m_data.get());
}

} // namespace Brick
