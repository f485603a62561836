#pragma once
// The component registry. Every component type a scene file may name registers
// itself in one line, with the fields scene data sets and the public operations
// scene data may bind to buttons and animation events:
//
//   BOO_COMPONENT(MainScript, (multiTouch, bgTransform, minimumSortingOrderForScene), ())
//   BOO_COMPONENT(SoundManager, (effectSource, buttonClick), (PlayCherUp, StopLoop))
//   BOO_COMPONENT_DERIVED(CharacterManager, Interactable, (hands), (Sit))
//
// Fields are read once, at load, into typed members, through FieldCodec<T>.
// Libraries add codecs for their own asset types (sprites, sound clips…).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene_node.hpp"

namespace boo {

using Json = nlohmann::json;

/// What a field reader may ask while a scene loads.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// The node a path names: from the scene root, "." for the field's own node,
    /// "./A/B" from the root of the file (scene or prefab) the field was written in.
    virtual SceneNode* resolveNode(std::string_view path) = 0;
    virtual SceneNode& self() = 0;
};

struct TypeDesc;
/// The registered type of a name (Registry::instance().find), for codecs.
const TypeDesc* findTypeDesc(std::string_view name);
bool isInstanceOf(const TypeDesc* type, const Component& c);

/// Reads or writes one value of type T. A failed read fills `err` and returns false.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool read(bool& v, const Json& j, LoadContext&, std::string& err) {
        if (!j.is_boolean()) {
            err = "expected true or false";
            return false;
        }
        v = j.get<bool>();
        return true;
    }
    static Json write(const bool& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool read(T& v, const Json& j, LoadContext&, std::string& err) {
        if (!j.is_number_integer()) {
            err = "expected a whole number";
            return false;
        }
        v = static_cast<T>(j.get<long long>());
        return true;
    }
    static Json write(const T& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool read(T& v, const Json& j, LoadContext&, std::string& err) {
        if (!j.is_number_integer()) {
            err = "expected a whole number (enumeration value)";
            return false;
        }
        v = static_cast<T>(j.get<int>());
        return true;
    }
    static Json write(const T& v) { return static_cast<int>(v); }
};

template <>
struct FieldCodec<float> {
    static bool read(float& v, const Json& j, LoadContext&, std::string& err) {
        if (!j.is_number()) {
            err = "expected a number";
            return false;
        }
        v = j.get<float>();
        return true;
    }
    static Json write(const float& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static bool read(std::string& v, const Json& j, LoadContext&, std::string& err) {
        if (!j.is_string()) {
            err = "expected a string";
            return false;
        }
        v = j.get<std::string>();
        return true;
    }
    static Json write(const std::string& v) { return v; }
};

bool readFloats(const Json& j, float* out, int n, std::string& err);

template <>
struct FieldCodec<Vec2> {
    static bool read(Vec2& v, const Json& j, LoadContext&, std::string& err) { return readFloats(j, &v.x, 2, err); }
    static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
    static bool read(Vec3& v, const Json& j, LoadContext&, std::string& err);
    static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Color> {
    /// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    static bool read(Color& v, const Json& j, LoadContext&, std::string& err);
    static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <>
struct FieldCodec<LayerMask> {
    /// A bit mask as a number, or a list of layer names.
    static bool read(LayerMask& v, const Json& j, LoadContext&, std::string& err);
    static Json write(const LayerMask& v) { return v.bits; }
};

template <>
struct FieldCodec<Ref<SceneNode>> {
    static bool read(Ref<SceneNode>& v, const Json& j, LoadContext& ctx, std::string& err);
    static Json write(const Ref<SceneNode>& v);
};

/// A reference to a component: "path#Type" or "path" (first component of the type).
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool read(Ref<T>& v, const Json& j, LoadContext& ctx, std::string& err) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        if (!j.is_string()) {
            err = "expected a reference \"path#Type\"";
            return false;
        }
        std::string s = j.get<std::string>();
        auto hash = s.find('#');
        std::string path = s.substr(0, hash);
        SceneNode* n = ctx.resolveNode(path.empty() ? "." : path);
        if (!n) {
            err = "dangling reference to node '" + path + "'";
            return false;
        }
        T* c = nullptr;
        if (hash != std::string::npos) {
            // The named type must exist, fit the field, and be on the node.
            std::string type = s.substr(hash + 1);
            const TypeDesc* d = findTypeDesc(type);
            if (!d) {
                err = "unknown component type '" + type + "'";
                return false;
            }
            for (auto& comp : n->components())
                if (isInstanceOf(d, *comp))
                    if ((c = dynamic_cast<T*>(comp.get()))) break;
            if (!c) {
                err = "node '" + path + "' has no " + type + " that fits this field";
                return false;
            }
        } else {
            c = n->getComponent<T>();
            if (!c) {
                err = "node '" + path + "' has no component of the referenced type";
                return false;
            }
        }
        v = c;
        return true;
    }
    static Json write(const Ref<T>& v) {
        if (!v) return nullptr;
        return v->node().path() + "#" + std::string(v->typeName());
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool read(std::vector<T>& v, const Json& j, LoadContext& ctx, std::string& err) {
        if (!j.is_array()) {
            err = "expected a list";
            return false;
        }
        std::vector<T> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::read(out[i], j[i], ctx, err)) {
                err = "item " + std::to_string(i) + ": " + err;
                return false;
            }
        }
        v = std::move(out);
        return true;
    }
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const T& x : v) a.push_back(FieldCodec<T>::write(x));
        return a;
    }
};

