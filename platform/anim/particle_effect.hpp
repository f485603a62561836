#pragma once
// A particle system drawn as a Drawable. Particles are born at the node (within
// `radius`), fly out along the node's up direction within `spreadAngle`, fall with
// `gravity`, grow from startSize to endSize and fade from startColor's alpha to
// endAlpha over their lifetime. They live in world space once born. Game time; its
// own random generator (seeded once from the engine's) keeps the game's random
// sequence untouched however many particles fly.

#include <cstddef>
#include <random>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/drawable.hpp"

namespace boo {

struct Sprite;

class ParticleEffect : public Drawable {
public:
    const Sprite* sprite = nullptr;  // null: a soft square
    float duration = 5;              // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;  // plays whenever the node comes on
    float rate = 10;          // particles per second while emitting
    int burst = 0;            // particles at the start of every cycle
    float lifetime = 1;
    float speed = 1;
    float spreadAngle = 30;  // degrees, the whole cone
    float gravity = 0;       // world units per second², downwards
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor{1, 1, 1, 1};  // taken by each particle at its birth
    float endAlpha = 0;
    float radius = 0;
    int maxParticles = 500;

    ParticleEffect();

    /// Starts emitting from the start of a cycle; does nothing while already playing.
    void play();
    /// Stops emitting; particles in flight finish their lives.
    void stop();
    bool isPlaying() const { return emitting_; }
    /// Removes every particle in flight.
    void clear() { particles_.clear(); }
    std::size_t particleCount() const { return particles_.size(); }
    /// World position of a particle in flight (oldest first); the node's position if out of range.
    Vec3 particlePosition(std::size_t i) const;
    /// Emitting or still showing particles.
    bool isAlive() const { return emitting_ || !particles_.empty(); }

    /// One step of the simulation; the Animation stage calls it.
    void simulate(float dt);
    void draw(DrawContext& ctx) const override;

    void onEnable() override;
    void onDisable() override;

private:
    struct Particle {
        Vec3 pos, vel;
        float age = 0, life = 1;
        Color color;
    };
    void emit(int count);
    float random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }

    std::mt19937 rng_;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycle_ = 0;    // seconds into the current cycle
    float pending_ = 0;  // fractional particles owed by the rate
};

}  // namespace boo
