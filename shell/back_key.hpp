#pragma once
// The device back key, for every script of the shell. One press is handled once, by
// the scene in which it began: a press still held when a scene comes to life
// belongs to the scene before, so the new scene sees neither its hold nor its
// release. Whatever is open in front of the scene hears a press first: the
// grown-up gate, then the privacy page, then the settings panel close, and the
// press goes no further.

#include "platform/core/engine.hpp"

namespace boo {

class BackKey : public System {
public:
    explicit BackKey(Engine& engine) : engine_(engine) {}
    void onSceneLoaded(Scene&) override;

    /// Starts minding scene changes (from the first scene of the shell on).
    static void watch();
    /// True once per press, in the frame the key went down, when nothing in front
    /// of the scene took it; the press is then the caller's, hold and release too.
    static bool take();
    /// Closes what is open in front of the scene; false when nothing was.
    static bool closeFrontmost();

private:
    Engine& engine_;
};

}  // namespace boo
