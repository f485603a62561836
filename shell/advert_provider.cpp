/*
 * Reports true unless the current ad network is a NoFillAdNetwork.
 */
#include "shell/advert_provider.hpp"

#include "platform/services/ads.hpp"

namespace boo {

bool advertProvider() { return dynamic_cast<const NoFillAdNetwork*>(&ads().network()) == nullptr; }

}  // namespace boo
