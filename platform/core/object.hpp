#pragma once
// Every node and component is an Object with a slot in one process-wide table.
// A Ref<T> remembers (slot, generation); once the object is destroyed — or its
// scene unloaded — the slot's generation moves on and every Ref to it reads empty.
// Slots are never reused with an old generation, so a stale Ref can never
// resolve to a newer object.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace boo {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// False once destroy() was called (the memory lives on until the frame ends).
    bool alive() const { return alive_; }
    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return gen_; }

protected:
    /// Ends the object's life for every Ref at once.
    void expire();

private:
    friend class SceneNode;
    friend class Engine;
    std::uint32_t slot_ = 0;
    std::uint32_t gen_ = 0;
    bool alive_ = true;
};

namespace detail {
Object* resolveSlot(std::uint32_t slot, std::uint32_t gen);
}

/// A generation-checked reference. Empty when default-made or when the object is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit on purpose, references are set from raw pointers
        if (p) {
            slot_ = static_cast<const Object*>(p)->slot();
            gen_ = static_cast<const Object*>(p)->generation();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const {
        if (gen_ == 0) return nullptr;
        Object* o = detail::resolveSlot(slot_, gen_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { slot_ = gen_ = 0; }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t gen_ = 0;
};

}  // namespace boo
