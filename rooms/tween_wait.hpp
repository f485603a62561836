#pragma once
// A delayed task's wait for a tween: `co_await untilDone(tween::move(...))` goes on
// once the tween has finished, been killed or lost its target.

#include "platform/anim/tween.hpp"
#include "platform/core/task.hpp"

namespace boo {

inline detail::WaitAwaiter untilDone(Tween t) {
    return waitUntil([t] { return !t.isActive(); });
}

}  // namespace boo
