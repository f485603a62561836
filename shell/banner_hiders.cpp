/*
 * Hides the ad banner when the script starts, and registers two components.
 */
#include "shell/banner_hiders.hpp"

#include "platform/core/registry.hpp"
#include "platform/services/ads.hpp"

namespace boo {

void HidesBanner::start() { ads().hideBanner(); }

BOO_COMPONENT(Toy, (), ())
BOO_COMPONENT(PLayGround, (), ())

}  // namespace boo
