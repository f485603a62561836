#pragma once
// The fireplace: with wood on one of its wood points, a lighter touched to it lights
// the fire. The flames grow, sparks fly and the fire crackles until the wood is
// taken away (or the red button puts it out).

#include <vector>

#include "platform/anim/particle_effect.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

struct ForFireAreaDef {
    std::vector<Ref<SceneNode>> checkForChild;
    /// The flame pictures, shown (scale 1) only while the fire burns, grown one after the other.
    std::vector<Ref<SceneNode>> flames;
    Ref<ParticleEffect> fire;
    Ref<ParticleEffect> smoke;
};

class ForFireArea : public Script {
public:
    const ForFireAreaDef& def() const { return def_; }
    static constexpr float kFlameTime = 0.5f;

    const SoundClip* FireSound = nullptr;

    ForFireArea() { wantsUpdate(); }
    void start() override;
    void update() override;
    void onTriggerEnter(CollisionShape& other) override;

    /// Lights the fire if there is wood on the hearth; false if there is none.
    bool Light();
    /// Light() for buttons and scene bindings.
    void LightFire() { Light(); }
    void PutOut();
    bool isLit() const { return lit_; }
    /// Some wood lies on a wood point.
    bool woodOnHearth() const;

private:
    friend struct DefAccess;
    ForFireAreaDef def_;
    bool lit_ = false;
    bool HasWood = false;
    bool CanBurn = false;
};

}  // namespace boo
