/*
 * Runs small visual effects in two ways: tasks and tweens that carry on by themselves once
 * started, and per-frame updates that watch flags or the pointer. The blinking and the colour
 * changes are endless tasks started from onEnable(). The bloom is steered by two flags, read in
 * update() and cleared by the fade that reaches its end. A missing node, sprite or volume is
 * passed over, so an effect without its target does nothing visible.
 */
#include "rooms/effects.hpp"

#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/render/bloom.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "rooms/tween_wait.hpp"

namespace boo {

namespace {
Random& rng() { return Engine::current().random(); }
}  // namespace

// ---- blinking ---------------------------------------------------------------------

// One loop per activation: the task ends when the node is switched off, and the next
// activation starts the next one.
DelayedTask BlinkEffect::Blink() {
    for (;;) {
        auto* sv = node().getComponent<SpriteView>();
        if (sv) sv->color = Color{1, 1, 1, 0};
        time = rng().range(0.0f, 1.0f);
        co_await wait(time);
        // Looked up again after the wait, since the component may have gone while the task slept.
        sv = node().getComponent<SpriteView>();
        if (sv) sv->color = Color{1, 1, 1, 1};
        time = rng().range(0.0f, 1.0f);
        co_await wait(time);
    }
}

// ---- dancing lights -------------------------------------------------------------------

void DacingLights::onEnable() {
    // Gives the first colour at once; Dance() waits before it picks another.
    pick();
    startTask(Dance());
}

void DacingLights::pick() {
    if (ColorToChange.size() == 0) return;
    auto* sv = node().getComponent<SpriteView>();
    if (!sv) return;
    // The draw does not exclude the colour already showing, so a light may keep its colour through
    // a change.
    int i = rng().range(0, static_cast<int>(ColorToChange.size()));
    sv->color = ColorToChange.colours[static_cast<std::size_t>(i)];
}

DelayedTask DacingLights::Dance() {
    if (ColorToChange.size() < 2) co_return;  // one colour stays as it is
    for (;;) {
        co_await wait(rng().range(0.5f, 1.0f));
        pick();
    }
}

// ---- bloom -------------------------------------------------------------------------

void BloomEffectHandler::awake() { volume = node().getComponent<BloomVolume>(); }

// Sets the fade-out flag whatever the scene stored in it. At the default speed of 0.05 per second,
// the fall from 0.4 to 0 takes about 8 seconds.
void BloomEffectHandler::start() {
    if (BloomVolume* v = volume.get()) {
        v->setEnabled(true);
        v->softKnee = 0.4f;
    }
    BloomOffCheck = true;
}

float BloomEffectHandler::value() const {
    BloomVolume* v = volume.get();
    return v ? v->softKnee : 0;
}

void BloomEffectHandler::update() {
    float dt = deltaTime();
    if (BloomOnCheck) fadeIn(dt);
    if (BloomOffCheck) fadeOut(dt);
}

// The step comes before the test, so the rise ends slightly above 1 and clears its flag in the
// same frame; from 0 at speed 0.05 that takes about 20 seconds. saidOn_ limits the first log line
// to one per rise. Without a volume the flag simply stays set.
void BloomEffectHandler::fadeIn(float dt) {
    BloomVolume* v = volume.get();
    if (!v) return;
    if (!saidOn_) debugLog("Bloom on Function");
    saidOn_ = true;
    if (v->softKnee <= 1) v->softKnee += speed * dt;
    if (v->softKnee > 1) {
        BloomOnCheck = false;
        saidOn_ = false;
        debugLog("Next Level");
    }
}

void BloomEffectHandler::fadeOut(float dt) {
    BloomVolume* v = volume.get();
    if (!v) return;
    if (!saidOff_) debugLog("Bloom off Function");
    saidOff_ = true;
    if (v->softKnee >= 0) v->softKnee -= speed * dt;
    if (v->softKnee < 0) {
        // The last step overshoots below 0, so the value is put back to exactly 0.
        v->softKnee = 0;
        BloomOffCheck = false;
        saidOff_ = false;
    }
}

// Called during a rise, it starts again from 0 without a second log line, because saidOn_ is still
// set.
void BloomEffectHandler::BloomValueSetToZero() {
    if (BloomVolume* v = volume.get()) v->softKnee = 0;
    // The rise takes over from a fade-out still under way; the two would cancel
    // each other out every frame and leave the glow at 0 for good.
    BloomOffCheck = false;
    saidOff_ = false;
    BloomOnCheck = true;
}

// ---- touch effect ---------------------------------------------------------------------

void VFX::start() {
    // Hidden until the first press, even if the scene has it active.
    if (SceneNode* v = Vfx.get()) v->setActive(false);
}

void VFX::update() {
    Input& in = Engine::current().system<Input>();
    SceneNode* v = Vfx.get();
    if (!v) return;
    if (in.pointerDown()) {
        Camera* cam = Camera::main();
        if (!cam) return;
        Vec3 w = cam->screenToWorld(in.pointerPosition());
        mouse = {w.x, w.y};
        v->setActive(true);
        // Only x and y come from the camera's conversion; the effect itself stays at z = 0.
        v->setPosition({w.x, w.y, 0});
    } else if (in.pointerUp()) {
        v->setActive(false);
    }
}

// ---- pulse -----------------------------------------------------------------------------

void AnimationaHandler::RoundAnim() {
    SceneNode* s = roundSprite.get();
    if (!s) return;
    // z stays as it is: a zero z scale makes the picture's transform singular.
    float z = s->localScale().z;
    // The second half starts from a callback 0.2 s later, so it holds a Ref; if the picture is
    // gone by then, the pulse just ends.
    Ref<SceneNode> target = s;
    // Down to 0.8 in 0.2 s and back to 1 in another 0.2 s: the pulse lasts 0.4 s and ends at 1 in
    // x and y, whatever the scale was before.
    tween::scale(*s, Vec3{0.8f, 0.8f, z}, kHalf).onComplete([target, z] {
        if (SceneNode* t = target.get()) tween::scale(*t, Vec3{1, 1, z}, kHalf);
    });
}

BOO_SCRIPT(BlinkEffect, s) { s.state("time", &BlinkEffect::time); }
BOO_SCRIPT(DacingLights, s) { s.state("ColorToChange", &DacingLights::ColorToChange); }
BOO_SCRIPT(BloomEffectHandler, s) {
    s.field("bloomVal", &BloomEffectHandlerDef::bloomVal);
    s.state("BloomOnCheck", &BloomEffectHandler::BloomOnCheck);
    s.state("BloomOffCheck", &BloomEffectHandler::BloomOffCheck);
    s.state("speed", &BloomEffectHandler::speed);
    s.op("BloomValueSetToZero", &BloomEffectHandler::BloomValueSetToZero);
}
BOO_SCRIPT(VFX, s) {
    s.state("Vfx", &VFX::Vfx);
    s.state("mouse", &VFX::mouse);
}
BOO_SCRIPT(AnimationaHandler, s) {
    s.state("roundSprite", &AnimationaHandler::roundSprite);
    s.op("RoundAnim", &AnimationaHandler::RoundAnim);
    s.op("truckParticlePlay", &AnimationaHandler::truckParticlePlay);
    s.op("truckParticleStop", &AnimationaHandler::truckParticleStop);
}

}  // namespace boo
