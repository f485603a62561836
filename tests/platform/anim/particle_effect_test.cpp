/*
 * Plays particle effects frame by frame and checks how many particles live, where they fly and
 * what is drawn for them. An effect emits at once when play is called and then by elapsed game
 * time, so the expected counts come from burst, rate, duration and lifetime. Two tests without the
 * fixture check that effects leave the game's random sequence alone and that extreme settings stay
 * under the particle cap.
 */
#include "platform/anim/particle_effect.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/render/draw_context.hpp"
#include "platform/render/render_backend.hpp"

namespace boo {
namespace {

// Ten frames make one second, so at a rate of 10 about one particle is born per frame.
constexpr float kStep = 0.1f;

// Counts the quads a frame draws and remembers their sprites and colours.
class QuadCounter : public RenderBackend {
public:
    std::vector<const Sprite*> sprites;
    std::vector<Color> colors;
    // Clearing here makes the lists describe the latest frame only.
    void begin(int, int, Color) override {
        sprites.clear();
        colors.clear();
    }
    void drawTriangles(const Sprite* s, const Vertex* v, int, const int*, int) override {
        sprites.push_back(s);
        // The first vertex stands for the whole quad; the other corners are not looked at.
        colors.push_back(v[0].color);
    }
    void drawText(const std::string&, const ScreenRect&, float, Color, TextAlign) override {}
    void end() override {}
};

class ParticleTest : public ::testing::Test {
protected:
    Engine engine;
    SceneNode& node = engine.activeScene().createNode("Tap");
    ParticleEffect* fx = nullptr;

