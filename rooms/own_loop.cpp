/*
 * Runs a node's sound channel as a loop at its authored volume times the effects volume; bind has
 * to come first, since the other calls do nothing without a channel.
 */
#include "rooms/own_loop.hpp"

#include "platform/core/scene_node.hpp"
#include "room/sound_manager.hpp"

namespace boo {

namespace {
float effectsVolume() {
    SoundManager* sm = SoundManager::instance().get();
    SoundChannel* fx = sm ? sm->effectSource.get() : nullptr;
    return fx ? fx->volume : 1;
}
}  // namespace

void OwnLoop::bind(SceneNode& node, const SoundClip* fallback) {
    SoundChannel* ch = node.getComponent<SoundChannel>();
    channel_ = ch;
    if (!ch) return;
    authored_ = ch->volume;
    if (!ch->clip) ch->setClip(fallback);
    ch->setLoop(true);
}

void OwnLoop::start() {
    SoundChannel* ch = channel_.get();
    if (!ch || !ch->clip) return;
    follow();
    if (!ch->isPlaying()) ch->play();
}

void OwnLoop::stop() {
    if (SoundChannel* ch = channel_.get()) ch->stop();
}

bool OwnLoop::playing() const {
    SoundChannel* ch = channel_.get();
    return ch && ch->isPlaying();
}

void OwnLoop::follow() {
    SoundChannel* ch = channel_.get();
    if (!ch) return;
    // Scaled from the remembered authored volume, not the current one, so repeated calls do not
    // shrink it: 0.5 authored with effects at 0.5 stays at 0.25.
    float v = authored_ * effectsVolume();
    if (ch->volume != v) ch->setVolume(v);
}

}  // namespace boo
