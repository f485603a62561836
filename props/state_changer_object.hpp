#pragma once
// A prop that steps through looks, one per press on its own shape: pictures in a
// frame, or animation states. A press plays a tap sound, or starts and stops a loop.
// It remembers its look and its loop while hidden and shows them again when shown.

#include <string>
#include <vector>

#include "platform/anim/animation_clip.hpp"
#include "platform/anim/animation_player.hpp"
#include "platform/audio/sound_channel.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

struct StateChangerObjectDef {
    bool isSpriteBased = true;
    std::vector<AnimationClip> animationClips;
    bool isLooping = false;
    std::vector<const Sprite*> arrayOfSpritesToChangeWith;
};

class StateChangerObject : public Script {
public:
    const StateChangerObjectDef& def() const { return def_; }
    const SoundClip* tappingSound = nullptr;
    bool isPlaying = false;
    /// Index of the look the next press shows.
    int touchCount = 0;
    bool isFirstTime = false;

    StateChangerObject() { wantsPress(); }
    void start() override;
    void onEnable() override;
    void onPressBegan() override;
    void onPressEnded() override;

    /// Number of looks of the current mode.
    int lookCount() const;
    /// What is wrong with the scene data, or "" (no looks to cycle).
    std::string dataFault() const;

private:
    friend struct DefAccess;
    StateChangerObjectDef def_;
    void show(int i);
    Ref<SpriteView> mySpriteRenderer;
    Ref<AnimationPlayer> myAnimator;
    Ref<SoundChannel> myAudio;
};

}  // namespace boo
