#pragma once
// Whether anything can fill an advert. A build without an advertising network has
// only the network that never fills: then the loading screens neither wait for
// adverts nor speak of them.

namespace boo {

bool advertProvider();

}  // namespace boo
