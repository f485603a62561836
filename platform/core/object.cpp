/*
 * Hands each Object a slot in a shared table and resolves slot and generation pairs back to live
 * pointers. Expiring clears the slot and raises its generation; only the destructor frees it for
 * reuse.
 */
#include "platform/core/object.hpp"

namespace boo {
namespace {

struct Slot {
    Object* ptr = nullptr;
    std::uint32_t gen = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
    std::vector<std::uint32_t> free;
};

SlotTable& table() {
    static SlotTable t;
    return t;
}

}  // namespace

Object::Object() {
    SlotTable& t = table();
    if (!t.free.empty()) {
        slot_ = t.free.back();
        t.free.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[slot_].ptr = this;
    gen_ = t.slots[slot_].gen;
}

Object::~Object() {
    expire();
    table().free.push_back(slot_);
}

// Runs at most once per object, so the destructor does not raise the generation again after an
// earlier expiry.
void Object::expire() {
    if (!alive_) return;
    alive_ = false;
    Slot& s = table().slots[slot_];
    s.ptr = nullptr;
    ++s.gen;
    if (s.gen == 0) s.gen = 1;  // generation 0 means "empty"
}

namespace detail {
Object* resolveSlot(std::uint32_t slot, std::uint32_t gen) {
    SlotTable& t = table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.gen == gen ? s.ptr : nullptr;
}
}  // namespace detail

}  // namespace boo
