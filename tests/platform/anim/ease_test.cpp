#include "platform/anim/ease.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace boo {
namespace {

const Ease kAll[] = {Ease::Linear,      Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,   Ease::InCubic,
                     Ease::OutCubic,    Ease::InOutCubic, Ease::InSine,     Ease::OutSine,     Ease::InOutSine,
                     Ease::InBack,      Ease::OutBack,    Ease::InOutBack,  Ease::InBounce,    Ease::OutBounce,
                     Ease::InOutBounce, Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(ease(e, 0.0f), 0.0f);
        EXPECT_EQ(ease(e, 1.0f), 1.0f);
        EXPECT_EQ(ease(e, -0.5f), 0.0f);
        EXPECT_EQ(ease(e, 2.0f), 1.0f);
        EXPECT_EQ(ease(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
        // Near the ends every curve is near its end value (no jump at the last frame).
        EXPECT_NEAR(ease(e, 0.999f), 1.0f, 0.02f);
        EXPECT_NEAR(ease(e, 0.001f), 0.0f, 0.02f);
    }
}

struct Known {
    Ease e;
    float t, value;
};

TEST(Ease, KnownValues) {
    const Known cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},  // first touch of the floor
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.075f, 1.0f},       // a quarter period in: the wave crosses 1
        {Ease::OutElastic, 0.15f, 1.3535534f},  // half a period: first crest, 2^-1.5 above
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::OutSine, 0.5f, 0.70710678f},
    };
    for (const Known& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.e));
        EXPECT_NEAR(ease(k.e, k.t), k.value, 1e-5f);
    }
}

TEST(Ease, InBounceMirrorsOutBounce) {
    for (float t = 0.05f; t < 1; t += 0.1f)
        EXPECT_NEAR(ease(Ease::InBounce, t), 1 - ease(Ease::OutBounce, 1 - t), 1e-6f);
    // In-bounce bounces low first: it stays at or under the straight line near the start.
    EXPECT_LT(ease(Ease::InBounce, 0.1f), 0.1f);
}

TEST(Ease, OvershootingCurvesGoPastTheEnd) {
    float backMax = 0, elasticMax = 0;
    for (float t = 0; t <= 1; t += 0.01f) {
        backMax = std::max(backMax, ease(Ease::OutBack, t));
        elasticMax = std::max(elasticMax, ease(Ease::OutElastic, t));
        EXPECT_LE(ease(Ease::OutBounce, t), 1.0f + 1e-6f);  // bounce never overshoots
    }
    EXPECT_GT(backMax, 1.05f);
    EXPECT_GT(elasticMax, 1.3f);
}

TEST(Ease, ElasticParametersShapeOnlyElastic) {
    // Amplitude below 1 counts as 1: the default curve.
    EXPECT_FLOAT_EQ(ease(Ease::OutElastic, 0.3f, 0.5f, 0.3f), ease(Ease::OutElastic, 0.3f));
    EXPECT_NE(ease(Ease::OutElastic, 0.3f, 1.0f, 0.5f), ease(Ease::OutElastic, 0.3f));
    EXPECT_FLOAT_EQ(ease(Ease::InBounce, 0.3f, 0.5f, 0.5f), ease(Ease::InBounce, 0.3f));
}

}  // namespace
}  // namespace boo
