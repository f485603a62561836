/*
 * Plays one main clip and overlapping one-shots through the current engine's audio device, keeping
 * only the voice ids it gets back. An id of 0 in the main slot means there is nothing to stop or
 * adjust. Enabling may start the main clip; disabling and destruction both silence everything and
 * forget the ids.
 */
#include "platform/audio/sound_channel.hpp"

#include <algorithm>

#include "platform/core/def.hpp"

namespace boo {
namespace {
// Null when no engine is current, so each caller tests the result before using it and destruction
// still works without an engine.
AudioDevice* device() {
    Engine* e = Engine::tryCurrent();
    return e ? &e->system<Audio>().device() : nullptr;
}
}  // namespace

SoundChannel::~SoundChannel() { stopAll(); }

void SoundChannel::setClip(const SoundClip* c) {
    if (c == clip) return;
    if (isPlaying())
        if (AudioDevice* d = device()) d->stop(main_);
    main_ = 0;
    clip = c;
}

void SoundChannel::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    AudioDevice* d = device();
    if (!d) return;
    if (main_) d->setVolume(main_, volume);
    for (VoiceId s : shots_) d->setVolume(s, volume);
}

void SoundChannel::play() {
    AudioDevice* d = device();
    if (!d || !clip || !isActiveAndEnabled()) return;
    // The old voice must stop before its id is overwritten, or a looping clip could no longer be
    // reached to stop it.
    if (main_) d->stop(main_);
    main_ = d->play(*clip, loop, volume);
}

void SoundChannel::stop() {
    if (AudioDevice* d = device(); d && main_) d->stop(main_);
    main_ = 0;
}

void SoundChannel::playOneShot(const SoundClip* c, float volumeScale) {
    AudioDevice* d = device();
    if (!d || !c || !isActiveAndEnabled()) return;
    // Ids of finished one-shots are dropped here, so the list does not grow with every sound
    // played.
    std::erase_if(shots_, [d](VoiceId v) { return !d->playing(v); });
    shots_.push_back(d->play(*c, false, std::clamp(volume * volumeScale, 0.0f, 1.0f)));
}

bool SoundChannel::isPlaying() const {
    AudioDevice* d = device();
    return d && main_ && d->playing(main_);
}

void SoundChannel::onEnable() {
    if (playOnAwake) play();
}

void SoundChannel::onDisable() { stopAll(); }

void SoundChannel::stopAll() {
    AudioDevice* d = device();
    if (d) {
        if (main_) d->stop(main_);
        for (VoiceId s : shots_) d->stop(s);
    }
    main_ = 0;
    shots_.clear();
}

BOO_SCRIPT(SoundChannel, s) {
    s.state("clip", &SoundChannel::clip);
    s.state("loop", &SoundChannel::loop);
    s.state("volume", &SoundChannel::volume);
    s.state("playOnAwake", &SoundChannel::playOnAwake);
    s.op("play", &SoundChannel::play);
    s.op("stop", &SoundChannel::stop);
}

}  // namespace boo
