/*
 * Watches holding points and switches sound as things arrive and leave. InstrumentLoop does the
 * watching for the guitar and the drum, and its subclasses decide what counts as a player and
 * which sound manager loop to use. HandlingSoundsOfInstruments instead drives its own channel and
 * compares the stored music setting with the one it last applied. Both keep a flag from frame to
 * frame so that a sound is started on a change and not again on each update.
 */
#include "rooms/instruments.hpp"

#include "characters/character_manager.hpp"
#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/io/settings_store.hpp"
#include "room/sound_manager.hpp"

namespace boo {

// ---- the two loops ------------------------------------------------------------------

SceneNode* InstrumentLoop::held() const {
    // Two levels down: the first child is the point and that child's first child is the thing
    // held. A second thing at the point goes unseen.
    SceneNode* point = node().child(0);
    return point ? point->child(0) : nullptr;
}

void InstrumentLoop::update() {
    // In a scene of another name the script neither starts nor stops anything.
    if (Engine::current().activeScene().name() != kRoom) return;
    SceneNode* h = held();
    // The lines are written when what the point holds changes, not every frame.
    bool changed = h != lastHeld_;
    // Kept for comparison only and never followed, so it does no harm if the node has since been
    // destroyed.
    lastHeld_ = h;
    if (h) {
        if (changed) debugLog("trumpetLoop1");
        // Something that does not play leaves musicCheck as it is; a loop already running ends
        // when the point is seen empty.
        if (!plays(*h)) return;
        if (changed) debugLog("trumpetLoop2");
        if (!musicCheck) {
            debugLog("trumpetLoop3");
            startLoop();
            musicCheck = true;
        }
    } else if (musicCheck) {
        musicCheck = false;
        debugLog("TrumpetLoopStop");
        stopLoop();
    }
}

bool MusicHandler::plays(const SceneNode& h) const { return h.name() == "Guitar"; }

void MusicHandler::startLoop() {
    if (SoundManager* sm = SoundManager::instance().get()) sm->OwlOtherLoop(sm->def().Sitar);
}

void MusicHandler::stopLoop() {
    if (SoundManager* sm = SoundManager::instance().get()) sm->OwlStopOtherLoop();
}

bool DrumHandler::plays(const SceneNode& h) const { return h.compareTag(CharacterManager::kTag); }

void DrumHandler::startLoop() {
    if (SoundManager* sm = SoundManager::instance().get()) sm->TvOtherLoop(sm->def().Drum);
}

void DrumHandler::stopLoop() {
    if (SoundManager* sm = SoundManager::instance().get()) sm->TvStopOtherLoop();
}

// ---- a holder with its own sound -------------------------------------------------------

bool HandlingSoundsOfInstruments::musicOn() { return Engine::current().system<SettingsStore>().getInt(kMusicKey) == 1; }

void HandlingSoundsOfInstruments::apply(bool on) {
    SoundChannel* ch = myAudio.get();
    // Recorded even without a channel, so update does not call apply again each frame for the same
    // setting.
    applied_ = on;
    if (!ch) return;
    // A channel that plays on awake is left running and only its volume changes; the other kind is
    // started and stopped here as well.
    if (!isPlayOnAwake) {
        if (on && !ch->isPlaying())
            ch->play();
        else if (!on)
            ch->stop();
    }
    ch->setVolume(on ? 1.0f : 0.0f);
}

void HandlingSoundsOfInstruments::start() {
    if (!myAudio) myAudio = node().getComponent<SoundChannel>();
    if (SoundChannel* ch = myAudio.get()) {
        if (isPlayOnAwake)
            ch->setVolume(0);
        else
            ch->playOnAwake = false;
    }
    // If hasChild is already true, this makes the next update apply the setting even when it
    // equals applied_, undoing the volume of 0 set above.
    checkOnMusicOn = false;
}

void HandlingSoundsOfInstruments::onEnable() {
    if (node().childCount() > 0) apply(musicOn());
}

void HandlingSoundsOfInstruments::update() {
    bool holds = node().childCount() > 0;
    if (!hasChild && holds) {
        hasChild = true;
        apply(musicOn());
        checkOnMusicOn = true;
    } else if (hasChild && !holds) {
        hasChild = false;
        SoundChannel* ch = myAudio.get();
        // A play-on-awake channel is only muted, so it can be heard again later by raising its
        // volume.
        if (ch && !isPlayOnAwake) ch->stop();
        if (ch) ch->setVolume(0);
        checkOnMusicOn = false;
    } else if (hasChild) {
        // Switched in the settings while it holds something: follow at once.
        bool on = musicOn();
        if (!checkOnMusicOn || on != applied_) {
            apply(on);
            checkOnMusicOn = true;
        }
    }
}

BOO_SCRIPT(MusicHandler, s) { s.state("musicCheck", &MusicHandler::musicCheck); }
BOO_SCRIPT(DrumHandler, s) { s.state("musicCheck", &DrumHandler::musicCheck); }
BOO_SCRIPT(HandlingSoundsOfInstruments, s) {
    s.state("myAudio", &HandlingSoundsOfInstruments::myAudio);
    s.state("hasChild", &HandlingSoundsOfInstruments::hasChild);
    s.state("checkOnMusicOn", &HandlingSoundsOfInstruments::checkOnMusicOn);
    s.state("isPlayOnAwake", &HandlingSoundsOfInstruments::isPlayOnAwake);
}

}  // namespace boo
