// Scene-data registration of the animation components.
#include "platform/anim/animation_player.hpp"
#include "platform/anim/ik.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/core/def.hpp"
#include "platform/render/sprite.hpp"

namespace boo {
// Only the clip list is data; the playhead is private and moves through the two operations. play
// takes the state's name, so renaming a clip means changing its callers too.
BOO_SCRIPT(AnimationPlayer, s) {
    s.state("clips", &AnimationPlayer::clips);
    s.op("play", &AnimationPlayer::play);
    s.op("restart", &AnimationPlayer::restart);
}
// A sprite left null makes draw() ask Animators for the soft square.
BOO_SCRIPT(ParticleEffect, s) {
    s.state("sprite", &ParticleEffect::sprite);
    s.state("duration", &ParticleEffect::duration);
    s.state("looping", &ParticleEffect::looping);
    s.state("playOnAwake", &ParticleEffect::playOnAwake);
    s.state("rate", &ParticleEffect::rate);
    s.state("burst", &ParticleEffect::burst);
    s.state("lifetime", &ParticleEffect::lifetime);
    s.state("speed", &ParticleEffect::speed);
    s.state("spreadAngle", &ParticleEffect::spreadAngle);
    s.state("gravity", &ParticleEffect::gravity);
    s.state("startSize", &ParticleEffect::startSize);
    s.state("endSize", &ParticleEffect::endSize);
    s.state("startColor", &ParticleEffect::startColor);
    s.state("endAlpha", &ParticleEffect::endAlpha);
    s.state("radius", &ParticleEffect::radius);
    s.state("maxParticles", &ParticleEffect::maxParticles);
    // The two sorting fields are inherited through Drawable, not declared in ParticleEffect.
    s.state("sortingLayer", &ParticleEffect::sortingLayer);
    s.state("sortingOrder", &ParticleEffect::sortingOrder);
    // stop leaves flying particles alone, while clear removes them without ending emission;
    // stopping at once with nothing left on screen takes both.
    s.op("play", &ParticleEffect::play);
    s.op("stop", &ParticleEffect::stop);
    s.op("clear", &ParticleEffect::clear);
}
// The order of bones carries meaning, root first, so the list must not be sorted or regrouped.
BOO_SCRIPT(IkChain, s) {
    s.state("target", &IkChain::target);
    s.state("bones", &IkChain::bones);
    s.state("iterations", &IkChain::iterations);
    s.state("tolerance", &IkChain::tolerance);
}
// Shares the name iterations with IkChain, but the default here is 3 rather than 10.
BOO_SCRIPT(DistanceChain, s) {
    s.state("points", &DistanceChain::points);
    s.state("anchor", &DistanceChain::anchor);
    s.state("segmentLength", &DistanceChain::segmentLength);
    s.state("pinLast", &DistanceChain::pinLast);
    s.state("iterations", &DistanceChain::iterations);
}
}  // namespace boo
