/*
 * Ties a held object's look and sound to the touch events of the Interactable on its node. Touch
 * down turns the node, plays the particles and loops a sound; touch end turns it back and stops
 * both. start reads the angle to return to, so it has to run before the first touch ends.
 */
#include "objects/interactable_event_handler.hpp"

#include "objects/interactable.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "room/sound_manager.hpp"

namespace boo {

void InteractableEventHandler::start() { initialAngle = node().eulerAngles().z; }

void InteractableEventHandler::onEnable() {
    Interactable* it = node().getComponent<Interactable>();
    if (!it) return;
    it->OnTouchDown.subscribe(this, &InteractableEventHandler::StartEffect);
    it->OnTouchEnded.subscribe(this, &InteractableEventHandler::EndEffect);
    subscribedTo_ = it;
}

void InteractableEventHandler::onDisable() {
    // The component found in onEnable is kept, so the handlers come off the very one they were
    // added to; null means none was found or it is gone.
    if (Interactable* it = subscribedTo_.get()) {
        it->OnTouchDown.unsubscribe(this, &InteractableEventHandler::StartEffect);
        it->OnTouchEnded.unsubscribe(this, &InteractableEventHandler::EndEffect);
    }
    subscribedTo_.reset();
}

void InteractableEventHandler::StartEffect() {
    tween::rotate(node(), {0, 0, rotationAngle}, kTurnTime);
    if (ParticleEffect* ps = grainPS.get()) ps->play();
    if (soundToPlay)
        if (SoundManager* sm = SoundManager::instance().get()) sm->PlayLoop(soundToPlay);
}

void InteractableEventHandler::EndEffect() {
    tween::rotate(node(), {0, 0, initialAngle}, kTurnBackTime);
    if (ParticleEffect* ps = grainPS.get()) ps->stop();
    if (soundToPlay)
        if (SoundManager* sm = SoundManager::instance().get()) sm->StopLoop();
}

BOO_SCRIPT(InteractableEventHandler, s) {
    s.state("rotationAngle", &InteractableEventHandler::rotationAngle);
    s.state("grainPS", &InteractableEventHandler::grainPS);
    s.state("soundToPlay", &InteractableEventHandler::soundToPlay);
    s.op("StartEffect", &InteractableEventHandler::StartEffect);
    s.op("EndEffect", &InteractableEventHandler::EndEffect);
}

}  // namespace boo
