/*
 * Plays the room's sounds through one channel for one-shot effects and a separate channel for each
 * kind of loop, so stopping one loop leaves the others running. The public loop methods only
 * choose a channel; two shared helpers do the starting and stopping. A channel that is not set
 * makes its calls do nothing. The registration at the end exposes channels, clips and
 * argument-free operations to scene data by name.
 */
#include "room/sound_manager.hpp"

#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace boo {

// The most recently awakened manager becomes the shared instance, replacing any earlier one.
void SoundManager::awake() { instance() = this; }

void SoundManager::PlayEffect(const SoundClip* clip) {
    // One press can reach two scripts that both click (the clock ticks and leads on):
    // the same clip started twice in one frame sounds once, not twice as loud.
    std::uint64_t frame = Engine::current().frameCount();
    // Only the latest clip is remembered, so within one frame A, A sounds once, but A, B, A starts
    // A twice. A null clip skips this test.
    if (clip && clip == lastEffect_ && frame == lastEffectFrame_) return;
    lastEffect_ = clip;
    lastEffectFrame_ = frame;
    if (SoundChannel* ch = effectSource.get()) ch->playOneShot(clip);
}

// Layers a random cheer over the hit sound. Both go straight to the channel, so the same-frame
// check in PlayEffect neither blocks nor remembers them.
void SoundManager::PlayCherUp() {
    SoundChannel* ch = effectSource.get();
    if (!ch) return;
    if (def_.arrayOfCheerUps.empty()) {
        logWarn("no cheer-up clips in this scene; only the hit sound plays");
    } else {
        // The result is used directly as an index, so this relies on the upper bound being
        // exclusive: three clips must give 0, 1 or 2. The empty case is handled above because it
        // has no valid index.
        int i = Engine::current().random().range(0, static_cast<int>(def_.arrayOfCheerUps.size()));
        ch->playOneShot(def_.arrayOfCheerUps[static_cast<std::size_t>(i)]);
    }
    ch->playOneShot(def_.hitPSEffect);
}

// Can be called repeatedly: the clip is assigned on each call, but play is issued only when the
// channel is idle.
void SoundManager::startLoop(SoundChannel* ch, const SoundClip* clip) {
    if (!ch) return;
    ch->setClip(clip);
    if (!ch->isPlaying()) ch->play();
}

void SoundManager::stopLoop(SoundChannel* ch) {
    if (!ch) return;
    ch->stop();
    // Dropping the clip after the stop leaves the channel with no sound assigned until the next
    // startLoop gives it one.
    ch->setClip(nullptr);
}

// Each start and stop pair below shares one channel. A second start on the same pair replaces the
// first clip instead of mixing with it, and a loop must be stopped through the pair that started
// it.
void SoundManager::PlayLoop(const SoundClip* c) { startLoop(loopSource.get(), c); }
void SoundManager::StopLoop() { stopLoop(loopSource.get()); }
void SoundManager::PlayOtherLoop(const SoundClip* c) { startLoop(OtherloopSource.get(), c); }
void SoundManager::StopOtherLoop() { stopLoop(OtherloopSource.get()); }
void SoundManager::BatOtherLoop(const SoundClip* c) { startLoop(batOtherloopSource.get(), c); }
void SoundManager::BatStopOtherLoop() { stopLoop(batOtherloopSource.get()); }
void SoundManager::FireOtherLoop(const SoundClip* c) { startLoop(fireOtherloopSource.get(), c); }
void SoundManager::FireStopOtherLoop() { stopLoop(fireOtherloopSource.get()); }
void SoundManager::OwlOtherLoop(const SoundClip* c) { startLoop(owlOtherloopSource.get(), c); }
void SoundManager::OwlStopOtherLoop() { stopLoop(owlOtherloopSource.get()); }
void SoundManager::WindOtherLoop(const SoundClip* c) { startLoop(windOtherloopSource.get(), c); }
void SoundManager::WindStopOtherLoop() { stopLoop(windOtherloopSource.get()); }
void SoundManager::TvOtherLoop(const SoundClip* c) { startLoop(tvOtherloopSource.get(), c); }
void SoundManager::TvStopOtherLoop() { stopLoop(tvOtherloopSource.get()); }
void SoundManager::CreepyHandOtherLoop(const SoundClip* c) { startLoop(CreepyHandOtherloopSource.get(), c); }
void SoundManager::CreepyHandStopOtherLoop() { stopLoop(CreepyHandOtherloopSource.get()); }

