#pragma once
// The Animation stage: animation players, then particle effects, then IK and
// distance chains, each kind in the order its components were switched on, all on
// game time (nothing moves at time scale 0). Components sign themselves in on
// onEnable and out on onDisable, so the stage never walks the whole tree.

#include <vector>

#include "platform/core/engine.hpp"

namespace boo {

class AnimationPlayer;
class ParticleEffect;
class IkChain;
class DistanceChain;
struct Sprite;

class Animators : public System {
public:
    explicit Animators(Engine& e);

    void add(AnimationPlayer* p) { players_.push_back(p); }
    void add(ParticleEffect* p) { particles_.push_back(p); }
    void add(IkChain* p) { ik_.push_back(p); }
    void add(DistanceChain* p) { chains_.push_back(p); }
    void remove(const AnimationPlayer* p) { drop(players_, p); }
    void remove(const ParticleEffect* p) { drop(particles_, p); }
    void remove(const IkChain* p) { drop(ik_, p); }
    void remove(const DistanceChain* p) { drop(chains_, p); }

    /// A small square with soft edges, for particles that name no sprite.
    const Sprite* softSquare();

    /// The engine's Animators if it already exists (components signing out on shutdown).
    static Animators* find();

private:
    // Removal only blanks the entry: it may happen while the stage walks the list.
    template <class T>
    static void drop(std::vector<T*>& v, const T* p) {
        for (auto& e : v)
            if (e == p) e = nullptr;
    }
    void step(float dt);

    Engine& engine_;
    std::vector<AnimationPlayer*> players_;
    std::vector<ParticleEffect*> particles_;
    std::vector<IkChain*> ik_;
    std::vector<DistanceChain*> chains_;
    const Sprite* soft_ = nullptr;
};

}  // namespace boo
