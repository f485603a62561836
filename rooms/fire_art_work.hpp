#pragma once
// The fireplace's green and red buttons: green lights the fire, red puts it out.
// With the fireplace's own script named, the buttons go through it (no wood, no
// fire); otherwise they grow and shrink the flames and the smoke themselves.

#include "platform/anim/particle_effect.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

struct FireArtWorkDef {
    Ref<SceneNode> fire1;
    Ref<SceneNode> fire2;
    /// The fireplace script (its "LightFire" and "PutOut" operations), when there is one.
    Ref<Script> fireArea;
    Ref<ParticleEffect> smoke;
};

class FireArtWork : public Script {
public:
    const FireArtWorkDef& def() const { return def_; }
    static constexpr float kFlameTime = 0.5f;

    FireArtWork() { wantsPress(); }
    void onPressBegan() override;

private:
    friend struct DefAccess;
    FireArtWorkDef def_;
    void grow(float to);
};

}  // namespace boo
