#include "room/banner_hiders.hpp"

#include "platform/core/registry.hpp"
#include "platform/services/ads.hpp"

namespace boo {

void HidesBanner::start() { ads().hideBanner(); }

// Rooms whose own scene script has not come yet carry the plain hider.
BOO_COMPONENT(HidesBanner, (), ())
BOO_COMPONENT(Toy, (), ())
BOO_COMPONENT(PLayGround, (), ())

}  // namespace boo
