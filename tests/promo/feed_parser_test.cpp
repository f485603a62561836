// The feed parser: whole-document JSON, typed fields, bad records left out.

#include <gtest/gtest.h>

#include "promo/icon_ad.hpp"

using namespace boo;

namespace {

// Hands hand-built JSON text to parseIconFeed and checks whether the document as a whole was
// accepted, how many records survived and which ones. The host policy comes from rules(), while
// rec() builds a record that is valid by itself, so a case need only add the field it is about.
// The table separates a bad document (ok false, no records) from a bad record (ok true, record
// missing). The later tests look at order and equal ids, and at the identifier check without a
// feed.
FeedRules rules() {
    FeedRules r;
    r.imageAllowed = [](const Url& u) { return u.scheme == "https" && u.host == "promo.example"; };
    r.pingAllowed = r.imageAllowed;
    return r;
}

// Extra fields go after the defaults, so a repeated key stands in the object twice: adding
// "active": "yes" leaves both true and "yes" in the text, and the table expects that record to be
// dropped.
std::string rec(const std::string& fields) {
    return R"({"id": 1, "bundle_id": "com.maker.one", "image_link": "https://promo.example/1.png", "active": true)" +
           (fields.empty() ? std::string() : ", " + fields) + "}";
}

struct Case {
    const char* name;
    std::string body;
    bool ok;
    std::size_t records;
};

TEST(FeedParser, ReadsRecordsFieldByFieldAndLeavesOutTheBadOnes) {
    std::string thousand = "[";
    // The ids run from 0 to 999 without a repeat, so leaving out duplicates cannot shorten this
    // list; the case expects exactly FeedRules::kMaxRecords.
    for (int i = 0; i < 1000; ++i)
        thousand += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(i) +
                    R"(, "bundle_id": "com.maker.a", "image_link": "https://promo.example/a.png", "active": true})";
    thousand += "]";
    const Case cases[] = {
        {"two records",
         "[" + rec("") + "," +
             R"({"id": 2, "bundle_id": "com.maker.two", "image_link": "https://promo.example/2.png"})" + "]",
         true, 2},
        {"a } inside strings", "[" + rec(R"("image_url": "a}b", "extra": "}{}")") + "]", true, 1},
        {"unknown keys ignored", "[" + rec(R"("rating": 5, "tags": ["x"])") + "]", true, 1},
        {"id as text", R"([{"id": "1", "bundle_id": "com.maker.one", "image_link": "https://promo.example/1.png"}])",
         true, 0},
        {"id not whole", R"([{"id": 1.5, "bundle_id": "com.maker.one", "image_link": "https://promo.example/1.png"}])",
         true, 0},
        {"id too big",
         R"([{"id": 99999999999, "bundle_id": "com.maker.one", "image_link": "https://promo.example/1.png"}])", true,
         0},
        {"no id", R"([{"bundle_id": "com.maker.one", "image_link": "https://promo.example/1.png"}])", true, 0},
        {"active as text", "[" + rec(R"("active": "yes")") + "]", true, 0},
        {"bundle as number", R"([{"id": 1, "bundle_id": 5, "image_link": "https://promo.example/1.png"}])", true, 0},
        {"no picture", R"([{"id": 1, "bundle_id": "com.maker.one"}])", true, 0},
        {"picture over http",
         R"([{"id": 1, "bundle_id": "com.maker.one", "image_link": "http://promo.example/1.png"}])", true, 0},
        {"picture elsewhere",
         R"([{"id": 1, "bundle_id": "com.maker.one", "image_link": "https://evil.example/1.png"}])", true, 0},
        {"picture with user info",
         R"([{"id": 1, "bundle_id": "com.maker.one", "image_link": "https://promo.example@evil.example/1.png"}])", true,
         0},
        {"ping elsewhere", "[" + rec(R"("hit_link": "https://tracker.example/p")") + "]", true, 0},
        {"ping on the feed host", "[" + rec(R"("hit_link": "https://promo.example/p?id=1")") + "]", true, 1},
        {"a record that is not an object", "[1, \"x\", null, " + rec("") + "]", true, 1},
        {"duplicate ids", "[" + rec("") + "," + rec(R"("bundle_id": "com.maker.other")") + "]", true, 1},
        {"a thousand records", thousand, true, FeedRules::kMaxRecords},
        {"a long link", "[" + rec(R"("image_url": ")" + std::string(5000, 'a') + "\"") + "]", true, 0},
        {"empty", "", false, 0},
        {"an object", "{}", false, 0},
        {"html", "<html></html>", false, 0},
        {"cut off", "[" + rec("").substr(0, 30), false, 0},
        {"deep", std::string(100, '[') + std::string(100, ']'), false, 0},
        {"an empty list", "[]", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeedParse p = parseIconFeed(c.body, rules());
        EXPECT_EQ(p.ok, c.ok) << p.error;
        EXPECT_EQ(p.records.size(), c.records);
    }
}

TEST(FeedParser, KeepsFeedOrderAndTheFirstOfTwoEqualIds) {
    // The ids arrive as 1, 7, 1. The third record repeats the first one's id, so it is the one
    // counted in skipped and its bundle never shows up.
    FeedParse p =
        parseIconFeed("[" + rec("") + "," +
                          R"({"id": 7, "bundle_id": "com.maker.seven", "image_link": "https://promo.example/7.png"})" +
                          "," + rec(R"("bundle_id": "com.maker.late")") + "]",
                      rules());
    ASSERT_EQ(p.records.size(), 2u);
    EXPECT_EQ(p.records[0].bundle_id, "com.maker.one");
    EXPECT_TRUE(p.records[0].active);
    EXPECT_EQ(p.records[1].id, 7);
    EXPECT_FALSE(p.records[1].active) << "a missing flag means not shown";
    EXPECT_EQ(p.skipped, 1);
}

TEST(FeedParser, StoreIdentifiersAreDotSeparatedNamesOnly) {
    for (const char* good : {"com.maker.one", "a.b", "com.Maker_2.x9"}) EXPECT_TRUE(isStoreId(good)) << good;
    // "com" has no dot, "com..x" has an empty part, and "1com.x" and "com.9x" have a part that
    // starts with a digit. Characters such as & and / would change the meaning of a link the
    // identifier is put into.
    for (const char* bad : {"", "com", ".com.x", "com..x", "com.x.", "com.x&y=z", "com.x/../y", "1com.x", "com.9x",
                            "com.x y", "com.x%26"})
        EXPECT_FALSE(isStoreId(bad)) << bad;
    // 164 characters, well formed in every other way, so only the length can refuse it.
    EXPECT_FALSE(isStoreId("com." + std::string(160, 'a')));
}

}  // namespace
