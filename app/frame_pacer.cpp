#include "app/frame_pacer.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

namespace boo {

FramePacer::FramePacer(Duration period, Now now, Sleep sleep)
    : period_(period), now_(std::move(now)), sleep_(std::move(sleep)) {}

FramePacer::Duration FramePacer::periodFor(int refreshHz) {
    using namespace std::chrono;
    if (refreshHz <= 0) return kDefaultPeriod;
    double display = 1.0 / refreshHz;
    // As many display periods as still make sixty frames a second (one at least).
    double frames = std::max(1.0, std::floor((1.0 / 60) / display + 0.01));
    auto d = duration_cast<Duration>(duration<double>(display * frames)) - microseconds(500);
    return std::max<Duration>(d, milliseconds(4));
}

void FramePacer::setPeriod(Duration period) { period_ = std::max<Duration>(period, std::chrono::milliseconds(1)); }

void FramePacer::waitUntilDue() {
    Clock::time_point t = now();
    if (!started_) {
        started_ = true;
        deadline_ = t;
        return;
    }
    Clock::time_point wake = deadline_ - slack_;
    if (t >= wake) return;
    if (sleep_)
        sleep_(wake - t);
    else
        std::this_thread::sleep_for(wake - t);
    // How late the wake-up was sets how early the next ones aim; one sleep only, so a
    // sleep that returns at once (a profiler's) lets the loop run free.
    Duration late = std::max<Duration>(now() - wake, Duration::zero());
    lateness_[lateCount_++ % lateness_.size()] = late;
    Duration worst = *std::max_element(lateness_.begin(), lateness_.begin() + std::min(lateCount_, lateness_.size()));
    Duration wanted =
        std::clamp<Duration>(worst + std::chrono::microseconds(100), std::chrono::microseconds(200), period_ / 4);
    // Earlier at once; later only a little a frame: a wake-up that jumps later by
    // what the slack drops would put that frame late itself.
    slack_ = std::max(wanted, slack_ - kSlackEase);
}

void FramePacer::frameDone() {
    Clock::time_point t = now();
    if (!started_) {
        started_ = true;
        deadline_ = t;
    }
    deadline_ += period_;
    if (deadline_ < t) deadline_ = t;
}

int RestRule::restMs(const Frame& f) {
    if (f.changed || f.busy) lastChange_ = f.now;
    if (f.now - lastChange_ < kHold) return 0;
    double rest = std::min(kLongestRest, std::max(0.0, f.nextChange));
    return static_cast<int>(rest * 1000);
}

}  // namespace boo
