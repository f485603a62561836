#pragma once
// The component registry: every type a scene file may name, with the fields scene
// data sets and the operations it may bind to buttons and animation events.
// Scripts register through BOO_SCRIPT (platform/core/def.hpp); the scene loader
// and the dump read and write fields here, and only here is scene text parsed.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/core/value.hpp"

namespace boo {

struct FieldDesc {
    std::string name;
    std::function<bool(Component&, const Json&, LoadContext&, std::string&)> read;
    std::function<Json(const Component&)> write;
};

struct OpDesc {
    std::string name;
    std::function<void(Component&, const OpArg&)> call;
};

struct TypeDesc {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldDesc> fields;
    std::vector<OpDesc> ops;
    std::function<bool(const Component&)> isInstance;
    /// Registered name of the base type whose fields and operations this one inherits.
    std::string baseName;
    /// A fault of the fields taken together (an empty list the script indexes), or "" when
    /// they are sound; asked once every field is read. Set with `s.check` in a BOO_SCRIPT block.
    std::function<std::string(const Component&)> check;

    /// Own fields first, then the base chain's.
    const FieldDesc* field(std::string_view n) const;
    const OpDesc* op(std::string_view n) const;
    const TypeDesc* base() const;
    /// Every field, base chain first, in declaration order.
    std::vector<const FieldDesc*> allFields() const;
};

class Registry {
public:
    static Registry& instance();

    TypeDesc& add(TypeDesc d);
    const TypeDesc* find(std::string_view name) const;
    /// Gives a registered type its data check (`s.check`); false if no such type.
    bool setCheck(std::string_view name, std::function<std::string(const Component&)> check);
    /// The most derived registered type of a component.
    const TypeDesc* typeOf(const Component& c) const;
    const std::vector<const TypeDesc*>& all() const { return order_; }

    /// Calls `operation` on the component. False if the type has no such operation.
    bool call(Component& c, std::string_view operation, const OpArg& arg = {}) const;
    /// Calls `operation` on every component of `node` that has it; false if none had it.
    bool callOnNode(SceneNode& node, std::string_view operation, const OpArg& arg = {}) const;

private:
    std::map<std::string, std::unique_ptr<TypeDesc>, std::less<>> types_;
    std::map<std::type_index, const TypeDesc*> byType_;
    std::vector<const TypeDesc*> order_;
};

namespace detail {

template <class C, class M>
FieldDesc makeField(const char* name, M C::*member) {
    return FieldDesc{name,
                     [member](Component& c, const Json& j, LoadContext& ctx, std::string& err) {
                         return readValue(static_cast<C&>(c).*member, Value(j), ctx, err);
                     },
                     [member](const Component& c) { return writeValue(static_cast<const C&>(c).*member).json(); }};
}

template <class T>
TypeDesc describe(const char* name) {
    TypeDesc d;
    d.name = name;
    d.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        d.make = [] { return std::make_unique<T>(); };
    d.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    return d;
}

}  // namespace detail
}  // namespace boo
