/*
 * Small steps that drag-to-place games chain together, some immediate and some spread over frames
 * by tweens and tasks. fillPlace() and filled() depend on each other: the first sets alpha to 1,
 * and the second reads anything above kHintAlpha as filled.
 */
#include "minigames/game_steps.hpp"

#include "platform/anim/tween.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/services/device.hpp"
#include "platform/services/rate_prompt.hpp"
#include "room/scene_leave.hpp"
#include "room/settings_keys.hpp"
#include "room/ui_sounds.hpp"

namespace boo::games {

void playIntro(SceneNode& popup, float openSeconds, float pauseSeconds, std::function<void()> done) {
    // The callback outlives this call, so it holds a Ref. If the popup is gone when the opening
    // ends, the chain stops and done does not run.
    Ref<SceneNode> pop(&popup);
    tween::scale(popup, Vec3{1, 1, 1}, openSeconds)
        .setEase(Ease::OutBounce)
        .onComplete([pop, pauseSeconds, done = std::move(done)] {
            if (!pop) return;
            tween::scale(*pop, Vec3{0, 0, 0}, 1.4f).setEase(Ease::InBounce).setDelay(pauseSeconds).onComplete(done);
        });
}

void fillPlace(SceneNode& place) {
    if (auto* sv = place.getComponent<SpriteView>()) sv->color = Color{1, 1, 1, 1};
    // A filled place takes no second piece with the same picture.
    if (auto* shape = place.getComponent<CollisionShape>()) shape->setEnabled(false);
    playShellSound(&SoundManagerDef::ThingTapSound);
}

void countWinForRatePrompt(std::string_view game) {
    RatePrompt& prompt = Engine::current().system<RatePrompt>();
    prompt.countEvent(game);
    prompt.showIfDue();
}

void vibrateForWin() {
    if (storedOn(keys::Vibration)) Engine::current().system<Services>().device().vibrate();
}

detail::WaitAwaiter finished(Tween t) {
    return waitUntil([t] { return !t.isActive(); });
}

bool filled(const Ref<SceneNode>& place) {
    SceneNode* n = place.get();
    auto* sv = n ? n->getComponent<SpriteView>() : nullptr;
    // An alpha of exactly 0.8 is still a hint. A node without a sprite counts as filled.
    return !sv || sv->color.a > kHintAlpha;
}

void show(SceneNode* n, bool on) {
    if (n) n->setActive(on);
}

// The scene name is taken by value because the task still needs it after the wait, when the
// caller's string may be gone.
DelayedTask leaveThroughLoading(std::string scene) {
    debugLog("Inner");
    co_await wait(0.5f);
    SceneLeave::goTo(scene);
}

}  // namespace boo::games
