#pragma once
// The toy room's clock (and other props that swing or tick on a press): a press
// starts or freezes its animation; the one named "Clock" ticks while it runs. The
// same script carries the toy room's exits, which scene data binds to the doors
// and to the clock itself.

#include "platform/core/component.hpp"

namespace boo {

class ClockWork : public Script {
public:
    /// 0 off, 1 on.
    int count = 0;

    ClockWork() { wantsPress(); }
    void onPressBegan() override;
    /// What a press does once the press rule gave it to the prop.
    void Toggle();

    void HallFunction();
    void WashroomFunction();
    void CardsFunction();
};

}  // namespace boo
