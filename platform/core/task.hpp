#pragma once
// Delayed tasks: C++20 coroutines owned by a script.
//
//   DelayedTask ReleaseStep() {
//       co_await wait(0.05f);       // seconds of game time
//       co_await nextFrame();
//       co_await waitUntil([&] { return request.done(); });
//       ...
//   }
//   startTask(ReleaseStep());
//
// A task runs at once up to its first wait. A waiting task is looked at once per
// frame in the task stage, never in the frame it started waiting; a wait of N
// seconds resumes in the first frame whose accumulated game time reaches N, so a
// task resumes at most once per frame. At time scale 0 no wait ends.
// The task ends with its owner's node being deactivated or destroyed.

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The web toolchain's C++ library (libc++ 13) still keeps these in std::experimental.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <functional>
#include <utility>

namespace boo {

struct TaskWait {
    enum class Kind { None, Seconds, Frame, Until } kind = Kind::None;
    float seconds = 0;
    float elapsed = 0;
    std::function<bool()> until;
};

class DelayedTask {
public:
    struct promise_type {
        TaskWait wait;
        DelayedTask get_return_object() {
            return DelayedTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    DelayedTask() = default;
    explicit DelayedTask(Handle h) : h_(h) {}
    DelayedTask(DelayedTask&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    DelayedTask& operator=(DelayedTask&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~DelayedTask() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    TaskWait& waitState() { return h_.promise().wait; }
    void resume() {
        if (h_ && !h_.done()) h_.resume();
    }
    Handle release() { return std::exchange(h_, {}); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    TaskWait request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(DelayedTask::Handle h) noexcept { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter wait(float seconds) { return {TaskWait{TaskWait::Kind::Seconds, seconds, 0, {}}}; }
inline detail::WaitAwaiter nextFrame() { return {TaskWait{TaskWait::Kind::Frame, 0, 0, {}}}; }
inline detail::WaitAwaiter waitUntil(std::function<bool()> cond) {
    return {TaskWait{TaskWait::Kind::Until, 0, 0, std::move(cond)}};
}

}  // namespace boo
