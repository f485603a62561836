#include "shell/splash_controller.hpp"

#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"

namespace boo {

void SplashController::awake() { instance() = this; }

void SplashController::start() {
    myAnimator = node().getComponent<AnimationPlayer>();
    OpenSplash();
}

void SplashController::OpenSplash() {
    if (AnimationPlayer* a = myAnimator.get()) a->play(openingAnimation.name);
}

void SplashController::CloseSplash() {
    if (!myAnimator) myAnimator = node().getComponent<AnimationPlayer>();
    if (AnimationPlayer* a = myAnimator.get()) a->play(closingAnimation.name);
}

BOO_COMPONENT(SplashController, (openingAnimation, closingAnimation), (OpenSplash, CloseSplash))

}  // namespace boo
