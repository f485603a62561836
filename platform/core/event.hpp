#pragma once
// Multicast events. A subscriber is identified by (target object, method), so a
// script unsubscribes with a freshly made callback for the same object and method.
// Subscribers run in subscription order. A raise works on a snapshot of the list:
// subscribing or unsubscribing inside a handler changes the next raise, not this one.
// Subscribers whose target Object has been destroyed are skipped.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.hpp"

namespace boo {

template <class... Args>
class Callback {
public:
    using Fn = std::function<void(Args...)>;
    using Key = std::array<unsigned char, 2 * sizeof(void*) + sizeof(void*)>;

    Callback() = default;

    /// Member function of an Object (a script): identity is (object, method), and the
    /// callback goes quiet once the object is destroyed.
    template <class T>
    Callback(T* obj, void (T::*method)(Args...))
        : target_(obj), fn_([obj, method](Args... a) { (obj->*method)(a...); }) {
        static_assert(sizeof(method) <= 2 * sizeof(void*));
        key_.fill(0);
        std::memcpy(key_.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, T>) life_ = Ref<Object>(obj);
        bound_ = true;
    }

    /// A free callback; `identity` names it for unsubscribing (nullptr: only by exact copy).
    Callback(Fn fn, const void* identity) : target_(identity), fn_(std::move(fn)) { key_.fill(0); }

    bool sameAs(const Callback& o) const { return target_ == o.target_ && key_ == o.key_; }
    bool live() const { return !bound_ || static_cast<bool>(life_); }
    void operator()(Args... a) const {
        if (fn_ && live()) fn_(a...);
    }
    const void* target() const { return target_; }

private:
    const void* target_ = nullptr;
    Key key_{};
    Fn fn_;
    Ref<Object> life_;
    bool bound_ = false;
};

template <class... Args>
class Event {
public:
    using Handler = Callback<Args...>;

    void subscribe(const Handler& h) { subs_ = withAdded(h); }
    /// Subscribes ahead of everyone already listening (and of later plain subscribers),
    /// for the one listener that must hear every raise first.
    void subscribeFirst(const Handler& h) {
        auto next = std::make_shared<std::vector<Handler>>(*subs_);
        next->insert(next->begin(), h);
        subs_ = std::move(next);
    }
    /// Removes the last subscription with the same identity, as multicast delegates do.
    void unsubscribe(const Handler& h) {
        auto next = std::make_shared<std::vector<Handler>>(*subs_);
        for (auto it = next->rbegin(); it != next->rend(); ++it) {
            if (it->sameAs(h)) {
                next->erase(std::next(it).base());
                subs_ = std::move(next);
                return;
            }
        }
    }
    void raise(Args... a) const {
        auto snapshot = subs_;  // keeps the list alive even if a handler replaces it
        for (const Handler& h : *snapshot) h(a...);
    }
    std::size_t count() const { return subs_->size(); }
    bool empty() const { return subs_->empty(); }
    void clear() { subs_ = std::make_shared<std::vector<Handler>>(); }

    template <class T>
    void subscribe(T* obj, void (T::*m)(Args...)) {
        subscribe(Handler(obj, m));
    }
    template <class T>
    void subscribeFirst(T* obj, void (T::*m)(Args...)) {
        subscribeFirst(Handler(obj, m));
    }
    template <class T>
    void unsubscribe(T* obj, void (T::*m)(Args...)) {
        unsubscribe(Handler(obj, m));
    }

private:
    std::shared_ptr<std::vector<Handler>> withAdded(const Handler& h) const {
        auto next = std::make_shared<std::vector<Handler>>(*subs_);
        next->push_back(h);
        return next;
    }
    std::shared_ptr<std::vector<Handler>> subs_ = std::make_shared<std::vector<Handler>>();
};

}  // namespace boo
