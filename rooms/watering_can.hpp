#pragma once
// The watering can: filled under the garden tap, it tilts and pours while the child
// holds it over the bed, and the bed's flower grows in the falling water. Its water
// window shows two levels (the lower part of the can, then the neck).

#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/task.hpp"

namespace boo {

class CollisionForWater;
class CollisionShape;
class Interactable;
class ParticleEffect;
class SceneNode;
class SpriteView;

struct WaterCanDef {
    Ref<CollisionForWater> cfw;
    Ref<SpriteView> lowerLayer;
    Ref<SpriteView> upperLayer;
    Ref<SceneNode> canToRotate;
    Ref<ParticleEffect> waterParticles;
};

class WaterCan : public Script {
public:
    const WaterCanDef& def() const { return def_; }
    static constexpr float kLowerFull = 0.66f;
    static constexpr float kUpperFull = 0.07f;
    static constexpr float kFlowPerSecond = 0.1f;
    static constexpr float kTilt = 0.5f;
    static constexpr float kStopAfterRelease = 0.5f;
    static constexpr float kPourAngle = 45;

    bool IsFilling = false;
    bool IsEmpty = false;  // true while pouring
    const SoundClip* WaterSound = nullptr;

    WaterCan() { wantsUpdate(); }
    void start() override;
    void onDestroy() override;
    void update() override;

    /// Tilts the can; it pours at the end of the tilt if it is still over the bed and held.
    void WaterPlant();
    void StopWatering();
    void ForTapUp();
    void ForTapDown();
    /// The child has the can in the finger.
    bool held() const;
    float lowerLevel() const;
    float upperLevel() const;
    /// Sets both levels, each kept within its part of the can.
    void setLevels(float lower, float upper);

private:
    friend struct DefAccess;
    WaterCanDef def_;
    DelayedTask delayForEnd(unsigned release);
    void stopPouring();
    /// Counts pick-ups, so a stop pending from an earlier release is dropped.
    unsigned grips_ = 0;
    Ref<Interactable> Can;
};

/// The can's water trigger: pouring starts when it is held over the bed's shape and
/// stops when that shape leaves it; other shapes coming and going change nothing.
struct CollisionForWaterDef {
    Ref<WaterCan> wc;
};

class CollisionForWater : public Script {
public:
    const CollisionForWaterDef& def() const { return def_; }
    bool isTriggered = false;

    void onTriggerEnter(CollisionShape& other) override;
    void onTriggerStay(CollisionShape& other) override;
    void onTriggerExit(CollisionShape& other) override;

private:
    friend struct DefAccess;
    CollisionForWaterDef def_;
    void overBed();
};

}  // namespace boo
