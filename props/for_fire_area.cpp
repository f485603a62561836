/*
 * Lights and puts out a hearth, driven by what lies on its wood points. update() watches for wood
 * and sets HasWood, then CanBurn one update later; a lighter's contact needs CanBurn and calls
 * Light(). lit_ records the burning state, and update() calls PutOut() when a lit hearth has lost
 * its wood. Flames grow or shrink one by one through a chain of tweens.
 */
#include "props/for_fire_area.hpp"

#include <memory>

#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "room/sound_manager.hpp"

namespace boo {
namespace {

/// Tweens the nodes' scale to `to` one after the other, each over `seconds`, then runs `done`.
void growInTurn(std::vector<Ref<SceneNode>> nodes, float to, float seconds, std::function<void()> done,
                std::size_t i = 0) {
    while (i < nodes.size() && !nodes[i]) ++i;
    // Unset nodes are passed over without using time, and a list with none left goes straight to
    // done. Three flames at 0.5 s each reach done after about 1.5 s.
    if (i >= nodes.size()) {
        if (done) done();
        return;
    }
    SceneNode& n = *nodes[i];
    Tweens& tw = Engine::current().system<Tweens>();
    tw.kill(n);  // a grow and a shrink must not fight over the same flame
    // The callback owns copies of the list and of done, so the chain doesn't depend on the
    // caller's variables.
    tween::scale(n, to, seconds).setEase(Ease::Linear).onComplete([nodes, to, seconds, done, i] {
        growInTurn(nodes, to, seconds, done, i + 1);
    });
}

}  // namespace

void ForFireArea::start() {
    HasWood = false;
    CanBurn = false;
}

bool ForFireArea::woodOnHearth() const {
    for (const Ref<SceneNode>& p : def_.checkForChild)
        if (p && p->childCount() > 0) return true;
    return false;
}

void ForFireArea::update() {
    // Tested before the search below, so wood found in this update makes the hearth ready in the
    // next.
    if (!CanBurn && HasWood) {
        CanBurn = true;
        debugLog("left Here");
    }
    // HasWood is a latch: taking the wood away doesn't clear it, which is why Light() looks at the
    // wood points again.
    if (!HasWood) {
        for (const Ref<SceneNode>& p : def_.checkForChild) {
            if (p && p->childCount() > 0) {
                debugLog("right Here");
                HasWood = true;
                break;
            }
        }
    }
    // No wood, no fire.
    if (lit_ && !woodOnHearth()) PutOut();
}

void ForFireArea::onTriggerEnter(CollisionShape& other) {
    if (!other.node().compareTag("Lighter") || !CanBurn) return;
    debugLog("Here");
    Light();
    // Cleared even when Light() refused; update() sets both again while wood is there.
    HasWood = false;
    CanBurn = false;
}

bool ForFireArea::Light() {
    if (!woodOnHearth()) return false;
    lit_ = true;
    if (ParticleEffect* f = def_.fire.get()) f->play();
    if (SoundManager* sm = SoundManager::instance().get()) sm->FireOtherLoop(FireSound);
    // Smoke waits for the last flame. The callback holds a reference to the effect, not to this
    // script.
    Ref<ParticleEffect> smoke = def_.smoke;
    growInTurn(def_.flames, 1, kFlameTime, [smoke] {
        if (ParticleEffect* s = smoke.get()) s->play();
    });
    return true;
}

void ForFireArea::PutOut() {
    // Cleared first, so update() calls this once for each fire that loses its wood.
    lit_ = false;
    if (ParticleEffect* f = def_.fire.get()) f->stop();
    if (SoundManager* sm = SoundManager::instance().get()) sm->FireStopOtherLoop();
    if (ParticleEffect* s = def_.smoke.get()) s->stop();
    growInTurn(def_.flames, 0, kFlameTime, {});
}

BOO_SCRIPT(ForFireArea, s) {
    s.field("checkForChild", &ForFireAreaDef::checkForChild);
    s.state("HasWood", &ForFireArea::HasWood);
    s.state("CanBurn", &ForFireArea::CanBurn);
    s.field("Fire", &ForFireAreaDef::fire);
    s.state("FireSound", &ForFireArea::FireSound);
    s.field("flames", &ForFireAreaDef::flames);
    s.field("Smoke", &ForFireAreaDef::smoke);
    s.op("LightFire", &ForFireArea::LightFire);
    s.op("PutOut", &ForFireArea::PutOut);
}

}  // namespace boo
