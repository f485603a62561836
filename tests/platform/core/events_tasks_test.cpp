/*
 * Checks the ways scripts are called back: events raised by hand, tasks that sleep and resume with
 * the frames, and operations invoked by name after a delay. Listeners write to a log, so a test
 * compares both which calls came and in what order. Waits count game time and step only when the
 * engine runs a frame. A last test covers the seeded random source.
 */
#include <gtest/gtest.h>

#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"
#include "platform/core/scene.hpp"

using namespace boo;

namespace {

// 50 frames per second; the waits below are chosen against sums of this step.
constexpr float kDt = 0.02f;

// The log pointer must be set before an event reaches the listener. Two listeners can share one
// log, which shows their order relative to each other.
struct Listener : Script {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onA() { log->push_back(name + ".a"); }
    void onB() { log->push_back(name + ".b"); }
    void onInt(int) { log->push_back(name + ".int"); }
};

TEST(Events, CallInSubscriptionOrderAndUnsubscribeByObjectAndMethod) {
    Engine engine;
    std::vector<std::string> log;
    auto& x = engine.activeScene().createNode("X").addComponent<Listener>();
    auto& y = engine.activeScene().createNode("Y").addComponent<Listener>();
    x.log = y.log = &log;
    x.name = "x";
    y.name = "y";
    Event<> ev;
    ev.raise();  // nobody listens: nothing happens
    ev.subscribe(&y, &Listener::onA);
    ev.subscribe(&x, &Listener::onA);
    ev.subscribe(&x, &Listener::onB);
    ev.unsubscribe(Callback<>(&x, &Listener::onA));  // a fresh callback, same identity
    ev.unsubscribe(&y, &Listener::onB);              // not subscribed: no effect
    ev.raise();
    // y comes first because it subscribed first, not because its node was made first. Only the
    // exact pair of object and method was removed, so x.b and y.a stay.
    EXPECT_EQ(log, (std::vector<std::string>{"y.a", "x.b"}));
}

TEST(Events, ChangesDuringARaiseTakeEffectOnTheNextAndDestroyedTargetsAreSkipped) {
    Engine engine;
    Event<int> ev;
    std::vector<int> seen;
    auto& dead = engine.activeScene().createNode("D").addComponent<Listener>();
    std::vector<std::string> log;
    dead.log = &log;
    dead.name = "dead";
    Callback<int> second([&](int v) { seen.push_back(v * 10); }, &seen);
    Callback<int> first(
        [&](int v) {
            seen.push_back(v);
            ev.unsubscribe(second);
            ev.subscribe(Callback<int>([&](int w) { seen.push_back(w * 100); }, nullptr));
        },
        &ev);
    ev.subscribe(first);
    ev.subscribe(second);
    ev.subscribe(&dead, &Listener::onInt);
    // The event still holds this subscription when its target goes; the raise has to notice and
    // skip it.
    dead.node().destroy();
    // The first callback removes the second and adds a third while the raise is under way. The
    // second still runs, giving 10, and the third does not.
    ev.raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 10})) << "this raise uses the list as it was";
    EXPECT_TRUE(log.empty()) << "a destroyed subscriber hears nothing";
    seen.clear();
    ev.raise(2);
    // Now the removal counts and the callback added last time gives 200. The one added during this
    // raise waits for the next.
    EXPECT_EQ(seen, (std::vector<int>{2, 200}));
}

struct Waiter : Script {
    std::vector<std::string> log;
    // The body does not run when this is called, only once startTask accepts the task. The tag is
    // taken by value so that the coroutine keeps its own copy; a reference to the caller's
    // temporary would dangle after the first wait.
    DelayedTask routine(float seconds, std::string tag) {
        log.push_back(tag + ":begin");
        co_await wait(seconds);
        log.push_back(tag + ":after " + std::to_string(Engine::current().frameCount()));
        co_await nextFrame();
        log.push_back(tag + ":next " + std::to_string(Engine::current().frameCount()));
    }
    int calls = 0;
    void Ping() { ++calls; }
};
}  // namespace

// Registered outside the unnamed namespace: the registration belongs to the engine's namespace.
BOO_SCRIPT(Waiter, s) { s.op("Ping", &Waiter::Ping); }

