/*
 * Turns an object at an Euler rate that Start computes once from rotateSpeed, so changing
 * rotateSpeed later does not alter a running spin.
 */
#include "games/shell/Rotate.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "games/shell/ReadOnlyAttribute.h"

void Rotate::Describe(pa::TypeBuilder<Rotate>& t) {
    t.Field("rotateSpeed", &Rotate::rotateSpeed).Range(0.0f, 360.0f);
    ReadOnlyAttribute::Apply(t.Field("_rotate", &Rotate::_rotate));
}

void Rotate::Start() {
    _rotate = pa::kForward * rotateSpeed;
}

void Rotate::Update() {
    transform().Rotate(_rotate * world().time().smoothDeltaTime);
}
