#pragma once
// On a hanger point: whatever hangs there stays centred on it.

#include "platform/core/component.hpp"

namespace boo {

class ForSettingClothesInCenter : public Script {
public:
    ForSettingClothesInCenter() { wantsUpdate(); }
    void update() override;
};

}  // namespace boo
