/*
 * Runs two water props from one script, choosing the behaviour by the node's name. A press scales
 * the water picture up or down, and the prop's counter flips in that tween's completion callback,
 * so a press during the tween still reads the old state. The sound loop starts as the water starts
 * to grow but stops only when it has shrunk away.
 */
#include "rooms/tap_and_tub.hpp"

#include "platform/anim/particle_effect.hpp"
#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "room/press_rule.hpp"
#include "room/sound_manager.hpp"

namespace boo {

namespace {
// Pictures keep z = 1: a zero z scale would make their transforms singular.
constexpr Vec3 kRunning{0.9f, 0.9f, 1};
constexpr Vec3 kDry{0, 0, 1};

Tween grow(SceneNode& n, Vec3 to, float seconds) { return tween::scale(n, to, seconds).setEase(Ease::Linear); }
}  // namespace

void Waterwork::awake() {
    SoundManager* sm = SoundManager::instance().get();
    loop_.bind(node(), sm ? sm->def().LetsPlay : nullptr);
}

void Waterwork::onPressBegan() {
    if (PressRule::allowsAtPointer(node())) Press();
}

void Waterwork::Press() {
    debugLog("Check");
    if (node().name() == "WaterTap")
        tap();
    else if (node().name() == "BathTub")
        tub();
}

// Asks this node first, so a prop's own part wins over a namesake elsewhere; the engine-wide
// search is the fallback, and its result may be null.
SceneNode* Waterwork::named(const char* name) const {
    if (SceneNode* n = node().findChild(name)) return n;
    return Engine::current().find(name);
}

void Waterwork::tap() {
    SceneNode* w = water.get();
    if (!w) return;
    // The callbacks run later, when this script may be gone, so they hold a Ref and test it
    // instead of capturing this.
    Ref<Waterwork> self = this;
    if (waterCount == 0) {
        loop_.start();
        grow(*w, kRunning, 0.5f).onComplete([self] {
            if (Waterwork* s = self.get()) s->waterCount = 1;
        });
    } else {
        grow(*w, kDry, 0.5f).onComplete([self] {
            if (Waterwork* s = self.get()) {
                s->loop_.stop();
                s->waterCount = 0;
            }
        });
    }
}

void Waterwork::tub() {
    SceneNode* w = water.get();
    if (!w) return;
    Ref<Waterwork> self = this;
    Ref<SceneNode> foam = named("WaterBubbles");
    SceneNode* bubbleNode = named("WaterBubble");
    Ref<ParticleEffect> bubbles = bubbleNode ? bubbleNode->getComponent<ParticleEffect>() : nullptr;
    if (waterTubCount == 0) {
        loop_.start();
        // The foam waits for the water: it starts at 0.6 s and takes 0.7 s, so it is full about
        // 1.3 s after the press, while the counter is already 1 at 0.6 s.
        grow(*w, kRunning, 0.6f).onComplete([self, foam, bubbles] {
            if (SceneNode* f = foam.get()) grow(*f, kRunning, 0.7f);
            if (ParticleEffect* p = bubbles.get()) p->play();
            if (Waterwork* s = self.get()) s->waterTubCount = 1;
        });
    } else {
        grow(*w, kDry, 0.6f).onComplete([self, foam, bubbles] {
            if (Waterwork* s = self.get()) s->loop_.stop();
            if (SceneNode* f = foam.get()) grow(*f, kDry, 0.5f);
            if (ParticleEffect* p = bubbles.get()) p->stop();
            if (Waterwork* s = self.get()) s->waterTubCount = 0;
        });
    }
}

BOO_SCRIPT(Waterwork, s) {
    s.state("water", &Waterwork::water);
    s.state("waterCount", &Waterwork::waterCount);
    s.state("waterTubCount", &Waterwork::waterTubCount);
    s.op("Press", &Waterwork::Press);
}

}  // namespace boo
