#pragma once
// A prop's own loop channel (the shower, the tub, the tap each have one, so turning
// one off never silences the others). It follows the sound-effects setting: the
// settings popup governs the sound manager's effect channel, and the loop keeps its
// authored volume scaled by that channel's volume, frame by frame.

#include "platform/audio/sound_channel.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

class OwnLoop {
public:
    /// Takes the node's SoundChannel; `fallback` plays when the channel has no clip.
    void bind(SceneNode& node, const SoundClip* fallback);
    /// Starts the loop unless it is already playing.
    void start();
    void stop();
    bool playing() const;
    /// Keeps the volume in step with the effects setting; call every frame.
    void follow();

private:
    Ref<SoundChannel> channel_;
    float authored_ = 1;
};

}  // namespace boo
