#pragma once
// The bubble machine: a coloured soap dropped into it colours its bubbles.

#include "platform/anim/particle_effect.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace boo {

class ForBublleMachine : public Script {
public:
    Ref<ParticleEffect> myBubbles;
    Color BlueColor, RedColor, PurpleColor, GreenColor;

    void onTriggerEnter(CollisionShape& other) override;
};

}  // namespace boo
