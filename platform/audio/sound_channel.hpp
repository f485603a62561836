#pragma once
// An audio source on a node: its own clip (looping or not) plus any number of
// one-shots over it. Volume applies to both, so volume 0 mutes the one-shots too.
// Deactivating the node stops everything; play-on-awake starts at activation.

#include <vector>

#include "platform/audio/audio_device.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"

namespace boo {

class SoundChannel : public Component {
public:
    const SoundClip* clip = nullptr;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;

    SoundChannel() = default;
    SoundChannel(const SoundClip* c, bool lp, float vol) : clip(c), loop(lp), volume(vol) {}
    ~SoundChannel() override;

    /// Assigning another clip to a playing channel stops it; the same clip is a no-op.
    void setClip(const SoundClip* c);
    void setVolume(float v);
    void setLoop(bool l) { loop = l; }
    /// (Re)starts the channel's own clip from the beginning.
    void play();
    void stop();
    /// Plays `c` once over whatever plays; the channel's clip stays as it is.
    void playOneShot(const SoundClip* c, float volumeScale = 1);
    /// The channel's own clip is sounding (one-shots do not count).
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;

private:
    void stopAll();
    VoiceId main_ = 0;
    std::vector<VoiceId> shots_;
};

}  // namespace boo
