#pragma once
// The room's press lock: while it is held a press picks nothing up. It knows who
// holds it, so only the holder frees it (a late release of an older press leaves a
// newer one alone), a lock whose holder is gone can be told from one that is still
// wanted, and a lock left on names the node that holds it.

#include <string>

#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

class PressLock {
public:
    bool held() const { return held_; }
    /// Takes the lock for `holder` (the object in the finger, or the prop handling the
    /// press); a holder taking it again keeps it, another takes it over.
    void take(const SceneNode& holder);
    /// Frees the lock if `holder` holds it; otherwise does nothing. True when freed.
    bool release(const SceneNode& holder);
    /// Frees the lock if its holder is gone (destroyed with its scene or on its own).
    bool releaseOrphaned();
    /// The holder, or nullptr when free or when the holder is gone.
    SceneNode* holder() const { return holder_.get(); }
    /// Who holds it, for logs and the scene dump: the holder's path, "(gone) path" (where
    /// it was when it took the lock) when its node no longer exists, or "" when free.
    std::string describe() const;

private:
    void free();

    bool held_ = false;
    Ref<SceneNode> holder_;
    // Only compared, never followed: it names the holder while it is being destroyed.
    const SceneNode* holderAddress_ = nullptr;
    std::string holderPath_;
};

}  // namespace boo
