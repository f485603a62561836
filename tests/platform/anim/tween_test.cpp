/*
 * Runs tweens through engine frames and checks the values they write, when their callbacks fire
 * and what ends them. The tween functions return a handle whose settings are chained on; the first
 * update comes with the next frame, so the whole chain is in place before anything moves. Expected
 * values follow from the played time, less any delay, divided by the duration and put through the
 * ease. Pausing, killing and target destruction are checked both on the handles and by running
 * further frames.
 */
#include "platform/anim/tween.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {
namespace {

// Frames of 0.1 s keep every boundary well away from float rounding.
constexpr float kStep = 0.1f;

class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    SceneNode& node = engine.activeScene().createNode("Cup");

    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.frame(kStep);
    }
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndIsExact) {
    int completions = 0;
    Vec3 atCompletion;
    Tween t = tween::moveX(node, 1.7f, 1.0f).onComplete([&] {
        ++completions;
        atCompletion = node.position();
    });
    run(5);
    // Half way through, out-quad gives 1 - 0.5² = 0.75 of the distance.
    EXPECT_NEAR(node.position().x, 1.7f * 0.75f, 1e-4f);
    EXPECT_TRUE(t.isActive());
    // Eleven frames in all rather than ten, since ten float steps of 0.1 might add up to just
    // under the 1 s duration.
    run(6);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(atCompletion.x, 1.7f);  // set exactly before the callback
    EXPECT_FALSE(t.isActive());
    // Further frames show that the completion is not called again.
    run(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelayThenOnStartThenStartValueReadAtStart) {
    float xAtStart = -1;
    int startFrame = -1;
    tween::moveX(node, 10, 1.0f).setEase(Ease::Linear).setDelay(0.25f).onStart([&] {
        xAtStart = node.position().x;
        startFrame = static_cast<int>(engine.frameCount());
    });
    run(1);
    node.setPosition({4, 0, 0});  // moved during the delay: the tween must start from here
    run(1);
    EXPECT_EQ(startFrame, -1);
    EXPECT_EQ(node.position().x, 4);
    run(1);  // 0.3 s: the delay ends, 0.05 s of the tween is played
    EXPECT_EQ(startFrame, 3);
    EXPECT_EQ(xAtStart, 4);  // onStart runs before the first change
    EXPECT_NEAR(node.position().x, 4 + 6 * 0.05f, 1e-4f);
    run(5);
    // 0.8 s have passed and 0.25 s of them were delay, which leaves 0.55 of the 1 s tween. The
    // part of a frame left after the delay is not lost.
    EXPECT_NEAR(node.position().x, 4 + 6 * 0.55f, 1e-4f);
}

TEST_F(TweenTest, TweenMadeInACompletionStartsNextFrame) {
    bool secondStarted = false;
    std::uint64_t firstDone = 0;
    // 0.15 s ends inside frame 2. The 0.05 s left over is not handed to the tween made in the
    // callback, which therefore stands at 0.1 after frame 3.
    tween::moveX(node, 1, 0.15f).onComplete([&] {
        firstDone = engine.frameCount();
        tween::moveY(node, 1, 1.0f).setEase(Ease::Linear).onStart([&] { secondStarted = true; });
    });
    run(2);
    ASSERT_EQ(firstDone, 2u);
    EXPECT_FALSE(secondStarted);
    EXPECT_EQ(node.position().y, 0);
    run(1);
    EXPECT_TRUE(secondStarted);
    EXPECT_NEAR(node.position().y, 0.1f, 1e-4f);
}

TEST_F(TweenTest, TweensOnOneValueRunTogetherAndTheLaterWins) {
    tween::moveX(node, 10, 2.0f).setEase(Ease::Linear);
    // Tweens update in the order they were made, so each frame ends with the value the later one
    // wrote. Neither stops the other.
    tween::moveX(node, -10, 1.0f).setEase(Ease::Linear);
    run(5);
    // The later one read its start after the earlier one's first step (0.5): 0.5 → -10.
    EXPECT_NEAR(node.position().x, 0.5f - 10.5f * 0.5f, 1e-4f);
    run(10);  // the later one is done; the earlier one went on from its own start
    EXPECT_NEAR(node.position().x, 7.5f, 1e-4f);
}

TEST_F(TweenTest, TweenToTheCurrentValueStillLastsItsDuration) {
    node.setPosition({2, 3, 0});
    bool done = false;
    tween::move(node, {2, 3, 0}, 0.5f).onComplete([&] { done = true; });
    // After 0.4 s it must still be running: having no distance to cover is no reason to finish
    // early, as a tween may serve as a timer.
    run(4);
    EXPECT_FALSE(done);
    run(2);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
    bool done = false;
    tween::scale(node, 0.0f, 0).onComplete([&] { done = true; });
    // Creating the tween does not complete it, so a callback never runs inside the chain that sets
    // it up.
    EXPECT_FALSE(done);
    run(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(node.localScale(), (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, TimeScaleZeroFreezesDelaysTweensAndCompletions) {
    bool started = false, done = false;
    tween::moveX(node, 1, 0.5f).setEase(Ease::Linear).onComplete([&] { done = true; });
    run(2);
    float x = node.position().x;
    engine.setTimeScale(0);
    SceneNode& other = engine.activeScene().createNode("Other");
    // Made while time stands still, so its short delay must not run out either, although 20 frames
    // pass.
    tween::moveX(other, 1, 0.5f).setDelay(0.05f).onStart([&] { started = true; });
    run(20);
    EXPECT_EQ(node.position().x, x);
    EXPECT_FALSE(done);
    EXPECT_FALSE(started);
    EXPECT_EQ(other.position().x, 0);
    engine.setTimeScale(1);
    // The first tween had 0.2 s before the freeze and gets 0.4 s now, beyond its 0.5 s. The second
    // needs only 0.05 s to start.
    run(4);
    EXPECT_TRUE(done);
    EXPECT_TRUE(started);
}

TEST_F(TweenTest, KillAllStopsEverythingWithoutCompletions) {
    int completions = 0;
    Tween a = tween::moveX(node, 1, 1).onComplete([&] { ++completions; });
    Tween b = tween::scale(node, 2.0f, 1).onComplete([&] { ++completions; });
    run(2);
    float x = node.position().x;
    // The value stays where the last frame left it: killing neither jumps to the end nor calls the
    // completions, and the handles turn inactive at once.
    tween::killAll();
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
    run(20);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(node.position().x, x);
    EXPECT_EQ(engine.system<Tweens>().activeCount(), 0u);
}

TEST_F(TweenTest, KillAllInsideACompletionSparesTweensMadeAfterIt) {
    int later = 0;
    tween::moveX(node, 5, 10);  // would be left running without the kill
    tween::moveY(node, 1, 0.05f).onComplete([&] {
        // The kill comes in the middle of the update that called this completion. It must end the
        // tweens that exist now, yet leave the one made on the next line to run and complete.
        tween::killAll();
        tween::scale(node, 2.0f, 0.05f).onComplete([&] { ++later; });
    });
    run(3);
    EXPECT_EQ(later, 1);
    EXPECT_LT(node.position().x, 1);
}

TEST_F(TweenTest, DiesSilentlyWithItsTarget) {
    SceneNode& doomed = engine.activeScene().createNode("Doomed");
    auto& view = doomed.addComponent<SpriteView>();
    int calls = 0;
    Tween move = tween::moveX(doomed, 1, 1).onComplete([&] { ++calls; });
    Tween fade = tween::color(view, {1, 1, 1, 0}, 1).onComplete([&] { ++calls; });
    float fill = 0;
    // This tween writes through plain functions, so the engine cannot see what they touch. The
    // owner passed first ties its life to a node.
    Tween value = tween::value(
                      view, [&] { return fill; }, [&](float f) { fill = f; }, 1, 1)
                      .onComplete([&] { ++calls; });
    run(2);
    // Destruction reaches all three: the tween on the node itself, the one on its component and
    // the one owned by that component. Their handles are inactive before another frame runs.
    doomed.destroy();
    EXPECT_FALSE(move.isActive());
    EXPECT_FALSE(fade.isActive());
    EXPECT_FALSE(value.isActive());
    float fillWhenDestroyed = fill;
    run(20);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(fill, fillWhenDestroyed);
}

TEST_F(TweenTest, KeepsRunningOnAnInactiveNode) {
    bool done = false;
    tween::moveLocalY(node, 2, 0.3f).onComplete([&] { done = true; });
    node.setActive(false);
    // An inactive node does not hold its tweens; 0.4 s is enough for the 0.3 s move to finish
    // exactly on its end value.
    run(4);
    EXPECT_TRUE(done);
    EXPECT_EQ(node.localPosition().y, 2);
}

struct LoopCase {
    int loops;
    LoopType type;
    float valueAt1_25;  // progress a quarter into the second play
    // Two yoyo plays end back at 0 and three end at 1. With negative loops this is not compared,
    // since the tween does not end.
    float finalValue;
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PlaysEachLoopAndEndsWhereTheLastPlayEnds) {
    const LoopCase& c = GetParam();
    bool done = false;
    tween::moveX(node, 1, 0.4f).setEase(Ease::Linear).setLoops(c.loops, c.type).onComplete([&] { done = true; });
    run(5);  // 0.5 s = 1.25 plays
    EXPECT_NEAR(node.position().x, c.valueAt1_25, 1e-4f);
    // 10 s more is 25 further plays, far past the end of each finite case, while an endless one
    // must still not have completed.
    run(100);
    if (c.loops < 0) {
        EXPECT_FALSE(done);
    } else {
        EXPECT_TRUE(done);
        EXPECT_EQ(node.position().x, c.finalValue);
    }
}

// A restart begins again from 0, so 1.25 plays give 0.25. A yoyo runs its second play backwards,
// from 1 down to 0.75.
INSTANTIATE_TEST_SUITE_P(Modes, TweenLoops,
                         ::testing::Values(LoopCase{2, LoopType::Restart, 0.25f, 1},
                                           LoopCase{2, LoopType::Yoyo, 0.75f, 0}, LoopCase{3, LoopType::Yoyo, 0.75f, 1},
                                           LoopCase{-1, LoopType::Restart, 0.25f, 0},
                                           LoopCase{-1, LoopType::Yoyo, 0.75f, 0}));

TEST_F(TweenTest, PauseAllHoldsEveryTweenOfTheNodeOnly) {
    auto& view = node.addComponent<SpriteView>();
    SceneNode& other = engine.activeScene().createNode("Other");
    tween::moveX(node, 1, 1).setEase(Ease::Linear);
    tween::color(view, {1, 1, 1, 0}, 1).setEase(Ease::Linear);
    tween::moveX(other, 1, 1).setEase(Ease::Linear);
    run(2);
    // The colour tween targets a component, yet pausing by node holds it too.
    tween::pauseAll(node);
    run(3);
    EXPECT_NEAR(node.position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(view.color.a, 0.8f, 1e-4f);
    EXPECT_NEAR(other.position().x, 0.5f, 1e-4f);
    tween::resumeAll(node);
    run(1);
    EXPECT_NEAR(node.position().x, 0.3f, 1e-4f);
    // Three played frames give 0.3, and the kill leaves the value there. The other node was not
    // held, so its seven frames give 0.7.
    tween::kill(node);
    run(1);
    EXPECT_NEAR(node.position().x, 0.3f, 1e-4f);
    EXPECT_NEAR(other.position().x, 0.7f, 1e-4f);
}

TEST_F(TweenTest, RotationTurnsTheShortWay) {
    SceneNode& parent = engine.activeScene().createNode("Parent");
    parent.setEulerAngles({0, 0, 30});
    // False keeps the local pose instead of the world pose, so the node takes on the parent's 30
    // degrees.
    node.setParent(&parent, false);
    tween::rotate(node, {0, 0, 270}, 1).setEase(Ease::Linear);  // from 30 world: -120 the short way
    run(5);
    // 270 is the same direction as -90. Going from 30 to -90 is 120 degrees, and half of that ends
    // at -30.
    EXPECT_NEAR(node.eulerAngles().z, -30, 0.05f);
    run(6);
    EXPECT_NEAR(node.eulerAngles().z, -90, 0.01f);

    SceneNode& tile = engine.activeScene().createNode("Tile");
    tile.setLocalEulerAngles({0, 0, 170});
    tween::rotateLocal(tile, {0, 0, -170}, 1).setEase(Ease::Linear);  // 20 degrees through 180
    run(5);
    // The middle of the turn lies at the wrap, where 180 and -180 are the same angle, so the sign
    // is dropped.
    EXPECT_NEAR(std::fabs(tile.localEulerAngles().z), 180, 0.05f);
}

TEST_F(TweenTest, ScaleVariantsTouchOnlyTheirAxes) {
    // The odd z value shows whether an x and y tween writes z by mistake.
    node.setLocalScale({1, 1, 3});
    tween::scaleXY(node, 1.2f, 0.2f);
    SceneNode& ball = engine.activeScene().createNode("Ball");
    ball.setLocalScale({2, 2, 2});
    tween::scaleX(ball, 1, 0.2f);
    run(3);
    EXPECT_EQ(node.localScale(), (Vec3{1.2f, 1.2f, 3}));
    EXPECT_EQ(ball.localScale(), (Vec3{1, 2, 2}));
}

TEST_F(TweenTest, ValueTweenDrivesAnyFloatAndBelongsToTheOwnersNode) {
    struct Gauge : Component {
        float fill = 0;
    };
    auto& g = node.addComponent<Gauge>();
    bool done = false;
    tween::value(
        g, [&] { return g.fill; }, [&](float f) { g.fill = f; }, 1, 1)
        .setEase(Ease::Linear)
        .onComplete([&] { done = true; });
    // The getter supplies the start value, 0, so 0.4 s of a 1 s linear tween gives 0.4.
    run(4);
    EXPECT_NEAR(g.fill, 0.4f, 1e-4f);
    tween::pauseAll(node);
    run(3);
    EXPECT_NEAR(g.fill, 0.4f, 1e-4f);
    tween::resumeAll(node);
    // 0.4 s before the pause and 0.7 s now pass the 1 s duration; the paused frames add nothing.
    run(7);
    EXPECT_TRUE(done);
    EXPECT_EQ(g.fill, 1);
}

}  // namespace
}  // namespace boo
