/*
 * Wraps JSON in read-only Value handles, converts those to and from typed component fields, and
 * keeps the table of component types that can be looked up by name or by C++ type. A script's spec
 * enters through addScript, which turns it into a TypeDesc and stores it in the single Registry.
 * Field and operation lookups then climb from a type to its bases by registered name. Codecs
 * report bad data by returning false with a message in err. A type must be added before a check
 * can be attached to it or its operations called.
 */
#include "platform/core/registry.hpp"

#include <cstdio>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace boo {

// ---- values ----------------------------------------------------------------

namespace {
// A shared null for default-made Values to point at, so the accessors can dereference j_ without
// testing it.
const Json& nullJson() {
    static const Json n;
    return n;
}
}  // namespace

Value::Value() : j_(&nullJson()) {}
// Borrows j without copying it: the caller must keep the Json alive for as long as this Value or
// any item taken from it is used. copyOf() makes an independent one.
Value::Value(const Json& j) : j_(&j) {}
// j_ is taken from owned_ after the move, so owned_ has to be declared before j_ in the class. The
// pointer passed in must not be empty.
Value::Value(std::shared_ptr<const Json> owned) : owned_(std::move(owned)), j_(owned_.get()) {}
Value::Value(bool b) : Value(std::make_shared<const Json>(b)) {}
Value::Value(std::string s) : Value(std::make_shared<const Json>(std::move(s))) {}
Value Value::fromInt(long long i) { return Value(std::make_shared<const Json>(i)); }
Value Value::fromDouble(double d) { return Value(std::make_shared<const Json>(d)); }
Value Value::copyOf(const Json& j) { return Value(std::make_shared<const Json>(j)); }

// Copies the JSON of each item, so the result does not depend on the lifetime of the Values passed
// in.
Value Value::list(std::vector<Value> items) {
    auto a = std::make_shared<Json>(Json::array());
    for (const Value& v : items) a->push_back(v.json());
    return Value(std::shared_ptr<const Json>(std::move(a)));
}

Value Value::object(std::vector<std::pair<std::string, Value>> members) {
    auto o = std::make_shared<Json>(Json::object());
    // Assigning by key means that a repeated key keeps its last value.
    for (auto& [k, v] : members) (*o)[k] = v.json();
    return Value(std::shared_ptr<const Json>(std::move(o)));
}

bool Value::isNull() const { return j_->is_null(); }
bool Value::isBool() const { return j_->is_boolean(); }
bool Value::isInt() const { return j_->is_number_integer(); }
bool Value::isNumber() const { return j_->is_number(); }
bool Value::isString() const { return j_->is_string(); }
bool Value::isList() const { return j_->is_array(); }
bool Value::isObject() const { return j_->is_object(); }

// No conversion takes place: a number such as 1 reads as false, just like a missing value.
bool Value::asBool() const { return j_->is_boolean() && j_->get<bool>(); }
long long Value::asInt() const {
    if (j_->is_number_integer()) return j_->get<long long>();
    // A fractional number is truncated towards zero, so 2.9 gives 2 and -2.9 gives -2.
    if (j_->is_number()) return static_cast<long long>(j_->get<double>());
    return 0;
}
float Value::asFloat() const { return j_->is_number() ? j_->get<float>() : 0.0f; }
double Value::asDouble() const { return j_->is_number() ? j_->get<double>() : 0.0; }
std::string Value::asString() const { return j_->is_string() ? j_->get<std::string>() : std::string(); }

std::size_t Value::size() const { return j_->is_array() || j_->is_object() ? j_->size() : 0; }

Value Value::operator[](std::size_t i) const {
    // An index past the end, or a Value that is no list, yields a null Value, so chained lookups
    // end in defaults instead of failing.
    if (!j_->is_array() || i >= j_->size()) return {};
    Value v((*j_)[i]);
    v.owned_ = owned_;  // an item of a written list lives as long as the list
    return v;
}

std::optional<Value> Value::member(std::string_view key) const {
    if (!j_->is_object()) return std::nullopt;
    auto it = j_->find(key);
    if (it == j_->end()) return std::nullopt;
    Value v(*it);
    // Shares ownership with the parent, so the member stays valid after the parent handle is gone.
    // If the parent only borrows its Json, the member does too.
    v.owned_ = owned_;
    return v;
}

