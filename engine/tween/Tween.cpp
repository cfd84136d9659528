/*
 * Builds the node for a requested animation, ties it to a target and gives it to the world's
 * Tweener, returning a handle. The transform factories choose a channel and a node type through
 * the Make helpers, and the getter and setter forms wrap the caller's functions instead; both end
 * in Start. The kill calls look the Tweener up without needing one to exist, and the settings
 * write to the node behind the handle while it is still running.
 */
#include "engine/tween/Tween.h"

#include "engine/core/World.h"
#include "engine/tween/FunctionAccess.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/RotationTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TransformAxisAccess.h"
#include "engine/tween/TransformVectorAccess.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/ValueTween.h"

namespace pa {

namespace {

using VectorTween = ValueTween<Vec3, TransformVectorAccess>;
using AxisTween = ValueTween<float, TransformAxisAccess>;
using Channel = TransformChannel;

// The target is the scene object that owns the transform, held through a Ref, so the tween is tied
// to the object's lifetime.
Ref<Object> TargetOf(Transform& transform) {
    return Ref<Object>(static_cast<Object*>(&transform.object()));
}

World* WorldOf(Transform& transform) {
    return &transform.object().world();
}

// Takes just the end value; the present one is read through the access object, which gives zero
// and ignores writes once the object is gone.
std::unique_ptr<TweenNode> MakeVector(Transform& t, Channel channel, const Vec3& to, float d) {
    return std::make_unique<VectorTween>(TransformVectorAccess(t.object(), channel), to, d);
}

// Each write reads the vector anew and replaces one coordinate, so tweens of different axes can
// run on one object together. A whole-vector tween of the same channel would overwrite them.
std::unique_ptr<TweenNode> MakeAxis(Transform& t, Channel channel, int axis, float to, float d) {
    return std::make_unique<AxisTween>(TransformAxisAccess(t.object(), channel, axis), to, d);
}

template <class T>
std::unique_ptr<TweenNode> MakeFunction(std::function<T()> get, std::function<void(T)> set,
                                        const T& to, float d) {
    // An empty getter reads as T{} and an empty setter drops the write, so missing functions do
    // not throw when called.
    return std::make_unique<ValueTween<T, FunctionAccess<T>>>(
        FunctionAccess<T>(std::move(get), std::move(set)), to, d);
}

std::unique_ptr<TweenNode> MakePunch(Transform& t, OffsetChannel channel, const Vec3& strength,
                                     float d, int vibrato, float elasticity) {
    // The node takes the scene object and goes through its transform at each write, holding no
    // reference to t.
    return std::make_unique<PunchTween>(t.object(), channel, strength, d, vibrato, elasticity);
}

std::unique_ptr<TweenNode> MakeShake(Transform& t, OffsetChannel channel, const Vec3& strength,
                                     float d, int vibrato, float randomness, bool fadeOut,
                                     bool snapping) {
    return std::make_unique<ShakeTween>(t.object(), channel, strength, d, vibrato, randomness,
                                        fadeOut, snapping);
}

} // namespace

Tween Tween::Start(World* world, std::unique_ptr<TweenNode> node, const Ref<Object>& target) {
    // Without a world there is nothing to play the node: it is destroyed on return, and the caller
    // gets an empty handle.
    if (!world) return Tween();
    // The target is set before the Tweener takes the node, since ownership has moved away after
    // Add.
    node->SetTarget(target);
    Tweener& tweener = world->Service<Tweener>();
    return Tween(&tweener, tweener.Add(std::move(node)));
}

// Positions -------------------------------------------------------------------------------------

Tween Tween::Move(Transform& t, const Vec3& to, float d) {
    // The end is in world space, so the object heads for the same point wherever its parent is.
    return Start(WorldOf(t), MakeVector(t, Channel::Position, to, d), TargetOf(t));
}

Tween Tween::LocalMove(Transform& t, const Vec3& to, float d) {
    // The end is relative to the parent, so the object keeps following a parent that moves
    // meanwhile.
    return Start(WorldOf(t), MakeVector(t, Channel::LocalPosition, to, d), TargetOf(t));
}

Tween Tween::MoveX(Transform& t, float to, float d) {
    // Axes are given as vector indices, with 0 for x, 1 for y and 2 for z. This one is the world
    // x, whatever the parent's rotation.
    return Start(WorldOf(t), MakeAxis(t, Channel::Position, 0, to, d), TargetOf(t));
}

Tween Tween::MoveY(Transform& t, float to, float d) {
    return Start(WorldOf(t), MakeAxis(t, Channel::Position, 1, to, d), TargetOf(t));
}

Tween Tween::MoveZ(Transform& t, float to, float d) {
    return Start(WorldOf(t), MakeAxis(t, Channel::Position, 2, to, d), TargetOf(t));
}

Tween Tween::LocalMoveX(Transform& t, float to, float d) {
    // Here x is the parent's axis, which differs from the world's when the parent is turned.
    return Start(WorldOf(t), MakeAxis(t, Channel::LocalPosition, 0, to, d), TargetOf(t));
}

Tween Tween::LocalMoveY(Transform& t, float to, float d) {
    return Start(WorldOf(t), MakeAxis(t, Channel::LocalPosition, 1, to, d), TargetOf(t));
}

Tween Tween::LocalMoveZ(Transform& t, float to, float d) {
    return Start(WorldOf(t), MakeAxis(t, Channel::LocalPosition, 2, to, d), TargetOf(t));
}

// Rotations and scale ---------------------------------------------------------------------------

Tween Tween::Rotate(Transform& t, const Vec3& euler, float d, RotateMode mode) {
    // The false selects the world rotation. From 350 to 10 degrees about one axis, Shortest turns
    // 20 degrees forwards, while Full turns 340 backwards.
    return Start(WorldOf(t), std::make_unique<RotationTween>(t.object(), false, euler, mode, d),
                 TargetOf(t));
}

Tween Tween::Rotate(Transform& t, const Quat& to, float d) {
    // An orientation holds no count of whole turns, so this form needs no mode; the node
    // normalizes the quaternion before use.
    return Start(WorldOf(t), std::make_unique<RotationTween>(t.object(), false, to, d),
                 TargetOf(t));
}

Tween Tween::LocalRotate(Transform& t, const Vec3& euler, float d, RotateMode mode) {
    // The true selects the rotation relative to the parent, for both reading the start and
    // writing.
    return Start(WorldOf(t), std::make_unique<RotationTween>(t.object(), true, euler, mode, d),
                 TargetOf(t));
}

Tween Tween::LocalRotate(Transform& t, const Quat& to, float d) {
    return Start(WorldOf(t), std::make_unique<RotationTween>(t.object(), true, to, d), TargetOf(t));
}

Tween Tween::Scale(Transform& t, const Vec3& to, float d) {
    // Scale is animated as the local value, so the parent's scale still applies on top.
    return Start(WorldOf(t), MakeVector(t, Channel::LocalScale, to, d), TargetOf(t));
}

Tween Tween::Scale(Transform& t, float to, float d) {
    // The three axes share one end value, so an uneven start such as (1, 2, 1) ends even.
    return Scale(t, Vec3(to), d);
}

// Punches and shakes ----------------------------------------------------------------------------

Tween Tween::PunchPosition(Transform& t, const Vec3& strength, float d, int vibrato,
                           float elasticity) {
    // The punch is added to the local position, so strength points along the parent's axes.
    return Start(WorldOf(t),
                 MakePunch(t, OffsetChannel::LocalPosition, strength, d, vibrato, elasticity),
                 TargetOf(t));
}

Tween Tween::PunchScale(Transform& t, const Vec3& strength, float d, int vibrato,
                        float elasticity) {
    // Strength is added to the scale, not multiplied: a scale of 1 with strength 0.5 reaches 1.5
    // at the first peak.
    return Start(WorldOf(t),
                 MakePunch(t, OffsetChannel::LocalScale, strength, d, vibrato, elasticity),
                 TargetOf(t));
}

Tween Tween::PunchRotation(Transform& t, const Vec3& strength, float d, int vibrato,
                           float elasticity) {
    // Strength is in Euler degrees, applied after the start rotation and so about the object's own
    // axes.
    return Start(WorldOf(t),
                 MakePunch(t, OffsetChannel::LocalRotation, strength, d, vibrato, elasticity),
                 TargetOf(t));
}

Tween Tween::ShakePosition(Transform& t, const Vec3& strength, float d, int vibrato,
                           float randomness, bool fadeOut, bool snapping) {
    // With snapping the moved position is rounded, not the offset, and the exact start, even if
    // fractional, returns at the end of a loop.
    return Start(WorldOf(t),
                 MakeShake(t, OffsetChannel::LocalPosition, strength, d, vibrato, randomness,
                           fadeOut, snapping),
                 TargetOf(t));
}

Tween Tween::ShakePosition(Transform& t, float strength, float d, int vibrato, float randomness,
                           bool fadeOut, bool snapping) {
    // The random directions have length 1, so an equal strength on the three axes limits the
    // offset's length to strength.
    return ShakePosition(t, Vec3(strength), d, vibrato, randomness, fadeOut, snapping);
}

Tween Tween::ShakeScale(Transform& t, const Vec3& strength, float d, int vibrato, float randomness,
                        bool fadeOut, bool snapping) {
    // Snapping rounds the scale itself: from a start of 1, an offset of 0.3 shows no change.
    return Start(WorldOf(t),
                 MakeShake(t, OffsetChannel::LocalScale, strength, d, vibrato, randomness, fadeOut,
                           snapping),
                 TargetOf(t));
}

Tween Tween::ShakeScale(Transform& t, float strength, float d, int vibrato, float randomness,
                        bool fadeOut, bool snapping) {
    return ShakeScale(t, Vec3(strength), d, vibrato, randomness, fadeOut, snapping);
}

Tween Tween::ShakeRotation(Transform& t, const Vec3& strength, float d, int vibrato,
                           float randomness, bool fadeOut, bool snapping) {
    // Strength limits the turn in degrees per axis, and snapping rounds these degrees before they
    // become a rotation.
    return Start(WorldOf(t),
                 MakeShake(t, OffsetChannel::LocalRotation, strength, d, vibrato, randomness,
                           fadeOut, snapping),
                 TargetOf(t));
}

Tween Tween::ShakeRotation(Transform& t, float strength, float d, int vibrato, float randomness,
                           bool fadeOut, bool snapping) {
    return ShakeRotation(t, Vec3(strength), d, vibrato, randomness, fadeOut, snapping);
}

// Getters and setters ---------------------------------------------------------------------------

Tween Tween::To(const TweenTarget& target, std::function<float()> get,
                std::function<void(float)> set, float to, float d) {
    // The target supplies both the world to play in and the object to be tied to; with a null
    // world the functions are dropped and the handle is empty.
    return Start(target.world(), MakeFunction<float>(std::move(get), std::move(set), to, d),
                 target.object());
}

Tween Tween::To(const TweenTarget& target, std::function<Vec2()> get, std::function<void(Vec2)> set,
                const Vec2& to, float d) {
    return Start(target.world(), MakeFunction<Vec2>(std::move(get), std::move(set), to, d),
                 target.object());
}

Tween Tween::To(const TweenTarget& target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                const Vec3& to, float d) {
    return Start(target.world(), MakeFunction<Vec3>(std::move(get), std::move(set), to, d),
                 target.object());
}

Tween Tween::To(const TweenTarget& target, std::function<Color()> get,
                std::function<void(Color)> set, const Color& to, float d) {
    // The setter receives a whole Color at each step, so a Fade of the same colour at the same
    // time would compete with this over alpha.
    return Start(target.world(), MakeFunction<Color>(std::move(get), std::move(set), to, d),
                 target.object());
}

Tween Tween::Fade(const TweenTarget& target, std::function<Color()> get,
                  std::function<void(Color)> set, float alpha, float d) {
    // Both lambdas keep their own copy of get, because they outlive this call and its parameters.
    std::function<float()> getAlpha = [get] { return get ? get().a : 0.0f; };
    // The colour is read again for each write, so changes made to red, green or blue during the
    // fade are kept.
    std::function<void(float)> setAlpha = [get, set](float a) {
        if (!get || !set) return;
        Color c = get();
        c.a = a;
        set(c);
    };
    // The float function types select the float overload of To, so alpha is animated as a plain
    // number.
    return To(target, std::move(getAlpha), std::move(setAlpha), alpha, d);
}

// Killing and settings --------------------------------------------------------------------------

int Tween::KillAll(const SceneObject& object, bool complete) {
    // FindService may give null, and then no tween can be playing, so the count is 0.
    Tweener* tweener = object.world().FindService<Tweener>();
    return tweener ? tweener->KillAll(object, complete) : 0;
}

int Tween::KillAll(const Component& component, bool complete) {
    Tweener* tweener = component.world().FindService<Tweener>();
    return tweener ? tweener->KillAll(component, complete) : 0;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    // Allowed after the tween has begun, unlike SetRelative. Both values are replaced together, so
    // an overshoot from an earlier call does not linger.
    if (TweenNode* n = node(); n && n->running()) {
        n->m_ease = ease;
        n->m_overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // A node such as RotationTween uses this flag in Begin to work out its end, so a later change
    // would come too late and is ignored.
    if (TweenNode* n = node(); n && n->running() && !n->begun()) n->m_relative = relative;
    return *this;
}

} // namespace pa