// Gathers the channels that exist as non-owning pointers. Unset ones are skipped, so a position
// does not identify a channel: without loopSource, OtherloopSource moves from index 2 to 1. A new
// channel has to be added to this list to be included.
std::vector<SoundChannel*> SoundManager::channels() const {
    std::vector<SoundChannel*> out;
    for (auto* r : {&effectSource, &loopSource, &OtherloopSource, &batOtherloopSource, &fireOtherloopSource,
                    &owlOtherloopSource, &windOtherloopSource, &tvOtherloopSource, &CreepyHandOtherloopSource})
        if (SoundChannel* c = r->get()) out.push_back(c);
    return out;
}

// Scene data may bind the stop operations and PlayCherUp to controls and animation events.
BOO_SCRIPT(SoundManager, s) {
    // Channels are registered as state of the script itself, whereas the clips below are fields of
    // its definition struct.
    s.state("effectSource", &SoundManager::effectSource);
    s.state("loopSource", &SoundManager::loopSource);
    s.state("OtherloopSource", &SoundManager::OtherloopSource);
    s.state("batOtherloopSource", &SoundManager::batOtherloopSource);
    s.state("fireOtherloopSource", &SoundManager::fireOtherloopSource);
    s.state("owlOtherloopSource", &SoundManager::owlOtherloopSource);
    s.state("windOtherloopSource", &SoundManager::windOtherloopSource);
    s.state("tvOtherloopSource", &SoundManager::tvOtherloopSource);
    s.state("CreepyHandOtherloopSource", &SoundManager::CreepyHandOtherloopSource);
    s.field("buttonClick", &SoundManagerDef::buttonClick);
    s.field("SelectClick", &SoundManagerDef::SelectClick);
    s.field("hitPSEffect", &SoundManagerDef::hitPSEffect);
    s.field("ThinkSoundEffect", &SoundManagerDef::ThinkSoundEffect);
    s.field("PlayGamesound", &SoundManagerDef::PlayGamesound);
    s.field("PlacementSound", &SoundManagerDef::PlacementSound);
    s.field("ThingTapSound", &SoundManagerDef::ThingTapSound);
    s.field("NormalButtonSound", &SoundManagerDef::NormalButtonSound);
    s.field("CranepickandDropSound", &SoundManagerDef::CranepickandDropSound);
    s.field("ParticleSoundAftertask", &SoundManagerDef::ParticleSoundAftertask);
    s.field("CharacterScreenInSound", &SoundManagerDef::CharacterScreenInSound);
    s.field("CharacterScreenOutSound", &SoundManagerDef::CharacterScreenOutSound);
    s.field("ArrowSound", &SoundManagerDef::ArrowSound);
    s.field("CandleOn", &SoundManagerDef::CandleOn);
    s.field("CandleOf", &SoundManagerDef::CandleOf);
    s.field("winSound", &SoundManagerDef::winSound);
    s.field("lossSound", &SoundManagerDef::lossSound);
    s.field("arrayOfCheerUps", &SoundManagerDef::arrayOfCheerUps);
    s.field("LetsPlay", &SoundManagerDef::LetsPlay);
    s.field("FireSound", &SoundManagerDef::FireSound);
    s.field("Sitar", &SoundManagerDef::Sitar);
    s.field("Drum", &SoundManagerDef::Drum);
    s.field("clockS", &SoundManagerDef::clockS);
    s.field("WashingmachineSound", &SoundManagerDef::WashingmachineSound);
    // Only operations without arguments are registered; the loop starters need a clip and are
    // called from code.
    s.op("PlayCherUp", &SoundManager::PlayCherUp);
    s.op("StopLoop", &SoundManager::StopLoop);
    s.op("StopOtherLoop", &SoundManager::StopOtherLoop);
    s.op("BatStopOtherLoop", &SoundManager::BatStopOtherLoop);
    s.op("FireStopOtherLoop", &SoundManager::FireStopOtherLoop);
    s.op("OwlStopOtherLoop", &SoundManager::OwlStopOtherLoop);
    s.op("WindStopOtherLoop", &SoundManager::WindStopOtherLoop);
    s.op("TvStopOtherLoop", &SoundManager::TvStopOtherLoop);
    s.op("CreepyHandStopOtherLoop", &SoundManager::CreepyHandStopOtherLoop);
}

}  // namespace boo