void Value::forEachMember(const std::function<void(const std::string&, const Value&)>& fn) const {
    if (!j_->is_object()) return;
    for (auto it = j_->begin(); it != j_->end(); ++it) {
        Value v(it.value());
        v.owned_ = owned_;
        fn(it.key(), v);
    }
}

// Produces JSON syntax, so a string comes out with its quotes; asString() gives the bare text.
std::string Value::text() const { return j_->dump(); }

// Compares the JSON contents, not the handles, so a borrowed and an owned Value can be equal.
bool operator==(const Value& a, const Value& b) { return *a.j_ == *b.j_; }

// ---- built-in codecs ---------------------------------------------------------

bool readFloats(const Value& j, float* out, int n, std::string& err) {
    if (!j.isList() || static_cast<int>(j.size()) != n) {
        err = "expected a list of " + std::to_string(n) + " numbers";
        return false;
    }
    for (int i = 0; i < n; ++i) {
        Value x = j[static_cast<std::size_t>(i)];
        if (!x.isNumber()) {
            err = "expected a list of " + std::to_string(n) + " numbers";
            return false;
        }
        // Items are stored as they are checked, so a failure further on leaves the earlier ones
        // already written to out.
        out[i] = x.asFloat();
    }
    return true;
}

bool FieldCodec<Vec3>::read(Vec3& v, const Value& j, LoadContext&, std::string& err) {
    // Two numbers are accepted for flat positions: [3, 4] becomes (3, 4, 0). They go through a
    // temporary, so v is untouched if one of them is not a number.
    if (j.isList() && j.size() == 2) {
        float f[2];
        if (!readFloats(j, f, 2, err)) return false;
        v = {f[0], f[1], 0};
        return true;
    }
    // Writes through &v.x into y and z as well, so the three floats must stay adjacent and in this
    // order. Color relies on the same for r, g, b, a.
    return readFloats(j, &v.x, 3, err);
}

bool FieldCodec<Color>::read(Color& v, const Value& j, LoadContext&, std::string& err) {
    if (j.isString()) {
        std::string s = j.asString();
        // Alpha starts at 255, so the six-digit form is opaque: "#ff8000" gives about (1, 0.5, 0,
        // 1). A string of any other length than 7 or 9 leaves n at 0 and is rejected below.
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
    if (j.isList() && j.size() == 3) {
        if (!readFloats(j, &v.r, 3, err)) return false;
        v.a = 1;
        return true;
    }
    // Also catches values that are neither string nor list; the general message replaces the one
    // from readFloats because a colour has more than one accepted form.
    if (!readFloats(j, &v.r, 4, err)) {
        err = "expected a colour \"#rrggbb\" or [r, g, b, a]";
        return false;
    }
    return true;
}

bool FieldCodec<LayerMask>::read(LayerMask& v, const Value& j, LoadContext&, std::string& err) {
    // A number is taken as the raw bits, so -1 wraps to all 32 bits set and selects every layer.
    if (j.isInt()) {
        v.bits = static_cast<std::uint32_t>(j.asInt());
        return true;
    }
    if (!j.isList()) {
        err = "expected a layer mask: a number or a list of layer names";
        return false;
    }
    // Collected apart from v so that an unknown name leaves the old mask in place. ["Water", "UI"]
    // are layers 4 and 5, giving 16 | 32 = 48; an empty list gives a mask that matches nothing.
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < j.size(); ++i) {
        Value e = j[i];
        int layer = e.isString() ? layers::byName(e.asString()) : -1;
        if (layer < 0) {
            err = "unknown layer " + e.text();
            return false;
        }
        bits |= 1u << layer;
    }
    v.bits = bits;
    return true;
}

