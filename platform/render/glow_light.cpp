#include "platform/render/glow_light.hpp"

#include <algorithm>

#include "platform/core/registry.hpp"
#include "platform/render/bloom.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

float GlowLight::haloAlpha(const SpriteView& sprite, const BloomVolume& volume) const {
    if (!sprite.visible() || !isActiveAndEnabled()) return 0;
    // The bright pass: a light dimmer than the threshold casts no halo.
    if (!(brightness >= volume.threshold)) return 0;
    float knee = std::clamp(volume.softKnee, 0.0f, 1.0f);
    float a = std::max(volume.intensity, 0.0f) * (kSteady + kPulse * knee) * sprite.color.a * tint.a;
    return std::clamp(a, 0.0f, 1.0f);
}

BOO_COMPONENT(GlowLight, (brightness, radius, offset, tint), ())

}  // namespace boo
