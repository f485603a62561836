#include "room/banner_hiders.hpp"

#include "platform/core/def.hpp"
#include "platform/services/ads.hpp"

namespace boo {

void HidesBanner::start() { ads().hideBanner(); }

// Rooms whose own scene script has not come yet carry the plain hider.
BOO_SCRIPT(HidesBanner, s) {}
BOO_SCRIPT(Toy, s) {}
BOO_SCRIPT(PLayGround, s) {}

}  // namespace boo
