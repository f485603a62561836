// The window loop's pacing on a clock of the test's own: where it sleeps, how early it
// aims, what a late frame does to the grid, and when the loop may rest.

#include "app/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace boo {
namespace {

using namespace std::chrono;
using Clock = FramePacer::Clock;

double msOf(Clock::duration d) { return duration<double, std::milli>(d).count(); }

// A clock that moves only when the loop works or sleeps; a sleep wakes `late` after
// the time asked for (or returns at once, as under a profiler that skips sleeps).
struct FakeTime {
    Clock::time_point t{seconds(100)};
    microseconds late{0};
    bool skipSleeps = false;
    std::vector<Clock::duration> asked;
    FramePacer pacer() {
        return FramePacer(
            FramePacer::kDefaultPeriod, [this] { return t; },
            [this](Clock::duration d) {
                asked.push_back(d);
                if (!skipSleeps) t += d + late;
            });
    }
    void work(microseconds d) { t += d; }
};

TEST(FramePacer, FramesGoUpOnTheGridAndNeverAfterTheirDeadline) {
    struct Case {
        const char* what;
        microseconds work, late;
    };
    const Case cases[] = {
        {"punctual wake-ups", microseconds(4000), microseconds(0)},
        {"wake-ups 0.7 ms late", microseconds(4000), microseconds(700)},
        {"wake-ups 1.5 ms late", microseconds(9000), microseconds(1500)},
        {"frames that take most of the period", microseconds(15000), microseconds(300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTime time;
        time.late = c.late;
        FramePacer pacer = time.pacer();
        std::vector<Clock::time_point> shown;
        for (int i = 0; i < 120; ++i) {
            time.work(c.work);
            pacer.waitUntilDue();
            // After the first few wake-ups the loop has learnt how late they come.
            if (i > 3) {
                EXPECT_LE(time.t, pacer.deadline()) << "frame " << i << " went up after its deadline";
            }
            shown.push_back(time.t);
            pacer.frameDone();
        }
        for (std::size_t i = 10; i < shown.size(); ++i)
            EXPECT_NEAR(msOf(shown[i] - shown[i - 1]), 16.167, 0.01) << "frame " << i << " is off the grid";
    }
}

TEST(FramePacer, ALateFrameMovesTheGridOnInsteadOfHurryingTheNext) {
    FakeTime time;
    FramePacer pacer = time.pacer();
    pacer.waitUntilDue();
    pacer.frameDone();
    time.work(microseconds(50000));  // three periods' work: a scene build
    pacer.waitUntilDue();
    EXPECT_TRUE(time.asked.empty()) << "a late frame does not sleep";
    Clock::time_point lateShown = time.t;
    pacer.frameDone();
    EXPECT_EQ(pacer.deadline(), lateShown) << "the next frame is due at once, not three frames back";
    time.work(microseconds(2000));
    pacer.waitUntilDue();
    pacer.frameDone();
    time.work(microseconds(2000));
    pacer.waitUntilDue();
    EXPECT_GT(time.t - lateShown, milliseconds(15)) << "and after it the frames keep their period";
}

TEST(FramePacer, OneSleepAFrameSoASkippedSleepLetsTheLoopRunFree) {
    FakeTime time;
    time.skipSleeps = true;
    FramePacer pacer = time.pacer();
    for (int i = 0; i < 10; ++i) {
        time.work(microseconds(1000));
        pacer.waitUntilDue();
        pacer.frameDone();
    }
    EXPECT_EQ(time.asked.size(), 9u) << "one sleep a frame (the first frame starts the grid)";
    EXPECT_LT(time.t - Clock::time_point(seconds(100)), milliseconds(11)) << "no waiting on the clock";
}

TEST(FramePacer, AimsEarlierAfterLateWakeUpsButNeverByMoreThanAQuarterPeriod) {
    FakeTime time;
    time.late = microseconds(900);
    FramePacer pacer = time.pacer();
    for (int i = 0; i < 5; ++i) {
        time.work(microseconds(1000));
        pacer.waitUntilDue();
        pacer.frameDone();
    }
    EXPECT_GE(pacer.slack(), microseconds(900));
    time.late = microseconds(30000);  // a stalled machine
    for (int i = 0; i < 5; ++i) {
        time.work(microseconds(1000));
        pacer.waitUntilDue();
        pacer.frameDone();
    }
    EXPECT_LE(pacer.slack(), FramePacer::kDefaultPeriod / 4);
    // Punctual again: the loop wakes later only a little a frame, so no frame's
    // wake-up jumps later by more than that.
    time.late = microseconds(0);
    for (int i = 0; i < 200; ++i) {
        FramePacer::Duration before = pacer.slack();
        time.work(microseconds(1000));
        pacer.waitUntilDue();
        pacer.frameDone();
        EXPECT_LE(before - pacer.slack(), microseconds(50)) << "frame " << i;
    }
    EXPECT_LE(pacer.slack(), microseconds(200));
    pacer.restart();  // after a rest the grid starts at the next frame, without a sleep
    time.asked.clear();
    pacer.waitUntilDue();
    EXPECT_TRUE(time.asked.empty());
}

TEST(FramePacer, PeriodIsWholeDisplayPeriodsForSixtyFramesASecondJustUnder) {
    struct Case {
        int hz;
        double ms;
    };
    const Case cases[] = {{0, 16.167},  {-1, 16.167}, {60, 16.167}, {120, 16.167}, {144, 13.389},
                          {90, 10.611}, {30, 32.833}, {50, 19.5},   {240, 16.167}};
    for (const Case& c : cases) EXPECT_NEAR(msOf(FramePacer::periodFor(c.hz)), c.ms, 0.01) << c.hz << " Hz";
}

TEST(RestRule, RestsOnlyOnceNothingHasMovedForAWhileAndNoLongerThanTheNextChange) {
    struct Step {
        double now;
        bool changed, busy;
        double nextChange;
        int restMs;
        const char* why;
    };
    const Step steps[] = {
        {0.0, true, false, 1e9, 0, "the picture changed"},
        {0.3, false, false, 1e9, 0, "an animation may only be between its changes"},
        {0.6, false, false, 1e9, 100, "still for half a second: rest, a tenth of a second at most"},
        {0.7, false, false, 0.04, 40, "a timed task is due in 40 ms"},
        {0.8, false, false, 0, 0, "a task goes on next frame"},
        {0.9, false, true, 1e9, 0, "a finger is down"},
        {1.2, false, false, 1e9, 0, "the finger went up a moment ago"},
        {1.5, false, false, 1e9, 100, "still again"},
    };
    RestRule rule;
    for (const Step& s : steps) {
        RestRule::Frame f;
        f.now = s.now;
        f.changed = s.changed;
        f.busy = s.busy;
        f.nextChange = s.nextChange;
        EXPECT_EQ(rule.restMs(f), s.restMs) << s.why;
    }
}

}  // namespace
}  // namespace boo
