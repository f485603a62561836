#include "room/press_lock.hpp"

#include "platform/core/scene_node.hpp"

namespace boo {

void PressLock::take(const SceneNode& holder) {
    held_ = true;
    holder_ = const_cast<SceneNode*>(&holder);
    holderAddress_ = &holder;
    holderPath_ = holder.path();
}

bool PressLock::release(const SceneNode& holder) {
    if (!held_) return false;
    // A node being destroyed (its own onDestroy, a toy thrown away on reset) reads as
    // gone at once, yet it is still the one that took the lock.
    bool mine = holder_ ? holder_.get() == &holder : holderAddress_ == &holder;
    if (!mine) return false;
    free();
    return true;
}

bool PressLock::releaseOrphaned() {
    if (!held_ || holder_) return false;
    free();
    return true;
}

void PressLock::free() {
    held_ = false;
    holder_.reset();
    holderAddress_ = nullptr;
    holderPath_.clear();
}

std::string PressLock::describe() const {
    if (!held_) return {};
    if (SceneNode* h = holder_.get()) return h->path();
    return "(gone) " + holderPath_;
}

}  // namespace boo
