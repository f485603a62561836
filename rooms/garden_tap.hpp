#pragma once
// The garden tap. A tap on its handle turns the water on or off; running water fills
// the watering can standing under it (nothing else put there), and with no can there it falls to the ground and
// spreads a puddle, which dries once the tap is off. The running water has the tap's
// own loop, which follows the sound-effects setting.

#include "platform/anim/animation_clip.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "rooms/own_loop.hpp"

namespace boo {

class Camera;
class SceneNode;
class WaterCan;

struct WaterCanFillDef {
    Ref<SceneNode> checkChildOf;
    Ref<SceneNode> tapToPress;
    AnimationClip tapOn;
    AnimationClip tapOff;
    Ref<SceneNode> groundSplash;
};

class WaterCanFill : public Script {
public:
    const WaterCanFillDef& def() const { return def_; }
    static constexpr float kPuddlePerSecond = 0.1f;

    bool hasChild = false;
    bool isTurned = false;

    WaterCanFill() { wantsUpdate(); }
    void awake() override;
    void start() override;
    void update() override;
    /// Opens or closes the tap (what a tap on the handle does).
    void Toggle();

private:
    friend struct DefAccess;
    WaterCanFillDef def_;
    boo::WaterCan* can() const;
    void setFalling(float yScale);
    bool canUnderTap() const;
    bool tappedThisFrame() const;
    OwnLoop WaterRunning;
    Ref<SceneNode> WaterCan;
    const SoundClip* TapClick = nullptr;
    Ref<Camera> myCamera;
};

}  // namespace boo
