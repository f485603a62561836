#include "platform/anim/animators.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/anim/animation_player.hpp"
#include "platform/anim/ik.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

Animators::Animators(Engine& e) : engine_(e) {
    e.addStage(Stage::Animation, [this] { step(engine_.deltaTime()); });
}

Animators* Animators::find() {
    Engine* e = Engine::tryCurrent();
    return e ? e->findSystem<Animators>() : nullptr;
}

namespace {
// Runs `fn` on every entry present when the pass began; entries added meanwhile
// wait for the next frame, blanked ones are skipped and swept afterwards.
template <class T, class F>
void each(std::vector<T*>& v, F fn) {
    std::size_t n = v.size();
    for (std::size_t i = 0; i < n && i < v.size(); ++i)
        if (T* c = v[i]; c && c->isActiveAndEnabled()) fn(*c);
}
template <class T>
void sweep(std::vector<T*>& v) {
    std::erase(v, nullptr);
}
}  // namespace

void Animators::step(float dt) {
    if (dt > 0) {
        each(players_, [dt](AnimationPlayer& p) { p.advance(dt); });
        each(particles_, [dt](ParticleEffect& p) { p.simulate(dt); });
        each(ik_, [](IkChain& c) { c.solve(); });
        each(chains_, [](DistanceChain& c) { c.solve(); });
    }
    sweep(players_);
    sweep(particles_);
    sweep(ik_);
    sweep(chains_);
}

const Sprite* Animators::softSquare() {
    if (soft_) return soft_;
    constexpr int n = 16;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4), 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Full in the middle, fading over the outer quarter on each side.
            auto edge = [](int i) { return std::min(i + 0.5f, n - i - 0.5f) / (n * 0.25f); };
            float a = std::clamp(std::min(edge(x), edge(y)), 0.0f, 1.0f);
            px[static_cast<std::size_t>((y * n + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
    soft_ = engine_.system<SpriteLibrary>().fromPixels("soft_square", n, n, std::move(px));
    return soft_;
}

}  // namespace boo