namespace {

TEST(Tasks, WaitResumesInTheFirstFrameWithEnoughGameTimeAndOncePerFrame) {
    Engine engine;
    auto& w = engine.activeScene().createNode("W").addComponent<Waiter>();
    // Makes the tasks start after frame 1, so the frame numbers in the log differ from the number
    // of frames waited.
    engine.frame(kDt);                   // frame 1
    w.startTask(w.routine(0.05f, "a"));  // runs up to its wait now
    w.startTask(w.routine(0.0f, "b"));   // a zero wait still waits for the next frame
    EXPECT_EQ(w.log, (std::vector<std::string>{"a:begin", "b:begin"}));
    for (int i = 0; i < 4; ++i) engine.frame(kDt);
    // 0.02 per frame: frames 2, 3 reach 0.04; frame 4 reaches 0.06 ≥ 0.05.
    EXPECT_EQ(w.log,
              (std::vector<std::string>{"a:begin", "b:begin", "b:after 2", "b:next 3", "a:after 4", "a:next 5"}));
}

TEST(Tasks, TimeScaleZeroFreezesWaitsButNotFrames) {
    Engine engine;
    auto& w = engine.activeScene().createNode("W").addComponent<Waiter>();
    // Needs 0.01 s of game time, so a single normal frame of 0.02 s would wake it.
    w.startTask(w.routine(0.01f, "a"));
    engine.setTimeScale(0);
    for (int i = 0; i < 10; ++i) engine.frame(kDt);
    // Only the begin entry is there: frames went by, but with no game time.
    EXPECT_EQ(w.log.size(), 1u);
    EXPECT_FLOAT_EQ(engine.deltaTime(), 0);
    engine.setTimeScale(1);
    engine.frame(kDt);
    EXPECT_EQ(w.log.size(), 2u);
}

TEST(Tasks, EndWithTheirNodeAndAreRefusedOnAnInactiveOne) {
    Engine engine;
    SceneNode& n = engine.activeScene().createNode("W");
    auto& w = n.addComponent<Waiter>();
    w.startTask(w.routine(0.01f, "a"));
    n.setActive(false);
    // Switching the node on again does not bring back the task that switching it off ended.
    n.setActive(true);
    engine.frame(kDt);
    EXPECT_EQ(w.log, (std::vector<std::string>{"a:begin"})) << "deactivation ended the task";
    w.startTask(w.routine(0.01f, "b"));
    // Only the new task is counted; the one ended above is gone.
    EXPECT_EQ(engine.runningTasks(), 1u);
    n.destroy();
    engine.frame(kDt);
    EXPECT_EQ(engine.runningTasks(), 0u);

    SceneNode& m = engine.activeScene().createNode("M");
    auto& v = m.addComponent<Waiter>();
    m.setActive(false);
    v.startTask(v.routine(0.01f, "c"));
    // Even the begin entry is missing, so a refused task does not run up to its first wait.
    EXPECT_TRUE(v.log.empty());
}

TEST(Tasks, InvokeCallsARegisteredOperationByNameAfterTheDelay) {
    Engine engine;
    auto& w = engine.activeScene().createNode("W").addComponent<Waiter>();
    w.invoke("Ping", 0.1f);
    w.invoke("NoSuchOperation", 0.0f);  // logged, harmless
    // 4 frames give 0.08 s, short of the 0.1 s delay. The next check runs 2 more to 0.12 s,
    // because 5 would land on 0.1 itself, where float rounding decides.
    for (int i = 0; i < 4; ++i) engine.frame(kDt);
    EXPECT_EQ(w.calls, 0);
    for (int i = 0; i < 2; ++i) engine.frame(kDt);
    EXPECT_EQ(w.calls, 1);
}

TEST(RandomSource, RangesAndSeeding) {
    // Two sources with the same seed must give the same numbers in step.
    Random a(7), b(7);
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 300; ++i) {
        int v = a.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[static_cast<std::size_t>(v)];
        EXPECT_EQ(v, b.range(0, 3));
    }
    // About 100 hits are expected for each value, so 50 only catches a badly uneven source.
    for (int s : seen) EXPECT_GT(s, 50);
    // An empty range gives its lower bound, though the upper bound of an integer range is
    // otherwise never returned.
    EXPECT_EQ(a.range(4, 4), 4);
    for (int i = 0; i < 100; ++i) {
        float f = a.range(0.5f, 1.0f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.0f);
    }
}

}  // namespace
