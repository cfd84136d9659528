#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTarget.h"

#include <functional>
#include <memory>

namespace pa {

class Component;
class SceneObject;
class Transform;

/// Handle of one tween: an animated change of a value over a duration, owned by the world's
/// Tweener. Made by the factories below, configured by chaining, e.g.
/// `Tween::Move(transform(), target, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(*this,
/// f)`.
///
/// Timing: tweens advance in the tween phase of each frame by the frame time. A tween made before
/// that phase (in Update, Start, a routine...) advances in the same frame; one made during the
/// phase (in a completion callback) advances from the next frame on. Start values are read when
/// the tween first advances after its delay, and settings should be made before then. A tween of
/// d seconds completes in the frame in which d seconds of play have passed and lands exactly on
/// its end value; completions of one frame run in creation order.
///
/// Transform tweens stop silently (no callback) when the transform's object is destroyed.
class Tween : public TweenHandle<Tween> {
public:
    /// An empty handle: never active.
    Tween() = default;

    /// Moves the world position to `to`.
    static Tween Move(Transform& transform, const Vec3& to, float duration);
    /// Moves the local position to `to`.
    static Tween LocalMove(Transform& transform, const Vec3& to, float duration);
    /// Moves the world x coordinate only.
    static Tween MoveX(Transform& transform, float to, float duration);
    /// Moves the world y coordinate only.
    static Tween MoveY(Transform& transform, float to, float duration);
    /// Moves the world z coordinate only.
    static Tween MoveZ(Transform& transform, float to, float duration);
    /// Moves the local x coordinate only.
    static Tween LocalMoveX(Transform& transform, float to, float duration);
    /// Moves the local y coordinate only.
    static Tween LocalMoveY(Transform& transform, float to, float duration);
    /// Moves the local z coordinate only.
    static Tween LocalMoveZ(Transform& transform, float to, float duration);

    /// Turns the world rotation to Euler degrees; relative: by those degrees.
    static Tween Rotate(Transform& transform, const Vec3& eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Shortest);
    /// Turns the world rotation to an orientation, the shorter way; relative: turns by `to`
    /// about the object's own axes.
    static Tween Rotate(Transform& transform, const Quat& to, float duration);
    /// Turns the local rotation to Euler degrees; relative: by those degrees.
    static Tween LocalRotate(Transform& transform, const Vec3& eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Shortest);
    /// Turns the local rotation to an orientation, the shorter way.
    static Tween LocalRotate(Transform& transform, const Quat& to, float duration);

    /// Scales the local scale to `to`.
    static Tween Scale(Transform& transform, const Vec3& to, float duration);
    /// Scales the local scale to `to` on all three axes.
    static Tween Scale(Transform& transform, float to, float duration);

    /// Punches the local position towards strength and springs back, ending exactly at the
    /// start: vibrato extra swings, each smaller; elasticity (0..1) sizes the swings past the
    /// start on the opposite side.
    static Tween PunchPosition(Transform& transform, const Vec3& strength, float duration,
                               int vibrato = 10, float elasticity = 1.0f);
    /// Punches the local scale (see PunchPosition).
    static Tween PunchScale(Transform& transform, const Vec3& strength, float duration,
                            int vibrato = 10, float elasticity = 1.0f);
    /// Punches the local rotation by Euler degrees about its own axes (see PunchPosition).
    static Tween PunchRotation(Transform& transform, const Vec3& strength, float duration,
                               int vibrato = 10, float elasticity = 1.0f);

    /// Shakes the local position through vibrato random offsets of up to strength per axis
    /// (drawn from the world's random source), ending exactly at the start. Each offset points
    /// roughly opposite the one before, turned by up to randomness degrees; fadeOut makes them
    /// shrink towards the end; snapping rounds the shaken position to whole units.
    static Tween ShakePosition(Transform& transform, const Vec3& strength, float duration,
                               int vibrato = 10, float randomness = 90.0f, bool fadeOut = true,
                               bool snapping = false);
    /// Shakes the local position by the same strength on every axis.
    static Tween ShakePosition(Transform& transform, float strength, float duration,
                               int vibrato = 10, float randomness = 90.0f, bool fadeOut = true,
                               bool snapping = false);
    /// Shakes the local scale (see ShakePosition).
    static Tween ShakeScale(Transform& transform, const Vec3& strength, float duration,
                            int vibrato = 10, float randomness = 90.0f, bool fadeOut = true,
                            bool snapping = false);
    /// Shakes the local scale by the same strength on every axis.
    static Tween ShakeScale(Transform& transform, float strength, float duration, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true, bool snapping = false);
    /// Shakes the local rotation by Euler degrees about its own axes (see ShakePosition).
    static Tween ShakeRotation(Transform& transform, const Vec3& strength, float duration,
                               int vibrato = 10, float randomness = 90.0f, bool fadeOut = true,
                               bool snapping = false);
    /// Shakes the local rotation by the same number of degrees on every axis.
    static Tween ShakeRotation(Transform& transform, float strength, float duration,
                               int vibrato = 10, float randomness = 90.0f, bool fadeOut = true,
                               bool snapping = false);

    /// Tweens any float through a getter and a setter (a UI value, a material property...).
    static Tween To(const TweenTarget& target, std::function<float()> get,
                    std::function<void(float)> set, float to, float duration);
    /// Tweens any two-component vector through a getter and a setter.
    static Tween To(const TweenTarget& target, std::function<Vec2()> get,
                    std::function<void(Vec2)> set, const Vec2& to, float duration);
    /// Tweens any three-component vector through a getter and a setter.
    static Tween To(const TweenTarget& target, std::function<Vec3()> get,
                    std::function<void(Vec3)> set, const Vec3& to, float duration);
    /// Tweens any colour (or four-component vector) through a getter and a setter.
    static Tween To(const TweenTarget& target, std::function<Color()> get,
                    std::function<void(Color)> set, const Color& to, float duration);
    /// Tweens only the alpha of a colour reached through a getter and a setter.
    static Tween Fade(const TweenTarget& target, std::function<Color()> get,
                      std::function<void(Color)> set, float alpha, float duration);

    /// Kills every tween and sequence whose target is object or one of its components.
    static int KillAll(const SceneObject& object, bool complete = false);
    /// Kills every tween and sequence whose target is component.
    static int KillAll(const Component& component, bool complete = false);

    /// Shapes the progress (default out-quad); overshoot tunes the back eases.
    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    /// Treats the end value as an offset from the start value (read when the tween starts).
    Tween& SetRelative(bool relative = true);

private:
    using TweenHandle<Tween>::TweenHandle;
    friend class Sequence;

    /// Hands node to the Tweener of world (none: an empty handle) with target as what ends it.
    static Tween Start(World* world, std::unique_ptr<TweenNode> node, const Ref<Object>& target);
};

} // namespace pa
