#pragma once
// A small view of one scene value (a number, a string, a list, an object…), the
// only face of the scene format a codec or a script sees. Reading scene text is
// the registry's work; a Value either looks into what the registry read or holds
// a value a codec wrote for the dump.

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boo {

using Json = nlohmann::json;

class Value {
public:
    /// Null.
    Value();
    Value(std::nullptr_t) : Value() {}
    Value(bool b);
    template <std::integral I>
    requires(!std::same_as<I, bool>) Value(I i) : Value(fromInt(static_cast<long long>(i))) {}
    template <std::floating_point F>
    Value(F f) : Value(fromDouble(static_cast<double>(f))) {}
    Value(std::string s);
    Value(const char* s) : Value(std::string(s)) {}
    Value(std::string_view s) : Value(std::string(s)) {}
    /// A list of values.
    static Value list(std::vector<Value> items);
    /// An object of named values, in the order given.
    static Value object(std::vector<std::pair<std::string, Value>> members);

    /// A view of a parsed value; it must outlive the view.
    explicit Value(const Json& j);
    /// A copy of a parsed value.
    static Value copyOf(const Json& j);

    bool isNull() const;
    bool isBool() const;
    /// A whole number.
    bool isInt() const;
    /// Any number, whole or not.
    bool isNumber() const;
    bool isString() const;
    bool isList() const;
    bool isObject() const;

    /// The value as asked; a value of another kind reads as false / 0 / "".
    bool asBool() const;
    long long asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    /// Items of a list, members of an object; 0 for anything else.
    std::size_t size() const;
    /// An item of a list (null past its end or when this is no list).
    Value operator[](std::size_t i) const;
    /// A member of an object, if it has one by that name.
    std::optional<Value> member(std::string_view key) const;
    /// Every member of an object, in its order.
    void forEachMember(const std::function<void(const std::string&, const Value&)>& fn) const;

    /// The value as scene text, for messages.
    std::string text() const;
    /// The parsed value itself, for the registry and the scene loader.
    const Json& json() const { return *j_; }

    friend bool operator==(const Value& a, const Value& b);

private:
    static Value fromInt(long long i);
    static Value fromDouble(double d);
    explicit Value(std::shared_ptr<const Json> owned);

    std::shared_ptr<const Json> owned_;
    const Json* j_ = nullptr;
};

}  // namespace boo
