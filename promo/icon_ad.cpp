/*
 * Turns the body of a feed answer into checked records. parseIconFeed measures the bracket nesting
 * of the raw text, parses it, then hands the array elements to CreateIconFromJSON, which fills a
 * local record and moves it out only once its fields have passed. A bad or repeated record is
 * counted and dropped while the rest go on; a body that is too deep, not JSON or not an array
 * fails as a whole. The link rules come from the caller, so no host is known here.
 */
#include "promo/icon_ad.hpp"

#include <cctype>
#include <limits>

#include "platform/core/log.hpp"

namespace boo {

using nlohmann::json;

// atStart is true at the beginning and after a dot, so one flag catches empty parts and wrong
// first characters. "a.b1" passes with two parts, "a..b" fails at the second dot, "a.b." fails at
// the end because atStart is still set, and "abc" fails with one part.
bool isStoreId(std::string_view id) {
    if (id.empty() || id.size() > 150) return false;
    int parts = 0;
    bool atStart = true;
    for (char c : id) {
        // isalpha and isalnum are undefined for negative values other than EOF, which a signed
        // char holds for bytes above 127.
        auto u = static_cast<unsigned char>(c);
        if (c == '.') {
            if (atStart) return false;  // empty part
            atStart = true;
            continue;
        }
        if (atStart) {
            if (!std::isalpha(u)) return false;
            ++parts;
            atStart = false;
        } else if (!std::isalnum(u) && c != '_') {
            return false;
        }
    }
    return !atStart && parts >= 2;
}

namespace {

// The deepest bracket nesting outside strings; a flat feed needs two levels. Checked
// before parsing so that a hostile body cannot make the parser or the value's
// destructor recurse deeply.
std::size_t nesting(std::string_view s, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : s) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it still count as text.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // Stops at the first level past the limit: with a limit of 8 the result is at most 9.
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// False always comes with `why` set. A missing optional key is a success that leaves `out` as it
// was, which is empty for a fresh record. The cap counts bytes.
bool readString(const json& j, const char* key, bool required, std::size_t cap, std::string& out, std::string& why) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) why = std::string("no ") + key;
        return !required;
    }
    if (!it->is_string()) {
        why = std::string(key) + " is not a string";
        return false;
    }
    const auto& s = it->get_ref<const std::string&>();
    if (s.size() > cap) {
        why = std::string(key) + " is too long";
        return false;
    }
    out = s;
    return true;
}

// A rule that was never set refuses the link; calling an empty std::function would throw.
bool linkOk(const std::string& link, const std::function<bool(const Url&)>& rule) {
    auto url = parseUrl(link);
    return url && rule && rule(*url);
}

}  // namespace

bool CreateIconFromJSON(const json& j, const FeedRules& rules, IconAd& out, std::string& why) {
    if (!j.is_object()) {
        why = "not an object";
        return false;
    }
    IconAd r;
    auto id = j.find("id");
    if (id == j.end() || !id->is_number_integer()) {
        why = "id is missing or not a whole number";
        return false;
    }
    // The library keeps signed and unsigned integers apart, so each is compared in its own type
    // before the cast to int. 2147483648 fails in the first branch, -2147483649 in the second.
    if (id->is_number_unsigned()
            ? id->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : (id->get<std::int64_t>() < std::numeric_limits<int>::min() ||
               id->get<std::int64_t>() > std::numeric_limits<int>::max())) {
        why = "id out of range";
        return false;
    }
    r.id = static_cast<int>(id->get<std::int64_t>());
    if (!readString(j, "bundle_id", true, 150, r.bundle_id, why)) return false;
    if (!isStoreId(r.bundle_id)) {
        why = "bundle_id is not a store identifier";
        return false;
    }
    if (!readString(j, "image_url", false, FeedRules::kMaxUrl, r.image_url, why)) return false;
    if (!readString(j, "image_link", true, FeedRules::kMaxUrl, r.image_link, why)) return false;
    if (!linkOk(r.image_link, rules.imageAllowed)) {
        why = "image_link is not an allowed address";
        return false;
    }
    if (!readString(j, "hit_link", false, FeedRules::kMaxUrl, r.hit_link, why)) return false;
    if (!r.hit_link.empty() && !linkOk(r.hit_link, rules.pingAllowed)) {
        why = "hit_link is not an allowed address";
        return false;
    }
    if (auto a = j.find("active"); a != j.end()) {
        if (!a->is_boolean()) {
            why = "active is not true or false";
            return false;
        }
        r.active = a->get<bool>();
    }
    out = std::move(r);
    return true;
}

FeedParse parseIconFeed(std::string_view body, const FeedRules& rules) {
    FeedParse p;
    if (nesting(body, FeedRules::kMaxNesting) > FeedRules::kMaxNesting) {
        p.error = "nested too deeply";
        return p;
    }
    // The last argument turns exceptions off; malformed text gives a discarded value instead.
    json doc = json::parse(body.begin(), body.end(), nullptr, false);
    if (doc.is_discarded()) {
        p.error = "not JSON";
        return p;
    }
    if (!doc.is_array()) {
        p.error = "not a list of records";
        return p;
    }
    p.ok = true;
    for (const json& item : doc) {
        // The cap counts kept records, so bad ones early in the list use up no places. After 32
        // the remaining items are only counted.
        if (p.records.size() >= FeedRules::kMaxRecords) {
            ++p.skipped;
            continue;
        }
        IconAd r;
        std::string why;
        if (!CreateIconFromJSON(item, rules, r, why)) {
            // A few lines tell what is wrong; a thousand would only fill the log.
            if (++p.skipped <= 5) logWarn("icon feed: a record left out: {}", why);
            continue;
        }
        bool duplicate = false;
        // The first record with an id wins, which keeps ids unique for lookups by id. The scan is
        // short, as at most 31 records are held here.
        for (const IconAd& seen : p.records) duplicate = duplicate || seen.id == r.id;
        if (duplicate) {
            if (++p.skipped <= 5) logWarn("icon feed: a second record with id {} left out", r.id);
            continue;
        }
        p.records.push_back(std::move(r));
    }
    return p;
}

}  // namespace boo
