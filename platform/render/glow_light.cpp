/*
 * Turns a lit sprite into a tinted halo quad whose strength follows the bloom volume. drawHalo
 * asks haloAlpha first and emits nothing at zero, so the visibility, enabled and threshold tests
 * sit in one place. Both methods leave the light unchanged and work from the sprite's current
 * state at each call.
 */
#include "platform/render/glow_light.hpp"

#include <algorithm>

#include "platform/core/def.hpp"
#include "platform/render/bloom.hpp"
#include "platform/render/draw_context.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

float GlowLight::haloAlpha(const SpriteView& sprite, const BloomVolume& volume) const {
    if (!sprite.visible() || !isActiveAndEnabled()) return 0;
    // The bright pass: a light dimmer than the threshold casts no halo.
    if (!(brightness >= volume.threshold)) return 0;
    float knee = std::clamp(volume.softKnee, 0.0f, 1.0f);
    // With intensity 1, knee 0.5 and opaque colours this gives 0.6 + 0.4 * 0.5 = 0.8; a negative
    // intensity counts as 0.
    float a = std::max(volume.intensity, 0.0f) * (kSteady + kPulse * knee) * sprite.color.a * tint.a;
    return std::clamp(a, 0.0f, 1.0f);
}

void GlowLight::drawHalo(DrawContext& ctx, const SpriteView& sv, const BloomVolume& volume, const Sprite* halo) const {
    float a = haloAlpha(sv, volume);
    if (a <= 0 || !halo) return;
    Bounds b = sv.bounds();
    Vec3 mid = b.center + Vec3{offset.x, offset.y, 0};
    // The larger extent serves both axes, so the halo is square: extents 1 by 0.5 with radius 2
    // reach 2 units each way.
    float half = std::max(b.extents.x, b.extents.y) * radius;
    // Halfway to white: blended over a wall, a light's own deep colour would darken it.
    auto light = [](float v) { return 0.5f + 0.5f * std::clamp(v, 0.0f, 1.0f); };
    Color c{light(sv.color.r * tint.r), light(sv.color.g * tint.g), light(sv.color.b * tint.b), a};
    ctx.quad(halo,
             {Vec3{mid.x - half, mid.y - half, mid.z}, Vec3{mid.x + half, mid.y - half, mid.z},
              Vec3{mid.x + half, mid.y + half, mid.z}, Vec3{mid.x - half, mid.y + half, mid.z}},
             {0, 1}, {1, 0}, c);
}

BOO_SCRIPT(GlowLight, s) {
    s.state("brightness", &GlowLight::brightness);
    s.state("radius", &GlowLight::radius);
    s.state("offset", &GlowLight::offset);
    s.state("tint", &GlowLight::tint);
}

}  // namespace boo
