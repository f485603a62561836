#pragma once
// One record of the cross-promotion feed (an app of the maker's, its icon and its
// click-tracking link) and the feed parser. The feed is outside input: it is read
// as JSON, field by field with type checks, and a record with a bad field is left
// out rather than half-read.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/http.hpp"
#include "platform/services/image_decode.hpp"

namespace boo {

struct IconAd {
    int id = 0;
    std::string bundle_id;
    std::string image_url;  // read, not used
    bool active = false;
    std::string image_link;
    std::string hit_link;  // empty: no click ping
    /// The downloaded picture, once it decoded (shared: slots make sprites from it).
    std::shared_ptr<const DecodedImage> myTexture;
    bool ready = false;

    /// Opens the advertised app's store page, then (when pings are on) pings
    /// `hit_link`. Only ever called after the grown-up gate was answered.
    void CallIcon() const;
};

/// Letters, digits and '_' in dot-separated parts, each starting with a letter, at
/// least two parts, at most 150 characters: a store identifier that cannot change
/// the store link it is put into.
bool isStoreId(std::string_view id);

struct FeedRules {
    static constexpr std::size_t kMaxRecords = 32;
    static constexpr std::size_t kMaxUrl = 2048;
    static constexpr std::size_t kMaxNesting = 8;
    /// The address rule for image links (scheme and host).
    std::function<bool(const Url&)> imageAllowed;
    /// The address rule for click-tracking links.
    std::function<bool(const Url&)> pingAllowed;
};

struct FeedParse {
    bool ok = false;  // the body was a JSON array
    std::string error;
    std::vector<IconAd> records;  // in feed order, at most kMaxRecords
    int skipped = 0;              // records left out for a bad or missing field
};

FeedParse parseIconFeed(std::string_view body, const FeedRules& rules);

/// Reads one record; false with `why` set when a field is missing or wrong.
bool CreateIconFromJSON(const nlohmann::json& j, const FeedRules& rules, IconAd& out, std::string& why);

}  // namespace boo
