// How long an idle loop may sleep: until the soonest timed task, in real seconds.

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"

namespace boo {
namespace {

// Gives the tests the two kinds of waiting task: one that ends after a single timed wait, and one
// that never ends by itself and is due again each frame.
struct Sleeper : Script {
    DelayedTask after(float seconds) { co_await wait(seconds); }
    DelayedTask everyFrame() {
        for (;;) co_await nextFrame();
    }
};

TEST(NextTask, SoonestTimedTaskInRealSeconds) {
    struct Case {
        const char* what;
        std::vector<float> waits;
        bool frameTask;
        float timeScale;
        double expected;
    };
    // Where no task is due the answer is expected to be 1e9, also at time scale 0, where game time
    // never reaches the end of a wait.
    const Case cases[] = {
        {"nothing waits", {}, false, 1, 1e9},
        {"the soonest of two", {3.0f, 1.2f}, false, 1, 1.2 - 0.1},
        {"half speed doubles it", {1.2f}, false, 0.5f, (1.2 - 0.1) / 0.5},
        {"time stands still (settings open)", {1.2f}, false, 0, 1e9},
        {"a task going on every frame", {3.0f}, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        auto& s = engine.activeScene().createNode("S").addComponent<Sleeper>();
        for (float w : c.waits) s.startTask(s.after(w));
        if (c.frameTask) s.startTask(s.everyFrame());
        // This frame runs before the time scale is set, so it takes a full 0.1 s off each wait:
        // 1.2 s leaves 1.1 s, which at half speed is 2.2 real seconds.
        engine.frame(0.1f);  // 0.1 s of game time has passed for every wait
        engine.setTimeScale(c.timeScale);
        EXPECT_NEAR(engine.secondsToNextTask(), c.expected, 1e-4);
    }
}

TEST(NextTask, TasksOfADestroyedNodeDoNotKeepTheLoopAwake) {
    Engine engine;
    auto& s = engine.activeScene().createNode("S").addComponent<Sleeper>();
    s.startTask(s.everyFrame());
    EXPECT_EQ(engine.secondsToNextTask(), 0);
    s.node().destroy();
    engine.frame(0.02f);
    // The frame after destroy() comes first; the bound sits below the 1e9 expected when nothing
    // waits.
    EXPECT_GT(engine.secondsToNextTask(), 1e8);
}

}  // namespace
}  // namespace boo
