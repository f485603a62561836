/*
 * Switches nodes, a sound loop or particle effects on and off by tap, by a call from another
 * object or from saved state. The three ways meet in toggle, which works relative to touchCount:
 * true means the next toggle switches on, false that it switches off. isTapped marks that there is
 * a state for onEnable to restore. A one-shot burst is the exception: it leaves touchCount as it
 * was, and nothing is saved for it.
 */
#include "props/switcher_object.hpp"

#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "props/prop_input.hpp"
#include "room/camera_controller.hpp"
#include "room/effect_channels.hpp"
#include "room/game_manager.hpp"
#include "room/item_mover.hpp"
#include "room/settings_keys.hpp"

namespace boo {

void SwitcherObject::start() {
    // Already on, so the first toggle must switch off.
    if (def_.isAlreadyOn) touchCount = false;
    if (auto* shape = node().getComponent<CollisionShape>()) shape->isTrigger = true;
    if (!audioSourceObject) audioSourceObject = node().getComponent<SoundChannel>();
    if (!audioSourceObject) audioSourceObject = &node().addComponent<SoundChannel>(nullptr, true, 0.3f);
    EffectChannels::follow(*audioSourceObject);
    if (std::string f = dataFault(); !f.empty()) logWarn("{}: {}", describe(&node()), f);
    // Comes last because toggle, which it may call, plays through the channel set up above.
    applyRecalled();
}

// A one-shot burst has no lasting state to save.
void SwitcherObject::remember(StateWriter& out) const {
    if (isParticleSystemBased && !isParticleLoopBased) return;
    out.set("on", isOn());
}

// Just notes the value as 1 or 0; applyRecalled acts on it. -1 stands for nothing recalled.
void SwitcherObject::recall(const StateReader& in) {
    if (in.has("on")) recalledOn_ = in.get("on", false) ? 1 : 0;
}

void SwitcherObject::applyRecalled() {
    if (recalledOn_ < 0) return;
    bool on = recalledOn_ == 1;
    recalledOn_ = -1;
    // toggle flips whatever is there, so calling it when the states already agree would switch the
    // wrong way.
    if (on == isOn()) return;
    if (!isParticleSystemBased && !isParticleLoopBased) {
        // A click-only switch: its look, without the click.
        for (const Ref<SceneNode>& r : def_.arrayOfToTurnOn)
            if (SceneNode* n = r.get()) n->setActive(!n->activeSelf());
        touchCount = !touchCount;
    } else {
        toggle();  // a running loop or effect starts again with its sound
    }
    // Counts as a tap, so that onEnable restores the recalled state as well.
    isTapped = true;
}

std::string SwitcherObject::dataFault() const {
    if (isParticleSystemBased && !isParticleLoopBased && arrayOfParticleSystems.empty())
        return "a one-shot switcher needs at least one particle effect";
    return {};
}

SoundChannel* SwitcherObject::channel() { return audioSourceObject.get(); }

// Clearing the clip matters beyond the stop: onEnable plays the channel whenever it finds a clip
// on a switch that is on.
void SwitcherObject::stopSound() {
    if (SoundChannel* ch = channel()) {
        ch->stop();
        ch->setClip(nullptr);
    }
}

// The press is handled before the lift, so a tap that starts and ends within one frame still
// leaves the camera free.
void SwitcherObject::update() {
    const GameManager& gm = GameManager::Instance();
    if (auto p = prop_input::pressedOn(node())) Tapped(*p);
    if (prop_input::liftedAt() && !gm.worldInputSuspended()) CameraController::stop() = false;
}

// The press rule has already granted the press to this node; the shape test then narrows it to the
// tap bounds. While an item is held, the tap is ignored.
void SwitcherObject::Tapped(Vec3 loc) {
    if (GameManager::Instance().worldInputSuspended() || ItemMover::selectedItem()) return;
    auto* shape = node().getComponent<CollisionShape>();
    if (!shape || !shape->tapBoundsContain({loc.x, loc.y})) return;
    CameraController::stop() = true;
    toggle();
    // A one-shot burst leaves the switch as it was: its next tap bursts again.
    if (isParticleSystemBased && !isParticleLoopBased) return;
    isTapped = true;
}

void SwitcherObject::CustomCallFromOthers() { toggle(); }

void SwitcherObject::toggle() {
    SoundChannel* ch = channel();
    if (!isParticleSystemBased) {
        if (isParticleLoopBased) {
            if (touchCount) {
                if (ch) {
                    ch->setClip(tappingSound);
                    ch->setLoop(true);
                    ch->play();
                }
            } else {
                stopSound();
            }
        } else if (ch && tappingSound && storedOn(keys::Music)) {
            ch->playOneShot(tappingSound);
        }
        // Flips each node from its own state, so a list with one shown and one hidden picture
        // swaps the two.
        for (const Ref<SceneNode>& r : def_.arrayOfToTurnOn)
            if (SceneNode* n = r.get()) n->setActive(!n->activeSelf());
        touchCount = !touchCount;
        return;
    }
    // Effects on: sound and particles start together. A looping effect then stays on until the
    // next toggle, while a burst keeps touchCount true and so starts again on the next one.
    if (touchCount) {
        if (ch) {
            ch->setClip(tappingSound);
            ch->play();
        }
        for (const Ref<ParticleEffect>& r : arrayOfParticleSystems)
            if (ParticleEffect* p = r.get()) p->play();
        if (isParticleLoopBased) {
            touchCount = false;
        } else if (ParticleEffect* first =
                       arrayOfParticleSystems.empty() ? nullptr : arrayOfParticleSystems.front().get()) {
            // The first effect in the list times the sound for the whole burst: with a duration of
            // 1.5, the channel stops 1.5 s after the tap.
            startTask(endBurst(first->duration));
        } else {
            logWarn("{}: no particle effect times the burst", describe(&node()));
            // With no effect to time it, nothing would end the sound later, so it ends at once.
            stopSound();
        }
        return;
    }
    stopSound();
    for (const Ref<ParticleEffect>& r : arrayOfParticleSystems)
        if (ParticleEffect* p = r.get()) p->stop();
    touchCount = true;
}

DelayedTask SwitcherObject::endBurst(float seconds) {
    co_await wait(seconds);
    stopSound();
}

// Brings sound and effects in line with touchCount when the object is shown again. The nodes in
// arrayOfToTurnOn are left alone, since toggling them a second time would reverse them.
void SwitcherObject::onEnable() {
    if (!isTapped) return;
    SoundChannel* ch = channel();
    if (touchCount) {
        stopSound();
        for (const Ref<ParticleEffect>& r : arrayOfParticleSystems)
            if (ParticleEffect* p = r.get()) p->stop();
    } else {
        // A click-only switch gets no clip from toggle, so showing it again does not replay its
        // click.
        if (ch && ch->clip) ch->play();
        for (const Ref<ParticleEffect>& r : arrayOfParticleSystems)
            if (ParticleEffect* p = r.get()) p->play();
    }
}

BOO_SCRIPT(SwitcherObject, s) {
    s.state("isParticleSystemBased", &SwitcherObject::isParticleSystemBased);
    s.field("arrayOfToTurnOn", &SwitcherObjectDef::arrayOfToTurnOn);
    s.field("isAlreadyOn", &SwitcherObjectDef::isAlreadyOn);
    s.state("arrayOfParticleSystems", &SwitcherObject::arrayOfParticleSystems);
    s.state("isParticleLoopBased", &SwitcherObject::isParticleLoopBased);
    s.state("tappingSound", &SwitcherObject::tappingSound);
    s.state("audioSourceObject", &SwitcherObject::audioSourceObject);
    s.state("touchCount", &SwitcherObject::touchCount);
    s.state("isTapped", &SwitcherObject::isTapped);
    s.op("CustomCallFromOthers", &SwitcherObject::CustomCallFromOthers);
    s.check(&SwitcherObject::dataFault);
}

}  // namespace boo
