#pragma once
// Turns a toy while it is carried (a watering can tips, a salt shaker leans) and
// sprinkles and sounds while it is held; puts it upright again when let go.

#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class Interactable;
class ParticleEffect;

class InteractableEventHandler : public Script {
public:
    static constexpr float kTurnTime = 0.5f;
    static constexpr float kTurnBackTime = 0.2f;

    /// The z angle, in degrees, the object turns to while held.
    float rotationAngle = 0;
    Ref<ParticleEffect> grainPS;
    const SoundClip* soundToPlay = nullptr;

    /// The object's world z angle on its first frame.
    float initialAngle = 0;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void StartEffect();
    void EndEffect();

private:
    Ref<Interactable> subscribedTo_;
};

}  // namespace boo
