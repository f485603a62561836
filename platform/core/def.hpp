#pragma once
// Registering a script: its tunables live in a plain Def struct, and the .cpp
// spells out the scene key of each field and the name of each operation scene
// data may bind to buttons and animation events:
//
//   struct CellDoorDef { float redLight = 0; Ref<SceneNode> door; };
//   class CellDoor : public boo::Component {
//   public:
//       const CellDoorDef& def() const { return def_; }
//       void open();
//   private:
//       friend struct boo::DefAccess;
//       CellDoorDef def_;
//   };
//
//   BOO_SCRIPT(CellDoor, s) {
//       s.field("Redight", &CellDoorDef::redLight);
//       s.field("door", &CellDoorDef::door);
//       s.state("count", &CellDoor::count_);
//       s.op("Open", &CellDoor::open);
//   }
//
// Fields are read once, at load, before Awake. A scene value the script changes
// while it runs is working state: `state` reads it into a private member, and the
// dump shows what it holds now. The block after BOO_SCRIPT is a member of
// DefAccess, so it may name the script's private members.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/value.hpp"

namespace boo {

/// The argument an operation bound in scene data may carry.
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;

template <class C>
class ScriptDesc;

/// The registry's way to a script's Def (`def_`) and working state; a script
/// befriends it.
struct DefAccess {
    template <class C>
    static auto& of(C& c) {
        return c.def_;
    }
    /// The registration of C: the block after BOO_SCRIPT(C, s).
    template <class C>
    static void describe(ScriptDesc<C>& s);
};

namespace detail {

struct FieldSpec {
    std::string key;
    std::function<bool(Component&, const Value&, LoadContext&, std::string&)> read;
    std::function<Value(const Component&)> write;
};

struct OpSpec {
    std::string name;
    std::function<void(Component&, const OpArg&)> call;
};

struct ScriptSpec {
    std::string name;
    std::string baseName;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> make;
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldSpec> fields;
    std::vector<OpSpec> ops;
    std::function<std::string(const Component&)> check;
};

/// Adds a described script to the registry (registry.cpp).
void addScript(ScriptSpec spec);

template <class T>
bool argAs(const OpArg& a, T& out) {
    if (auto p = std::get_if<T>(&a)) {
        out = *p;
        return true;
    }
    if constexpr (std::is_same_v<T, float>)
        if (auto p = std::get_if<int>(&a)) {
            out = static_cast<float>(*p);
            return true;
        }
    if constexpr (std::is_same_v<T, int>)
        if (auto p = std::get_if<bool>(&a)) {
            out = *p ? 1 : 0;
            return true;
        }
    return false;
}

template <class C>
std::function<void(Component&, const OpArg&)> opCall(void (C::*m)()) {
    return [m](Component& c, const OpArg&) { (static_cast<C&>(c).*m)(); };
}
template <class C, class A>
std::function<void(Component&, const OpArg&)> opCall(void (C::*m)(A)) {
    using V = std::decay_t<A>;
    return [m](Component& c, const OpArg& a) {
        V v{};
        argAs<V>(a, v);
        (static_cast<C&>(c).*m)(v);
    };
}

}  // namespace detail

/// What a script's registration says of it.
template <class C>
class ScriptDesc {
public:
    ScriptDesc(std::string name, std::string baseName) {
        spec_.name = std::move(name);
        spec_.baseName = std::move(baseName);
        spec_.type = typeid(C);
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
            spec_.make = [] { return std::make_unique<C>(); };
        spec_.isInstance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
    }

    /// A scene key and the Def member it sets.
    template <class D, class M>
    ScriptDesc& field(std::string key, M D::*member) {
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(DefAccess::of(std::declval<C&>()))>, D>,
                      "a scene field is a member of the script's own Def");
        spec_.fields.push_back(
            {std::move(key),
             [member](Component& c, const Value& v, LoadContext& ctx, std::string& err) {
                 return readValue(DefAccess::of(static_cast<C&>(c)).*member, v, ctx, err);
             },
             [member](const Component& c) { return writeValue(DefAccess::of(static_cast<const C&>(c)).*member); }});
        return *this;
    }

    /// A scene key that seeds a member the script changes while it runs; the dump
    /// shows the member's value at the time.
    template <class B, class M>
    ScriptDesc& state(std::string key, M B::*member) {
        static_assert(std::is_base_of_v<B, C>, "working state is a member of the script or of its base");
        spec_.fields.push_back({std::move(key),
                                [member](Component& c, const Value& v, LoadContext& ctx, std::string& err) {
                                    return readValue(static_cast<C&>(c).*member, v, ctx, err);
                                },
                                [member](const Component& c) { return writeValue(static_cast<const C&>(c).*member); }});
        return *this;
    }

    /// An operation scene data may bind, by the name it uses.
    template <class Method>
    ScriptDesc& op(std::string name, Method method) {
        spec_.ops.push_back({std::move(name), detail::opCall(method)});
        return *this;
    }

    /// A fault of the fields taken together ("" when sound): `--check` and the
    /// loader ask it of every script a scene builds and report it as a warning.
    ScriptDesc& check(std::string (C::*method)() const) {
        spec_.check = [method](const Component& c) { return (static_cast<const C&>(c).*method)(); };
        return *this;
    }

    detail::ScriptSpec take() { return std::move(spec_); }

private:
    detail::ScriptSpec spec_;
};

namespace detail {
template <class C>
bool registerScript(const char* name, const char* baseName) {
    ScriptDesc<C> s(name, baseName);
    DefAccess::describe(s);
    addScript(s.take());
    return true;
}
}  // namespace detail

}  // namespace boo

#define BOO_SCRIPT_IMPL(T, BASE, s)                                                             \
    template <>                                                                                 \
    void ::boo::DefAccess::describe<T>(::boo::ScriptDesc<T> & s);                               \
    namespace {                                                                                 \
    [[maybe_unused]] const bool booRegistered_##T = ::boo::detail::registerScript<T>(#T, BASE); \
    }                                                                                           \
    template <>                                                                                 \
    void ::boo::DefAccess::describe<T>([[maybe_unused]] ::boo::ScriptDesc<T> & s)

/// Registers script T under its own name; the block that follows describes it.
#define BOO_SCRIPT(T, s) BOO_SCRIPT_IMPL(T, "", s)
/// The same for a script that inherits the fields and operations of BASE.
#define BOO_SCRIPT_DERIVED(T, BASE, s) BOO_SCRIPT_IMPL(T, #BASE, s)
