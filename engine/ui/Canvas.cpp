/*
 * Turns a screen size into the scale of a UI tree and makes the canvas known to drawing and input.
 * ScaleFactor takes its reference from ReferenceFor, so callers combining the two must pass the
 * same screen size. Attaching enters the draw scene; enabling and disabling only add to and remove
 * from the UiSystem.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/visual/DrawScene.h"

#include <algorithm>
#include <cmath>

namespace pa {

void Canvas::OnAttached() {
    DrawScene::Enter(DrawKind::Canvas, *this);
}

void Canvas::OnEnable() {
    world().Service<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    // Looks the service up without creating it, as there may be none to leave.
    if (UiSystem* ui = world().FindService<UiSystem>()) ui->RemoveCanvas(*this);
}

Vec2 Canvas::ReferenceFor(const Vec2& screen) const {
    const Vec2& ref = m_referenceResolution;
    // A square counts as portrait here, so a landscape reference turns on it.
    if (m_turnWithScreen && (screen.x > screen.y) != (ref.x > ref.y)) return {ref.y, ref.x};
    return ref;
}

float Canvas::ScaleFactor(const Vec2& screen) const {
    const Vec2 ref = ReferenceFor(screen);
    // Keeps zero out of the divisions and logarithms below.
    if (screen.x <= 0.0f || screen.y <= 0.0f || ref.x <= 0.0f || ref.y <= 0.0f) return 1.0f;
    if (m_scaleMode == ScaleMode::Fit) return std::min(screen.x / ref.x, screen.y / ref.y);
    const float byWidth = std::log2(screen.x / ref.x);
    const float byHeight = std::log2(screen.y / ref.y);
    // Ratios 2 and 1 at match 0.5 blend to 2^0.5, about 1.41, where a plain average gives 1.5.
    return std::exp2(Lerp(byWidth, byHeight, m_matchWidthOrHeight));
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas never finds itself.
    for (const SceneObject* o = object().parent(); o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    m_matchWidthOrHeight = std::clamp(match, 0.0f, 1.0f);
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Group("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution, &Canvas::SetReferenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, &Canvas::SetMatchWidthOrHeight)
        .Range(0.0f, 1.0f)
        .Field("scaleMode", &Canvas::scaleMode, &Canvas::SetScaleMode)
        .Field("turnWithScreen", &Canvas::turnWithScreen, &Canvas::SetTurnWithScreen)
        .Field("sortOrder", &Canvas::sortOrder, &Canvas::SetSortOrder);
}

std::vector<std::pair<const char*, Canvas::ScaleMode>> DescribeEnum(Canvas::ScaleMode) {
    return {{"MatchWidthOrHeight", Canvas::ScaleMode::MatchWidthOrHeight},
            {"Fit", Canvas::ScaleMode::Fit}};
}

} // namespace pa
