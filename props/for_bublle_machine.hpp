#pragma once
// The bubble machine: a coloured soap dropped into it colours its bubbles.

#include "platform/anim/particle_effect.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace boo {

struct ForBublleMachineDef {
    Ref<ParticleEffect> myBubbles;
};

class ForBublleMachine : public Script {
public:
    const ForBublleMachineDef& def() const { return def_; }
    Color BlueColor, RedColor, PurpleColor, GreenColor;

    void onTriggerEnter(CollisionShape& other) override;

private:
    friend struct DefAccess;
    ForBublleMachineDef def_;
};

}  // namespace boo
