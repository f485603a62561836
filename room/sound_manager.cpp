#include "room/sound_manager.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"

namespace boo {

void SoundManager::awake() { instance() = this; }

void SoundManager::PlayEffect(const SoundClip* clip) {
    // One press can reach two scripts that both click (the clock ticks and leads on):
    // the same clip started twice in one frame sounds once, not twice as loud.
    std::uint64_t frame = Engine::current().frameCount();
    if (clip && clip == lastEffect_ && frame == lastEffectFrame_) return;
    lastEffect_ = clip;
    lastEffectFrame_ = frame;
    if (SoundChannel* ch = effectSource.get()) ch->playOneShot(clip);
}

void SoundManager::PlayCherUp() {
    SoundChannel* ch = effectSource.get();
    if (!ch) return;
    if (arrayOfCheerUps.empty()) {
        logWarn("no cheer-up clips in this scene; only the hit sound plays");
    } else {
        int i = Engine::current().random().range(0, static_cast<int>(arrayOfCheerUps.size()));
        ch->playOneShot(arrayOfCheerUps[static_cast<std::size_t>(i)]);
    }
    ch->playOneShot(hitPSEffect);
}

void SoundManager::startLoop(SoundChannel* ch, const SoundClip* clip) {
    if (!ch) return;
    ch->setClip(clip);
    if (!ch->isPlaying()) ch->play();
}

void SoundManager::stopLoop(SoundChannel* ch) {
    if (!ch) return;
    ch->stop();
    ch->setClip(nullptr);
}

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

std::vector<SoundChannel*> SoundManager::channels() const {
    std::vector<SoundChannel*> out;
    for (auto* r : {&effectSource, &loopSource, &OtherloopSource, &batOtherloopSource, &fireOtherloopSource,
                    &owlOtherloopSource, &windOtherloopSource, &tvOtherloopSource, &CreepyHandOtherloopSource})
        if (SoundChannel* c = r->get()) out.push_back(c);
    return out;
}

// Scene data may bind the stop operations and PlayCherUp to controls and animation events.
BOO_COMPONENT(SoundManager,
              (effectSource, loopSource, OtherloopSource, batOtherloopSource, fireOtherloopSource, owlOtherloopSource,
               windOtherloopSource, tvOtherloopSource, CreepyHandOtherloopSource, buttonClick, SelectClick, hitPSEffect,
               ThinkSoundEffect, PlayGamesound, PlacementSound, ThingTapSound, NormalButtonSound, CranepickandDropSound,
               ParticleSoundAftertask, CharacterScreenInSound, CharacterScreenOutSound, ArrowSound, CandleOn, CandleOf,
               winSound, lossSound, arrayOfCheerUps, LetsPlay, FireSound, Sitar, Drum, clockS, WashingmachineSound),
              (PlayCherUp, StopLoop, StopOtherLoop, BatStopOtherLoop, FireStopOtherLoop, OwlStopOtherLoop,
               WindStopOtherLoop, TvStopOtherLoop, CreepyHandStopOtherLoop))

}  // namespace boo
