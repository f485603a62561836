#pragma once
// Scene scripts whose only work is to hide the banner advert on their first frame
// (the toy room and kitchen, the playground, and any room whose own scene script
// has not come yet). Room scripts that hide the banner derive from HidesBanner.

#include "platform/core/component.hpp"

namespace boo {

class HidesBanner : public Script {
public:
    void start() override;
};

class Toy : public HidesBanner {};
class PLayGround : public HidesBanner {};

}  // namespace boo
