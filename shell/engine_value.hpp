#pragma once
// Class-wide values that belong to the running engine. The shell keeps a few values
// for the whole run of the game (the loading menu's visit count and target, the
// loading screen's advert turn, whether the menu may open its exit popup). Held in
// plain statics they would carry from one engine to the next in one process, so a
// second game in the same process (a test after another) would start mid-way. An
// EngineValue is only a key: the value itself lives in a system of the running
// engine and starts at T{} (or the given start value) with every new engine.

#include <any>
#include <ostream>
#include <unordered_map>
#include <utility>

#include "platform/core/engine.hpp"

namespace boo {

/// Where the engine keeps the values of every EngineValue.
class EngineValues : public System {
public:
    explicit EngineValues(Engine&) {}

    template <class T>
    T& slot(const void* key, const T& start) {
        auto it = values_.find(key);
        if (it == values_.end()) it = values_.emplace(key, std::any(start)).first;
        return *std::any_cast<T>(&it->second);
    }

private:
    std::unordered_map<const void*, std::any> values_;
};

template <class T>
class EngineValue {
public:
    EngineValue() = default;
    explicit EngineValue(T start) : start_(std::move(start)) {}
    EngineValue(const EngineValue&) = delete;
    EngineValue& operator=(const EngineValue&) = delete;

    /// The running engine's value (an engine must be running).
    T& get() const { return Engine::current().system<EngineValues>().slot<T>(this, start_); }
    operator T&() const { return get(); }  // NOLINT: reads as the value it stands for
    T* operator->() const { return &get(); }

    EngineValue& operator=(T v) {
        get() = std::move(v);
        return *this;
    }
    /// Back to the start value.
    void clear() { get() = start_; }

    template <class U>
    friend bool operator==(const EngineValue& a, const U& b) {
        return a.get() == b;
    }
    friend std::ostream& operator<<(std::ostream& o, const EngineValue& v) { return o << v.get(); }

private:
    T start_{};
};

}  // namespace boo
