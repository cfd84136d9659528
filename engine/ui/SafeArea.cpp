/*
 * Keeps the margin at zero or above; the registered field uses the same setter, so loaded values
 * are clamped too.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>

namespace pa {

void SafeArea::SetMargin(float margin) {
    m_margin = std::max(margin, 0.0f);
}

void SafeArea::Describe(TypeBuilder<SafeArea>& t) {
    t.Group("Safe Area").Field("margin", &SafeArea::margin, &SafeArea::SetMargin);
}

} // namespace pa
