/*
 * Simulates and draws short-lived quads. Switching on signs the effect in with Animators, whose
 * stage then calls simulate(): it moves and ages the living, removes the expired, and only then
 * adds newborns, so these are first drawn at age 0. play() opens a cycle with its burst and the
 * rate fills the rest through pending_. Bursts and rate both go through emit(), which keeps to
 * maxParticles.
 */
#include "platform/anim/particle_effect.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animators.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/render/draw_context.hpp"

namespace boo {

namespace {
// Takes one number from the engine's generator per effect built; without an engine the seed is
// fixed, so the sequence repeats.
std::uint32_t seedFromEngine() {
    Engine* e = Engine::tryCurrent();
    return e ? static_cast<std::uint32_t>(e->random().generator()()) : 5489u;
}
bool finitePositive(float v) { return std::isfinite(v) && v > 0; }
}  // namespace

ParticleEffect::ParticleEffect() : rng_(seedFromEngine()) {}

void ParticleEffect::onEnable() {
    Engine::current().system<Animators>().add(this);
    if (playOnAwake) play();
}

void ParticleEffect::onDisable() {
    if (Animators* a = Animators::find()) a->remove(this);
    emitting_ = false;
    particles_.clear();
}

void ParticleEffect::play() {
    if (emitting_) return;
    emitting_ = true;
    cycle_ = 0;
    pending_ = 0;
    emit(burst);
}

void ParticleEffect::stop() { emitting_ = false; }

// New particles go to the back and removal keeps the order, so an index shifts down when an older
// particle expires.
Vec3 ParticleEffect::particlePosition(std::size_t i) const {
    return i < particles_.size() ? particles_[i].pos : node().position();
}

void ParticleEffect::emit(int count) {
    // Particles beyond the room left are dropped, not owed for later.
    int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    if (count <= 0) return;
    Vec3 origin = node().position();
    Quat rot = node().rotation();
    float spread = std::isfinite(spreadAngle) ? spreadAngle * kDeg2Rad : 0;
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Half the cone to either side: 30 degrees gives -15 to +15 around the node's up.
        float a = (random01() - 0.5f) * spread;
        Vec3 dir = rot.rotate({-std::sin(a), std::cos(a), 0});
        dir.z = 0;
        float len = dir.length();
        // A node tipped so that its up points along z leaves no direction in the plane; world up
        // stands in.
        dir = len > 1e-6f ? dir / len : Vec3{0, 1, 0};
        Vec3 offset;
        if (radius > 0) {
            // The square root spreads births evenly over the disc: a quarter of them fall within
            // half the radius, which holds a quarter of the area.
            float ang = random01() * 2 * kPi, r = radius * std::sqrt(random01());
            offset = {std::cos(ang) * r, std::sin(ang) * r, 0};
        }
        p.pos = origin + offset;
        p.vel = dir * (std::isfinite(speed) ? speed : 0);
        p.life = finitePositive(lifetime) ? lifetime : 0;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleEffect::simulate(float dt) {
    if (!(dt > 0)) return;
    // Age and move what flies, then add this step's newborns.
    float g = std::isfinite(gravity) ? gravity : 0;
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y -= g * dt;
        p.pos += p.vel * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!emitting_) return;
    float cycleLen = finitePositive(duration) ? duration : 0;
    if (cycleLen <= 0 && !looping) {
        emitting_ = false;  // a cycle of no length is its burst alone
        return;
    }
    float rateNow = finitePositive(rate) ? rate : 0;
    float left = dt;
    // One step may cross several cycles. Duration 0.5, rate 10 and dt 1.25 while looping give 5, a
    // burst, 5, a burst, then 2 with 0.5 left in pending_.
    while (left > 0 && emitting_) {
        float span = cycleLen > 0 ? std::min(left, cycleLen - cycle_) : left;
        pending_ += rateNow * span;
        int whole = static_cast<int>(std::min(pending_, static_cast<float>(maxParticles)));
        pending_ -= static_cast<float>(whole);
        emit(whole);
        cycle_ += span;
        left -= span;
        if (cycleLen <= 0 || cycle_ < cycleLen) break;
        if (!looping) {
            emitting_ = false;
            break;
        }
        cycle_ = 0;
        emit(burst);
    }
}

void ParticleEffect::draw(DrawContext& ctx) const {
    if (particles_.empty()) return;
    const Sprite* s = sprite;
    if (!s)
        if (Animators* a = Animators::find()) s = a->softSquare();
    for (const auto& p : particles_) {
        float u = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        float h = lerp(startSize, endSize, u) * 0.5f;
        // Written this way round so that a NaN size is skipped too.
        if (!(h > 0)) continue;
        Color c = p.color;
        c.a = lerp(p.color.a, endAlpha, u);
        if (c.a <= 0) continue;
        Vec3 q = p.pos;
        ctx.quad(s,
                 {Vec3{q.x - h, q.y - h, q.z}, Vec3{q.x + h, q.y - h, q.z}, Vec3{q.x + h, q.y + h, q.z},
                  Vec3{q.x - h, q.y + h, q.z}},
                 {0, 1}, {1, 0}, c);
    }
}

}  // namespace boo
