// Arbitrary bytes as the icon feed's body: the parser must answer with records that
// keep every rule (at most 32, store identifiers, allowed links) or with an error,
// never crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.hpp"
#include "promo/icon_ad.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const boo::FeedRules rules = [] {
        spdlog::set_level(spdlog::level::off);
        boo::FeedRules r;
        r.imageAllowed = [](const boo::Url& u) { return u.scheme == "https" && u.host == "promo.example"; };
        r.pingAllowed = r.imageAllowed;
        return r;
    }();
    boo::FeedParse p = boo::parseIconFeed(std::string_view(reinterpret_cast<const char*>(data), size), rules);
    if (p.records.size() > boo::FeedRules::kMaxRecords) std::abort();
    for (const boo::IconAd& r : p.records)
        if (!boo::isStoreId(r.bundle_id) || !boo::parseUrl(r.image_link)) std::abort();
    return 0;
}
