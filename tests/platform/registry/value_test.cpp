/*
 * Checks the Value wrapper around JSON and the built-in codecs that turn it into C++ fields.
 * Reading is lenient in Value, where the wrong kind or a missing item gives a plain default, and
 * strict in the codecs, which return false with a message. Values built in code must keep their
 * contents after the parts they came from are gone. A refused read must leave the target field
 * untouched.
 */
#include "platform/core/value.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/codec.hpp"

namespace boo {
namespace {

// Stands in where no scene exists: every node reference fails to resolve, and self() gives a lone
// node.
struct NoContext : LoadContext {
    SceneNode node{"Self"};
    SceneNode* resolveNode(std::string_view) override { return nullptr; }
    SceneNode& self() override { return node; }
};

TEST(Value, ViewsEachKindOfSceneValue) {
    struct Case {
        const char* text;
        bool isNull, isBool, isInt, isNumber, isString, isList, isObject;
    };
    // Whole numbers count as both int and number, while -2.5 is a number only; every other row has
    // exactly one kind set.
    const Case cases[] = {
        {"null", true, false, false, false, false, false, false},
        {"true", false, true, false, false, false, false, false},
        {"3", false, false, true, true, false, false, false},
        {"-2.5", false, false, false, true, false, false, false},
        {"\"Redight\"", false, false, false, false, true, false, false},
        {"[1, 2]", false, false, false, false, false, true, false},
        {"{\"a\": 1}", false, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        Json j = Json::parse(c.text);
        Value v(j);
        EXPECT_EQ(v.isNull(), c.isNull) << c.text;
        EXPECT_EQ(v.isBool(), c.isBool) << c.text;
        EXPECT_EQ(v.isInt(), c.isInt) << c.text;
        EXPECT_EQ(v.isNumber(), c.isNumber) << c.text;
        EXPECT_EQ(v.isString(), c.isString) << c.text;
        EXPECT_EQ(v.isList(), c.isList) << c.text;
        EXPECT_EQ(v.isObject(), c.isObject) << c.text;
        EXPECT_EQ(v.text(), j.dump()) << c.text;
    }
}

TEST(Value, AskingForTheWrongKindGivesAPlainDefaultNotACrash) {
    Json j = Json::parse(R"({"list": [1, "two"], "n": 2.75, "s": "x"})");
    Value v(j);
    // The value is an object here, so each scalar question gets zero, empty or false; size() still
    // counts its three members.
    EXPECT_EQ(v.asInt(), 0);
    EXPECT_EQ(v.asString(), "");
    EXPECT_FALSE(v.asBool());
    EXPECT_EQ(v.size(), 3u);
    ASSERT_TRUE(v.member("list"));
    Value list = *v.member("list");
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_TRUE(list[7].isNull()) << "past the end of a list is null";
    EXPECT_TRUE(v[0].isNull()) << "an object has no items";
    // A missing member comes back as false, so it has to be tested before it is dereferenced.
    EXPECT_FALSE(v.member("missing"));
    EXPECT_FALSE(list.member("list")) << "a list has no members";
    // The fraction is cut off, not rounded: 2.75 gives 2.
    EXPECT_EQ(v.member("n")->asInt(), 2);
    EXPECT_FLOAT_EQ(v.member("n")->asFloat(), 2.75f);
    EXPECT_EQ(v.member("s")->asFloat(), 0.0f);

    std::vector<std::string> keys;
    v.forEachMember([&](const std::string& k, const Value&) { keys.push_back(k); });
    EXPECT_EQ(keys, (std::vector<std::string>{"list", "n", "s"}));
}

TEST(Value, WrittenValuesOutliveTheirPartsAndCompareAsTheirText) {
    Value items = Value::list({1, 2.5f, "a", true, Value()});
    EXPECT_EQ(items.text(), R"([1,2.5,"a",true,null])");
    // The temporary list dies at the end of this statement, so the item has to keep its own data
    // alive for the next line.
    Value first = Value::list({Value::object({{"k", 7}})})[0];  // the list itself is gone
    EXPECT_EQ(first.member("k")->asInt(), 7);
    // Keys come out sorted, so the order in which an object was written does not affect its text.
    EXPECT_EQ(Value::object({{"b", 1}, {"a", 2}}).text(), R"({"a":2,"b":1})");
    EXPECT_EQ(Value(3), Value::copyOf(Json(3)));
    // The string's text carries quotes, so it differs from that of the number.
    EXPECT_FALSE(Value(3) == Value("3"));
}

TEST(BuiltInCodecs, ReadWhatTheyWriteAndRefuseOtherShapes) {
    NoContext ctx;
    std::string err;
    Vec3 v3;
    ASSERT_TRUE(FieldCodec<Vec3>::read(v3, Value::list({1, 2}), ctx, err)) << err;
    EXPECT_EQ(v3.z, 0.0f) << "a two-number position lies on the ground plane";
    Color c;
    ASSERT_TRUE(FieldCodec<Color>::read(c, Value("#ff000080"), ctx, err)) << err;
    // The last two hex digits are alpha: 0x80 is 128, giving 128 / 255, or about 0.502.
    EXPECT_EQ(FieldCodec<Color>::write(c).text(), Value::list({1.0f, 0.0f, 0.0f, 128 / 255.0f}).text());
    LayerMask m{5};
    EXPECT_FALSE(FieldCodec<LayerMask>::read(m, Value::list({"NoSuchLayer"}), ctx, err));
    EXPECT_EQ(m.bits, 5u) << "a refused mask leaves the field as it was";

    struct Bad {
        Value value;
        const char* says;
    };
    // Shared by all the cases, so anything a refused read stored would show in the last check.
    std::vector<int> ints;
    // In [1, "x"] the first item is good and the second is not; the 1 must not reach the field
    // either.
    for (const Bad& b : {Bad{Value("3"), "item"}, Bad{Value::list({1, "x"}), "item 1: expected a whole number"},
                         Bad{Value::list({1.5f}), "item 0: expected a whole number"}}) {
        // Clears the text left by the refused mask or the case before, so the message compared is
        // this read's own.
        err.clear();
        if (!b.value.isList()) {
            EXPECT_FALSE(FieldCodec<std::vector<int>>::read(ints, b.value, ctx, err));
            EXPECT_EQ(err, "expected a list");
            continue;
        }
        EXPECT_FALSE(FieldCodec<std::vector<int>>::read(ints, b.value, ctx, err)) << b.value.text();
        EXPECT_EQ(err, b.says);
    }
    EXPECT_TRUE(ints.empty()) << "a refused list leaves the field as it was";
}

}  // namespace
}  // namespace boo
