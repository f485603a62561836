/*
 * Plays the opening clip when the scene starts and the closing clip on request, both on the
 * animation player of its own node. The script publishes itself in awake, ahead of start, so
 * others can reach it.
 */
#include "shell/splash_controller.hpp"

#include "platform/core/def.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"

namespace boo {

void SplashController::awake() { instance() = this; }

void SplashController::start() {
    myAnimator = node().getComponent<AnimationPlayer>();
    OpenSplash();
}

void SplashController::OpenSplash() {
    if (AnimationPlayer* a = myAnimator.get()) a->play(def_.openingAnimation.name);
}

void SplashController::CloseSplash() {
    // Covers a close asked for before start has looked the player up; without a player nothing
    // plays.
    if (!myAnimator) myAnimator = node().getComponent<AnimationPlayer>();
    if (AnimationPlayer* a = myAnimator.get()) a->play(def_.closingAnimation.name);
}

BOO_SCRIPT(SplashController, s) {
    s.field("openingAnimation", &SplashControllerDef::openingAnimation);
    s.field("closingAnimation", &SplashControllerDef::closingAnimation);
    s.op("OpenSplash", &SplashController::OpenSplash);
    s.op("CloseSplash", &SplashController::CloseSplash);
}

}  // namespace boo
