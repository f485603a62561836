/*
 * Shapes progress for tweens: the short overload fills in the default elastic parameters and the
 * long one does the work. Input at or beyond the ends returns exactly 0 or 1 before the switch, so
 * the formulas only see t strictly between them. That matters for the elastic curves, whose
 * decaying wave is still slightly off zero at its far end.
 */
#include "platform/anim/ease.hpp"

#include <cmath>

#include "platform/core/math.hpp"

namespace boo {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at 1, with low points at 0, 0.75, 0.9375 and 0.984375. For t = 0.5 the
// second arc applies: t becomes about -0.045 and the result is about 0.766.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The decaying sine of the elastic curves; `s` shifts it so it starts at zero.
float elasticWave(float t, float a, float p) {
    // The shift makes the wave -1 at t = 0, which the callers' +1 turns into 0. With a = 2,
    // asin(0.5) gives s = p / 12 and 2 * sin(-30°) = -1.
    float s = a <= 1.0f ? p / 4 : p / (2 * kPi) * std::asin(1 / a);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p);
}

}  // namespace

float ease(Ease e, float t) { return ease(e, t, kElasticAmplitude, kElasticPeriod); }

float ease(Ease e, float t, float amplitude, float period) {
    if (!(t > 0)) return 0;  // also catches NaN
    if (t >= 1) return 1;
    // A smaller amplitude could not reach -1 at the start: 0.5 would make OutElastic jump to 0.5
    // at once.
    float a = amplitude < 1 ? 1 : amplitude;
    float p = period > 0 ? period : kElasticPeriod;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(t * kPi));
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::InOutBack: {
            // u runs 0..2, one unit per half; both halves meet at 0.5.
            float u = 2 * t;
            if (u < 1) return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
            u -= 2;
            return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
        }
        case Ease::InBounce:
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1 - outBounce(1 - 2 * t)) : 0.5f * (1 + outBounce(2 * t - 1));
        case Ease::InElastic:
            return -elasticWave(1 - t, a, p);
        case Ease::OutElastic:
            return elasticWave(t, a, p) + 1;
        case Ease::InOutElastic: {
            // The in-out form stretches the period over each half, as Penner's does.
            float q = p * 1.5f;
            float u = 2 * t;
            if (u < 1) return -0.5f * elasticWave(1 - u, a, q);
            return 0.5f * elasticWave(u - 1, a, q) + 1;
        }
    }
    // Reached only by a value outside the enumerators, which then counts as linear.
    return t;
}

}  // namespace boo
