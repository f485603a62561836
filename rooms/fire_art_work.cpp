/*
 * Turns a press on a node named "GreenBtn" or "RedBtn" into a call on the fireplace script or,
 * without one, into sound and a chain of tweens. In the chain the first flame scales fully, then
 * the second, and only then does the smoke start or stop. Nodes with other names ignore the press.
 */
#include "rooms/fire_art_work.hpp"

#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "room/press_rule.hpp"
#include "room/sound_manager.hpp"

namespace boo {

void FireArtWork::onPressBegan() {
    bool green = node().name() == "GreenBtn";
    bool red = node().name() == "RedBtn";
    if ((!green && !red) || !PressRule::allowsAtPointer(node())) return;
    if (Script* area = def_.fireArea.get()) {
        Registry::instance().call(*area, green ? "LightFire" : "PutOut");
        return;
    }
    SoundManager* sm = SoundManager::instance().get();
    if (green) {
        if (sm) sm->FireOtherLoop(sm->def().FireSound);
        grow(1);
    } else {
        if (sm) sm->FireStopOtherLoop();
        grow(0);
    }
}

void FireArtWork::grow(float to) {
    SceneNode* a = def_.fire1.get();
    SceneNode* b = def_.fire2.get();
    // The callbacks run up to 1 s later, after two tweens of 0.5 s, so they capture Refs instead
    // of raw pointers.
    Ref<SceneNode> second = def_.fire2;
    Ref<ParticleEffect> smoke = def_.smoke;
    auto last = [smoke, to] {
        if (ParticleEffect* s = smoke.get()) to > 0 ? s->play() : s->stop();
    };
    auto then = [second, to, last] {
        if (SceneNode* n = second.get()) {
            tween::kill(*n);
            tween::scale(*n, to, kFlameTime).setEase(Ease::Linear).onComplete(last);
        } else {
            last();
        }
    };
    if (a) {
        // Pressing red while the flames grow starts the shrink at once.
        tween::kill(*a);
        // The second flame may be mid-tween from an earlier press; stopped here, it keeps its size
        // until the first flame has finished.
        if (b) tween::kill(*b);
        tween::scale(*a, to, kFlameTime).setEase(Ease::Linear).onComplete(then);
    } else {
        // A missing flame does not break the chain: without fire1 the second starts at once, and
        // without both the smoke changes at once.
        then();
    }
}

BOO_SCRIPT(FireArtWork, s) {
    s.field("fire1", &FireArtWorkDef::fire1);
    s.field("fire2", &FireArtWorkDef::fire2);
    s.field("Smoke", &FireArtWorkDef::smoke);
    s.field("fireArea", &FireArtWorkDef::fireArea);
}

}  // namespace boo
