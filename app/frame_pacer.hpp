#pragma once
// Frame pacing for the window's loop. Frames fall on a steady grid of deadlines one
// display period apart. Before a frame is shown the loop sleeps once, waking a little
// before the deadline (by as much as wake-ups have lately been late), so a frame is
// never shown after its deadline because of the sleep. With vsync the swap then waits
// for the display; without it the grid is the display. A late frame moves the grid
// on instead of hurrying the next ones.
//
// The rest rule says when the loop may stop drawing and sleep until something happens.

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>

namespace boo {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Duration = Clock::duration;
    using Now = std::function<Clock::time_point()>;
    using Sleep = std::function<void(Duration)>;

    /// Half a millisecond under 1/60 s: frames land inside a 60 Hz display's period
    /// even when a wake-up or the drawing comes a little late.
    static constexpr Duration kDefaultPeriod = std::chrono::microseconds(16167);

    explicit FramePacer(Duration period = kDefaultPeriod, Now now = nullptr, Sleep sleep = nullptr);

    /// The period for a display of `refreshHz` (0 or less: unknown, 60 Hz): as many
    /// whole display periods as still make 60 frames a second, shaved half a
    /// millisecond so a frame is due before the display's own deadline.
    static Duration periodFor(int refreshHz);
    void setPeriod(Duration period);
    Duration period() const { return period_; }

    /// Sleeps until the current frame is due, once, aiming early by slack(); returns
    /// at once when the frame is already late. The first call starts the grid now.
    void waitUntilDue();
    /// The frame is done (shown, or nothing to show): the next one is due a period
    /// after this one's deadline, or now if that has already passed.
    void frameDone();
    /// After a rest the grid starts afresh at the next frame.
    void restart() { started_ = false; }

    Clock::time_point deadline() const { return deadline_; }
    /// How early the loop aims to wake: a bit more than the latest wake-ups were late.
    Duration slack() const { return slack_; }

private:
    Clock::time_point now() const { return now_ ? now_() : Clock::now(); }

    static constexpr Duration kSlackEase = std::chrono::microseconds(50);

    Duration period_;
    Now now_;
    Sleep sleep_;
    bool started_ = false;
    Clock::time_point deadline_{};
    Duration slack_ = std::chrono::microseconds(500);
    std::array<Duration, 32> lateness_{};
    std::size_t lateCount_ = 0;
};

/// When the loop may rest: nothing on screen has changed for a little while, no
/// finger is down and nothing is animating. A resting loop waits for input, but no
/// longer than the next scheduled change (and a tenth of a second at most, so that
/// game time keeps up with the clock).
class RestRule {
public:
    struct Frame {
        double now = 0;           // seconds, any steady origin
        bool changed = false;     // the picture changed this frame
        bool busy = false;        // a finger is down, a tween runs, a replay plays…
        double nextChange = 1e9;  // seconds until the next scheduled change
    };
    /// After a change the loop keeps drawing every frame for this long, so an
    /// animation that skips a few frames between changes is never missed.
    static constexpr double kHold = 0.5;
    static constexpr double kLongestRest = 0.1;

    /// Milliseconds to rest after this frame; 0: the next frame runs on the grid.
    int restMs(const Frame& f);

private:
    double lastChange_ = -1e9;
};

}  // namespace boo