/// The argument an operation bound in scene data may carry.
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;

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
    /// they are sound; asked once every field is read. Set with BOO_DATA_CHECK.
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
    /// Gives a registered type its data check (BOO_DATA_CHECK); false if no such type.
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
                         return FieldCodec<M>::read(static_cast<C&>(c).*member, j, ctx, err);
                     },
                     [member](const Component& c) { return FieldCodec<M>::write(static_cast<const C&>(c).*member); }};
}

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
OpDesc makeOp(const char* name, void (C::*m)()) {
    return {name, [m](Component& c, const OpArg&) { (static_cast<C&>(c).*m)(); }};
}
template <class C, class A>
OpDesc makeOp(const char* name, void (C::*m)(A)) {
    using V = std::decay_t<A>;
    return {name, [m](Component& c, const OpArg& a) {
                V v{};
                argAs<V>(a, v);
                (static_cast<C&>(c).*m)(v);
            }};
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

inline TypeDesc withBase(TypeDesc d, std::string_view baseName) {
    d.baseName = baseName;
    return d;
}

}  // namespace detail
}  // namespace boo

// ---- one-line registration ---------------------------------------------------
#define BOO_PARENS ()
#define BOO_EXPAND(...) BOO_EXPAND3(BOO_EXPAND3(BOO_EXPAND3(BOO_EXPAND3(__VA_ARGS__))))
#define BOO_EXPAND3(...) BOO_EXPAND2(BOO_EXPAND2(BOO_EXPAND2(BOO_EXPAND2(__VA_ARGS__))))
#define BOO_EXPAND2(...) BOO_EXPAND1(BOO_EXPAND1(BOO_EXPAND1(BOO_EXPAND1(__VA_ARGS__))))
#define BOO_EXPAND1(...) __VA_ARGS__
#define BOO_FOR_EACH(m, T, ...) __VA_OPT__(BOO_EXPAND(BOO_FOR_EACH_HELPER(m, T, __VA_ARGS__)))
#define BOO_FOR_EACH_HELPER(m, T, a1, ...) m(T, a1) __VA_OPT__(BOO_FOR_EACH_AGAIN BOO_PARENS(m, T, __VA_ARGS__))
#define BOO_FOR_EACH_AGAIN() BOO_FOR_EACH_HELPER
#define BOO_UNPAREN(...) __VA_ARGS__
#define BOO_FIELD_ENTRY(T, f) d.fields.push_back(::boo::detail::makeField(#f, &T::f));
#define BOO_OP_ENTRY(T, f) d.ops.push_back(::boo::detail::makeOp<T>(#f, &T::f));

#define BOO_REGISTER_IMPL(T, NAME, BASE, FIELDS, OPS)                             \
    namespace {                                                                   \
    [[maybe_unused]] const bool booRegistered_##T = [] {                          \
        auto d = ::boo::detail::withBase(::boo::detail::describe<T>(NAME), BASE); \
        BOO_FOR_EACH(BOO_FIELD_ENTRY, T, BOO_UNPAREN FIELDS)                      \
        BOO_FOR_EACH(BOO_OP_ENTRY, T, BOO_UNPAREN OPS)                            \
        ::boo::Registry::instance().add(std::move(d));                            \
        return true;                                                              \
    }();                                                                          \
    }

/// After BOO_COMPONENT(T, …) in the same file: `--check` and the loader ask
/// `T::method()` (a const member returning std::string, "" when sound) of every T
/// a scene builds, and report what it says as a warning.
#define BOO_DATA_CHECK(T, method)                                                             \
    namespace {                                                                               \
    [[maybe_unused]] const bool booChecked_##T = [] {                                         \
        return ::boo::Registry::instance().setCheck(                                          \
            #T, [](const ::boo::Component& c) { return static_cast<const T&>(c).method(); }); \
    }();                                                                                      \
    }

#define BOO_COMPONENT(T, FIELDS, OPS) BOO_REGISTER_IMPL(T, #T, "", FIELDS, OPS)
#define BOO_COMPONENT_DERIVED(T, BASE, FIELDS, OPS) BOO_REGISTER_IMPL(T, #T, #BASE, FIELDS, OPS)
