#pragma once
// Field codecs: how one typed value is read from scene data and written back for
// the dump. FieldCodec<T> has
//   static bool read(T&, const Value&, LoadContext&, std::string& err);
//   static Value write(const T&);
// A failed read fills `err` and returns false. Libraries add codecs for their own
// asset types (sprites, sound clips…).

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/core/value.hpp"

namespace boo {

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

template <class T, class Enable = void>
struct FieldCodec;

/// A codec of the value form (a few older ones still read parsed JSON directly).
template <class T>
concept ValueCodec = requires(T& v, const Value& x, LoadContext& c, std::string& e) {
    { FieldCodec<T>::read(v, x, c, e) } -> std::same_as<bool>;
};

/// Reads one value through its codec, whichever form the codec takes.
template <class T>
bool readValue(T& v, const Value& x, LoadContext& ctx, std::string& err) {
    if constexpr (ValueCodec<T>)
        return FieldCodec<T>::read(v, x, ctx, err);
    else
        return FieldCodec<T>::read(v, x.json(), ctx, err);
}

template <class T>
Value writeValue(const T& v) {
    if constexpr (std::same_as<decltype(FieldCodec<T>::write(v)), Value>)
        return FieldCodec<T>::write(v);
    else
        return Value::copyOf(FieldCodec<T>::write(v));
}

/// The codecs below also read parsed JSON, for the older codecs built on them.
#define BOO_CODEC_READS_JSON(T) \
    static bool read(T& v, const Json& j, LoadContext& ctx, std::string& err) { return read(v, Value(j), ctx, err); }

template <>
struct FieldCodec<bool> {
    static bool read(bool& v, const Value& j, LoadContext&, std::string& err) {
        if (!j.isBool()) {
            err = "expected true or false";
            return false;
        }
        v = j.asBool();
        return true;
    }
    BOO_CODEC_READS_JSON(bool)
    static Value write(const bool& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool read(T& v, const Value& j, LoadContext&, std::string& err) {
        if (!j.isInt()) {
            err = "expected a whole number";
            return false;
        }
        v = static_cast<T>(j.asInt());
        return true;
    }
    BOO_CODEC_READS_JSON(T)
    static Value write(const T& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool read(T& v, const Value& j, LoadContext&, std::string& err) {
        if (!j.isInt()) {
            err = "expected a whole number (enumeration value)";
            return false;
        }
        v = static_cast<T>(static_cast<int>(j.asInt()));
        return true;
    }
    BOO_CODEC_READS_JSON(T)
    static Value write(const T& v) { return static_cast<int>(v); }
};

template <>
struct FieldCodec<float> {
    static bool read(float& v, const Value& j, LoadContext&, std::string& err) {
        if (!j.isNumber()) {
            err = "expected a number";
            return false;
        }
        v = j.asFloat();
        return true;
    }
    BOO_CODEC_READS_JSON(float)
    static Value write(const float& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static bool read(std::string& v, const Value& j, LoadContext&, std::string& err) {
        if (!j.isString()) {
            err = "expected a string";
            return false;
        }
        v = j.asString();
        return true;
    }
    BOO_CODEC_READS_JSON(std::string)
    static Value write(const std::string& v) { return v; }
};

/// Exactly `n` numbers of a list into `out`.
bool readFloats(const Value& j, float* out, int n, std::string& err);

template <>
struct FieldCodec<Vec2> {
    static bool read(Vec2& v, const Value& j, LoadContext&, std::string& err) { return readFloats(j, &v.x, 2, err); }
    BOO_CODEC_READS_JSON(Vec2)
    static Value write(const Vec2& v) { return Value::list({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
    /// [x, y, z], or [x, y] with z = 0.
    static bool read(Vec3& v, const Value& j, LoadContext&, std::string& err);
    BOO_CODEC_READS_JSON(Vec3)
    static Value write(const Vec3& v) { return Value::list({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Color> {
    /// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    static bool read(Color& v, const Value& j, LoadContext&, std::string& err);
    BOO_CODEC_READS_JSON(Color)
    static Value write(const Color& v) { return Value::list({v.r, v.g, v.b, v.a}); }
};

template <>
struct FieldCodec<LayerMask> {
    /// A bit mask as a number, or a list of layer names.
    static bool read(LayerMask& v, const Value& j, LoadContext&, std::string& err);
    BOO_CODEC_READS_JSON(LayerMask)
    static Value write(const LayerMask& v) { return v.bits; }
};

template <>
struct FieldCodec<Ref<SceneNode>> {
    static bool read(Ref<SceneNode>& v, const Value& j, LoadContext& ctx, std::string& err);
    BOO_CODEC_READS_JSON(Ref<SceneNode>)
    static Value write(const Ref<SceneNode>& v);
};

/// A reference to a component: "path#Type" or "path" (first component of the type).
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool read(Ref<T>& v, const Value& j, LoadContext& ctx, std::string& err) {
        if (j.isNull()) {
            v.reset();
            return true;
        }
        if (!j.isString()) {
            err = "expected a reference \"path#Type\"";
            return false;
        }
        std::string s = j.asString();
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
    BOO_CODEC_READS_JSON(Ref<T>)
    static Value write(const Ref<T>& v) {
        if (!v) return {};
        return v->node().path() + "#" + std::string(v->typeName());
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool read(std::vector<T>& v, const Value& j, LoadContext& ctx, std::string& err) {
        if (!j.isList()) {
            err = "expected a list";
            return false;
        }
        std::vector<T> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!readValue(out[i], j[i], ctx, err)) {
                err = "item " + std::to_string(i) + ": " + err;
                return false;
            }
        }
        v = std::move(out);
        return true;
    }
    BOO_CODEC_READS_JSON(std::vector<T>)
    static Value write(const std::vector<T>& v) {
        std::vector<Value> items;
        items.reserve(v.size());
        for (const T& x : v) items.push_back(writeValue(x));
        return Value::list(std::move(items));
    }
};

}  // namespace boo
