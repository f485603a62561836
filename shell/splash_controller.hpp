#pragma once
// The transition curtain: opens when its scene starts, closes before a door leads away.

#include "platform/anim/animation_clip.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "room/game_state.hpp"

namespace boo {

struct SplashControllerDef {
    /// Only the clips' names are used: they name states of this node's animation player.
    AnimationClip openingAnimation;
    AnimationClip closingAnimation;
};

class SplashController : public Script {
public:
    const SplashControllerDef& def() const { return def_; }
    static Ref<SplashController>& instance() { return gameState().slot<Ref<SplashController>>(); }

    void awake() override;
    void start() override;
    void OpenSplash();
    void CloseSplash();

private:
    friend struct DefAccess;
    SplashControllerDef def_;
    Ref<AnimationPlayer> myAnimator;
};

}  // namespace boo
