#pragma once
// A component's own remembered state. The house save keeps, for each remembered
// node of a room, its place in the tree; a component with state of its own beyond
// that (a look, a pose, a fill) derives from Remembers as well and says what to keep:
//
//   class Lamp : public Script, public Remembers {
//       void remember(StateWriter& w) const override { w.set("on", on_); }
//       void recall(const StateReader& r) override { on_ = r.get("on", on_); }
//   };
//
// remember() is asked when the room is saved; it writes the component's rest state
// (the end of what it is doing, never a moment of an animation). recall() runs
// when the room is built again, after awake and onEnable and before start and the
// first frame. Reads of a missing key, or of a value of another kind, give the
// fallback: a save written by an older game reads as far as it can.

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace boo {

class StateWriter {
public:
    explicit StateWriter(nlohmann::json& out) : out_(out) {}
    void set(std::string_view key, bool v) { out_[std::string(key)] = v; }
    void set(std::string_view key, int v) { out_[std::string(key)] = v; }
    void set(std::string_view key, float v) { out_[std::string(key)] = v; }
    void set(std::string_view key, std::string v) { out_[std::string(key)] = std::move(v); }
    void set(std::string_view key, const char* v) { out_[std::string(key)] = std::string(v); }

private:
    nlohmann::json& out_;
};

class StateReader {
public:
    explicit StateReader(const nlohmann::json& in) : in_(in) {}
    bool has(std::string_view key) const { return in_.is_object() && in_.contains(std::string(key)); }
    bool get(std::string_view key, bool fallback) const {
        const auto* v = find(key);
        return v && v->is_boolean() ? v->get<bool>() : fallback;
    }
    int get(std::string_view key, int fallback) const {
        const auto* v = find(key);
        if (!v || !v->is_number_integer()) return fallback;
        long long x = v->get<long long>();
        return x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max() ? fallback
                                                                                          : static_cast<int>(x);
    }
    float get(std::string_view key, float fallback) const {
        const auto* v = find(key);
        if (!v || !v->is_number()) return fallback;
        double x = v->get<double>();
        return x == x && x > -1e30 && x < 1e30 ? static_cast<float>(x) : fallback;
    }
    std::string get(std::string_view key, std::string_view fallback) const {
        const auto* v = find(key);
        return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
    }
    std::string get(std::string_view key, const char* fallback) const { return get(key, std::string_view(fallback)); }

private:
    const nlohmann::json* find(std::string_view key) const {
        if (!in_.is_object()) return nullptr;
        auto it = in_.find(std::string(key));
        return it == in_.end() ? nullptr : &*it;
    }
    const nlohmann::json& in_;
};

/// Mixed into a component whose own state the house keeps.
class Remembers {
public:
    virtual ~Remembers() = default;
    virtual void remember(StateWriter& out) const = 0;
    virtual void recall(const StateReader& in) = 0;
};

}  // namespace boo
