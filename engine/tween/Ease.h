#pragma once

namespace pa {

/// Shape of a tween's progress over its duration. Every ease maps 0 to 0 and 1 to 1.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The ease of a tween that states none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
/// How far the back eases pull past their ends unless told otherwise.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// Eased progress at t (clamped to [0, 1]); overshoot shapes the back eases only.
float Eased(Ease ease, float t, float overshoot = kDefaultOvershoot);

} // namespace pa
