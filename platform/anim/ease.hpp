#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 at the start, 1 at the end;
// back and elastic curves overshoot in between). Written by hand after the usual
// Penner formulas, so that every curve ends exactly where it should.

namespace boo {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

/// The ease a tween gets when none is set.
constexpr Ease kDefaultEase = Ease::OutQuad;
/// Elastic defaults: amplitude 1, period 0.3 (of the whole duration).
constexpr float kElasticAmplitude = 1.0f;
constexpr float kElasticPeriod = 0.3f;

/// Eased progress for t in [0, 1]; t outside is clamped.
float ease(Ease e, float t);
/// The same with elastic parameters; the other curves ignore them. An amplitude
/// below 1 counts as 1 and a period of 0 or less as the default.
float ease(Ease e, float t, float amplitude, float period);

}  // namespace boo
