#pragma once
// The garden's scene script: hides the banner on arrival and carries the garden's
// exits (the hall door, the jigsaw easel).

#include "room/banner_hiders.hpp"

namespace boo {

class OutdoorHouse : public HidesBanner {
public:
    void HallFunction();
    void JigSawFunction();
};

}  // namespace boo