    void SetUp() override {
        fx = &node.addComponent<ParticleEffect>();
        // A new effect plays without being asked, so it is stopped first. Each test can then
        // finish its settings and start from a known moment with play.
        fx->stop();
        fx->rate = 10;
        // Longer than the runs that count births, so particles do not die there unless a test
        // shortens it.
        fx->lifetime = 10;
        fx->duration = 5;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.frame(kStep);
    }
};

TEST_F(ParticleTest, EmitsItsBurstAndThenAtItsRate) {
    fx->burst = 5;
    fx->play();
    EXPECT_TRUE(fx->isPlaying());
    // The burst is born inside play, before a frame has run.
    EXPECT_EQ(fx->particleCount(), 5u);
    run(10);
    // 5 from the burst plus 10 per second for 1 s make 15. One either way is allowed because the
    // summed float steps may fall just short of a birth.
    EXPECT_NEAR(static_cast<double>(fx->particleCount()), 15, 1);
}

TEST_F(ParticleTest, StopEndsEmissionButParticlesLiveOut) {
    fx->lifetime = 0.5f;
    fx->play();
    run(3);
    std::size_t flying = fx->particleCount();
    ASSERT_GT(flying, 0u);
    fx->stop();
    EXPECT_FALSE(fx->isPlaying());
    // The oldest particle is at most 0.4 s old after this frame, still under the 0.5 s lifetime.
    run(1);
    EXPECT_EQ(fx->particleCount(), flying);  // none born, none old enough to go
    EXPECT_TRUE(fx->isAlive());
    // By now even the youngest particle has outlived its 0.5 s. Only then does isAlive turn false,
    // while isPlaying did so at stop.
    run(6);
    EXPECT_EQ(fx->particleCount(), 0u);
    EXPECT_FALSE(fx->isAlive());
}

TEST_F(ParticleTest, OneShotStopsAfterItsDurationAndLoopsBurstEveryCycle) {
    fx->looping = false;
    fx->duration = 0.5f;
    fx->play();
    // 0.7 s runs past the 0.5 s duration, so births end by themselves at about 0.5 * 10 = 5.
    run(7);
    EXPECT_FALSE(fx->isPlaying());
    std::size_t n = fx->particleCount();
    EXPECT_NEAR(static_cast<double>(n), 5, 1);
    run(5);
    EXPECT_EQ(fx->particleCount(), n);

    // Without this the particles of the first part, which live 10 s, would be counted among the
    // bursts.
    fx->clear();
    fx->looping = true;
    fx->rate = 0;
    fx->burst = 3;
    fx->play();
    run(11);  // bursts at 0, 0.5 and 1.0
    EXPECT_EQ(fx->particleCount(), 9u);
    EXPECT_TRUE(fx->isPlaying());
}

TEST_F(ParticleTest, FrozenAtTimeScaleZeroAndClearedWhenSwitchedOff) {
    fx->play();
    run(3);
    std::size_t n = fx->particleCount();
    engine.setTimeScale(0);
    run(5);
    EXPECT_EQ(fx->particleCount(), n);
    engine.setTimeScale(1);
    // Deactivation drops the particles at once; no frame is needed in between.
    node.setActive(false);
    EXPECT_EQ(fx->particleCount(), 0u);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleTest, ParticlesFlyUpTheNodeAndFallWithGravity) {
    fx->spreadAngle = 0;
    fx->speed = 2;
    fx->gravity = 0;
    fx->burst = 1;
    fx->rate = 0;
    node.setEulerAngles({0, 0, -90});  // up turns to +x
    fx->play();
    // The particle was born while the node's up pointed to +x. Turning the node back must not bend
    // its path, so after 0.5 s at speed 2 it is at x = 1.
    node.setEulerAngles({0, 0, 0});
    run(5);
    ASSERT_EQ(fx->particleCount(), 1u);
    EXPECT_NEAR(fx->particlePosition(0).x, 1, 1e-4f);
    EXPECT_NEAR(fx->particlePosition(0).y, 0, 1e-4f);
    // The renderer places each quad around the particle; one quad, one particle.
    Renderer& r = engine.system<Renderer>();
    QuadCounter counter;
    r.render(counter);
    ASSERT_EQ(counter.sprites.size(), 1u);
    EXPECT_NE(counter.sprites[0], nullptr);  // the soft square stands in for a missing sprite
    EXPECT_LT(counter.colors[0].a, 1.0f);    // fading out over its life

    // Gravity acts on particles already in flight. A smooth fall over 0.5 s would be 0.5 * 4 *
    // 0.25 = 0.5, and the check asks for slightly more than that.
    fx->gravity = 4;
    run(5);
    EXPECT_LT(fx->particlePosition(0).y, -0.5f);
}

TEST(ParticleRandom, ParticlesNeverTouchTheGamesRandomSequence) {
    float withParticles, without;
    {
        // Each engine lives in its own block, so the first is gone before the second is made.
        Engine engine;
        auto& fx = engine.activeScene().createNode("A").addComponent<ParticleEffect>();
        fx.rate = 1000;
        fx.spreadAngle = 90;
        fx.radius = 1;
        for (int i = 0; i < 10; ++i) engine.frame(kStep);
        EXPECT_GT(fx.particleCount(), 100u);
        // The first number drawn from the game's sequence. It can equal the other engine's first
        // number only if both start from the same seed and the births above drew nothing from it.
        withParticles = engine.random().value();
    }
    {
        Engine engine;
        engine.activeScene().createNode("A").addComponent<ParticleEffect>().stop();
        without = engine.random().value();
    }
    EXPECT_EQ(withParticles, without);
}

TEST(ParticleRandom, HostileSettingsStayBounded) {
    Engine engine;
    auto& fx = engine.activeScene().createNode("A").addComponent<ParticleEffect>();
    // One 0.1 s step at this rate asks for about 1e29 particles, and the burst for 2^30 more;
    // maxParticles has to hold the count at 50.
    fx.rate = 1e30f;
    fx.burst = 1 << 30;
    fx.maxParticles = 50;
    fx.duration = -1;
    // Particles with an endless life never make room by dying, so the cap alone limits the count.
    fx.lifetime = std::numeric_limits<float>::infinity();
    fx.stop();
    fx.play();
    for (int i = 0; i < 5; ++i) engine.frame(kStep);
    EXPECT_LE(fx.particleCount(), 50u);
}

}  // namespace
}  // namespace boo
