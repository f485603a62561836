#pragma once
// Game headers as the static check must judge them: the first two lines are state
// that would outlive an engine, the rest is not.

namespace boo {

struct Lock {
    static inline bool stop = false;
    static int counter;
    static constexpr float kWait = 0.5f;
    static const int kTries = 3;
    static bool& held() { return engineHeld(); }
    static int count(int a = 2);
    static bool& engineHeld();
};

}  // namespace boo