bool FieldCodec<Ref<SceneNode>>::read(Ref<SceneNode>& v, const Value& j, LoadContext& ctx, std::string& err) {
    if (j.isNull()) {
        // An explicit null clears the reference and counts as success, unlike a path that resolves
        // to no node, which is an error.
        v.reset();
        return true;
    }
    if (!j.isString()) {
        err = "expected a node path";
        return false;
    }
    SceneNode* n = ctx.resolveNode(j.asString());
    if (!n) {
        err = "dangling reference to node '" + j.asString() + "'";
        return false;
    }
    v = n;
    return true;
}

Value FieldCodec<Ref<SceneNode>>::write(const Ref<SceneNode>& v) {
    // A reference whose node has been destroyed tests false and is written as null, the same as
    // one never set.
    if (!v) return {};
    return v->path();
}

// ---- the registry ------------------------------------------------------------

namespace detail {
// Takes the spec by value so its strings and functions can be moved out; the wrappers below adapt
// Value-based field access to the Json-based signatures of FieldDesc.
void addScript(ScriptSpec spec) {
    TypeDesc d;
    d.name = std::move(spec.name);
    d.baseName = std::move(spec.baseName);
    d.type = spec.type;
    d.make = std::move(spec.make);
    d.isInstance = std::move(spec.isInstance);
    d.check = std::move(spec.check);
    for (auto& f : spec.fields) {
        d.fields.push_back(
            FieldDesc{std::move(f.key),
                      [read = std::move(f.read)](Component& c, const Json& j, LoadContext& ctx, std::string& err) {
                          // The Value only borrows j, which is enough because j outlives this
                          // call.
                          return read(c, Value(j), ctx, err);
                      },
                      [write = std::move(f.write)](const Component& c) { return write(c).json(); }});
    }
    for (auto& o : spec.ops) d.ops.push_back(OpDesc{std::move(o.name), std::move(o.call)});
    Registry::instance().add(std::move(d));
}
}  // namespace detail

// Looked up by name on each call, so a base may be registered after the types derived from it. An
// unregistered base reads as none and ends the chain.
const TypeDesc* TypeDesc::base() const { return baseName.empty() ? nullptr : Registry::instance().find(baseName); }

const FieldDesc* TypeDesc::field(std::string_view n) const {
    // The search starts at the type itself, so a field declared here hides one of the same name in
    // a base. op() resolves names the same way.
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
// A null type matches nothing, so the result of findTypeDesc can be passed in directly.
bool isInstanceOf(const TypeDesc* type, const Component& c) { return type && type->isInstance && type->isInstance(c); }

Registry& Registry::instance() {
    // Built on first use, so registrations that run during static initialisation find it ready
    // whatever their order.
    static Registry r;
    return r;
}

TypeDesc& Registry::add(TypeDesc d) {
    // The description lives on the heap, so the raw pointers kept in byType_ and order_ stay valid
    // when p is moved into the map and when the map grows.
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
    // Replaces any check the type already had, including one that came with its spec.
    it->second->check = std::move(check);
    return true;
}

const TypeDesc* Registry::typeOf(const Component& c) const {
    // typeid gives the object's actual class and only an exact match counts: a component whose own
    // class is unregistered yields null even if its base is registered.
    auto it = byType_.find(typeid(c));
    return it == byType_.end() ? nullptr : it->second;
}

bool Registry::call(Component& c, std::string_view operation, const OpArg& arg) const {
    const TypeDesc* d = typeOf(c);
    const OpDesc* op = d ? d->op(operation) : nullptr;
    // The result tells only whether the operation was found, on the type or one of its bases;
    // nothing about how the call went is passed back.
    if (!op) return false;
    Component* target = &c;
    Engine::guarded("operation", [&] { op->call(*target, arg); });
    return true;
}

bool Registry::callOnNode(SceneNode& node, std::string_view operation, const OpArg& arg) const {
    bool any = false;
    // The references are gathered first because an operation may change the node's component list
    // or destroy a component while the loop runs.
    std::vector<Ref<Component>> comps;
    for (auto& c : node.components()) comps.emplace_back(c.get());
    // Components destroyed by an earlier operation resolve to null and are skipped. call() stands
    // to the left of || so that it still runs once any is true.
    for (auto& r : comps)
        if (Component* c = r.get()) any = call(*c, operation, arg) || any;
    return any;
}

}  // namespace boo
