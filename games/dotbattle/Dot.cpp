#include "games/dotbattle/Dot.h"

#include "engine/core/World.h"
#include "engine/visual/Outline.h"

namespace Mathc3 {

namespace {
const pa::Color kHighLightMaxColor{255.0f / 255.0f, 50.0f / 255.0f, 0.0f, 1.0f};
const pa::Color kHighLightPlainColor{0.0f, 0.0f, 0.0f, 1.0f};
} // namespace

void Dot::Describe(pa::TypeBuilder<Dot>& t) {
    t.Field("Type", &Dot::Type);
}

void Dot::Awake() {
    m_outline = GetComponent<pa::Outline>();
}

void Dot::HighLight(bool status) {
    if (m_outline) m_outline->SetEnabled(status);
}

void Dot::HighLightMax(bool status) {
    if (m_outline) m_outline->SetOutlineColor(status ? kHighLightMaxColor : kHighLightPlainColor);
}

bool Dot::isHighlighted() const {
    return m_outline && m_outline->enabled();
}

} // namespace Mathc3
