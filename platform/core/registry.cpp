#include "platform/core/registry.hpp"

#include <cstdio>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace boo {

bool readFloats(const Json& j, float* out, int n, std::string& err) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        err = "expected a list of " + std::to_string(n) + " numbers";
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) {
            err = "expected a list of " + std::to_string(n) + " numbers";
            return false;
        }
        out[i] = j[static_cast<std::size_t>(i)].get<float>();
    }
    return true;
}

bool FieldCodec<Vec3>::read(Vec3& v, const Json& j, LoadContext&, std::string& err) {
    if (j.is_array() && j.size() == 2) {
        float f[2];
        if (!readFloats(j, f, 2, err)) return false;
        v = {f[0], f[1], 0};
        return true;
    }
    return readFloats(j, &v.x, 3, err);
}

bool FieldCodec<Color>::read(Color& v, const Json& j, LoadContext&, std::string& err) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        int n = 0;
        if (s.size() == 7) n = std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b);
        if (s.size() == 9) n = std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a);
        if (n < 3) {
            err = "expected a colour \"#rrggbb\" or [r, g, b, a]";
            return false;
        }
        v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    if (j.is_array() && j.size() == 3) {
        if (!readFloats(j, &v.r, 3, err)) return false;
        v.a = 1;
        return true;
    }
    if (!readFloats(j, &v.r, 4, err)) {
        err = "expected a colour \"#rrggbb\" or [r, g, b, a]";
        return false;
    }
    return true;
}

bool FieldCodec<LayerMask>::read(LayerMask& v, const Json& j, LoadContext&, std::string& err) {
    if (j.is_number_integer()) {
        v.bits = static_cast<std::uint32_t>(j.get<long long>());
        return true;
    }
    if (!j.is_array()) {
        err = "expected a layer mask: a number or a list of layer names";
        return false;
    }
    v.bits = 0;
    for (auto& e : j) {
        if (!e.is_string() || layers::byName(e.get<std::string>()) < 0) {
            err = "unknown layer " + e.dump();
            return false;
        }
        v.bits |= 1u << layers::byName(e.get<std::string>());
    }
    return true;
}

bool FieldCodec<Ref<SceneNode>>::read(Ref<SceneNode>& v, const Json& j, LoadContext& ctx, std::string& err) {
    if (j.is_null()) {
        v.reset();
        return true;
    }
    if (!j.is_string()) {
        err = "expected a node path";
        return false;
    }
    SceneNode* n = ctx.resolveNode(j.get<std::string>());
    if (!n) {
        err = "dangling reference to node '" + j.get<std::string>() + "'";
        return false;
    }
    v = n;
    return true;
}

Json FieldCodec<Ref<SceneNode>>::write(const Ref<SceneNode>& v) {
    if (!v) return nullptr;
    return v->path();
}

const TypeDesc* TypeDesc::base() const { return baseName.empty() ? nullptr : Registry::instance().find(baseName); }

const FieldDesc* TypeDesc::field(std::string_view n) const {
    for (const TypeDesc* t = this; t; t = t->base())
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpDesc* TypeDesc::op(std::string_view n) const {
    for (const TypeDesc* t = this; t; t = t->base())
        for (auto& o : t->ops)
            if (o.name == n) return &o;
    return nullptr;
}

std::vector<const FieldDesc*> TypeDesc::allFields() const {
    std::vector<const FieldDesc*> out;
    if (const TypeDesc* b = base()) out = b->allFields();
    for (auto& f : fields) out.push_back(&f);
    return out;
}

const TypeDesc* findTypeDesc(std::string_view name) { return Registry::instance().find(name); }
bool isInstanceOf(const TypeDesc* type, const Component& c) { return type && type->isInstance && type->isInstance(c); }

Registry& Registry::instance() {
    static Registry r;
    return r;
}

TypeDesc& Registry::add(TypeDesc d) {
    auto p = std::make_unique<TypeDesc>(std::move(d));
    TypeDesc& ref = *p;
    if (types_.count(ref.name)) logWarn("component type {} registered twice", ref.name);
    byType_[ref.type] = &ref;
    order_.push_back(&ref);
    types_[ref.name] = std::move(p);
    return ref;
}

const TypeDesc* Registry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

bool Registry::setCheck(std::string_view name, std::function<std::string(const Component&)> check) {
    auto it = types_.find(name);
    if (it == types_.end()) {
        logWarn("data check for unregistered type {}", name);
        return false;
    }
    it->second->check = std::move(check);
    return true;
}

const TypeDesc* Registry::typeOf(const Component& c) const {
    auto it = byType_.find(typeid(c));
    return it == byType_.end() ? nullptr : it->second;
}

bool Registry::call(Component& c, std::string_view operation, const OpArg& arg) const {
    const TypeDesc* d = typeOf(c);
    const OpDesc* op = d ? d->op(operation) : nullptr;
    if (!op) return false;
    Component* target = &c;
    Engine::guarded("operation", [&] { op->call(*target, arg); });
    return true;
}

bool Registry::callOnNode(SceneNode& node, std::string_view operation, const OpArg& arg) const {
    bool any = false;
    std::vector<Ref<Component>> comps;
    for (auto& c : node.components()) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.get()) any = call(*c, operation, arg) || any;
    return any;
}

}  // namespace boo
