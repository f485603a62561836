#pragma once
// A street lamp: a press switches its light (the first child) on or off.

#include "platform/core/component.hpp"

namespace boo {

class StreetLight : public Script {
public:
    /// 0 off, 1 on.
    int count = 0;

    StreetLight() { wantsPress(); }
    void onPressBegan() override;
    void Switch();
};

}  // namespace boo
