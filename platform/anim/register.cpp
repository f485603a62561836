// Scene-data registration of the animation components.
#include "platform/anim/animation_player.hpp"
#include "platform/anim/ik.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/core/registry.hpp"
#include "platform/render/sprite.hpp"

namespace boo {
// The first list after the class name holds fields, the second methods, so renaming a member means
// changing its entry here. sortingLayer and sortingOrder are inherited, not declared in
// ParticleEffect itself.
BOO_COMPONENT(AnimationPlayer, (clips), (play, restart))
BOO_COMPONENT(ParticleEffect,
              (sprite, duration, looping, playOnAwake, rate, burst, lifetime, speed, spreadAngle, gravity, startSize,
               endSize, startColor, endAlpha, radius, maxParticles, sortingLayer, sortingOrder),
              (play, stop, clear))
BOO_COMPONENT(IkChain, (target, bones, iterations, tolerance), ())
BOO_COMPONENT(DistanceChain, (points, anchor, segmentLength, pinLast, iterations), ())
}  // namespace boo
