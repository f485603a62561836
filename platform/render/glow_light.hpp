#pragma once
// Marks a node's sprite as a light: while a bloom volume is on, the renderer draws a
// soft halo of the sprite's colour behind it. Put it on the lamp's lit look (the shade
// a switch turns on), so a lamp that is off has no picture to glow from.

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace boo {

class BloomVolume;
class DrawContext;
class SpriteView;
struct Sprite;

class GlowLight : public Component {
public:
    /// How bright the light is, 0 to 1; it glows only at or above the volume's threshold.
    float brightness = 1;
    /// The halo's width and height as a multiple of the sprite's larger side.
    float radius = 2;
    /// Where the light sits, from the middle of the picture, in world units (a shade's
    /// bulb hangs at its rim).
    Vec2 offset{0, 0};
    /// Multiplies the sprite's colour: a white shade can cast a warm light.
    Color tint{1, 1, 1, 1};

    /// The steady glow of a light that is on, and the share the volume's soft-knee
    /// value adds on top: the start-up fade dims a brighter glow to the steady one,
    /// and the fade-in lifts it again, so a lit lamp never looks switched off.
    static constexpr float kSteady = 0.6f;
    static constexpr float kPulse = 0.4f;

    /// The halo's alpha for this light's sprite under `volume` (0: no halo).
    float haloAlpha(const SpriteView& sprite, const BloomVolume& volume) const;
    /// Draws this light's halo with the soft round picture `halo` (nothing at alpha 0).
    void drawHalo(DrawContext& ctx, const SpriteView& sprite, const BloomVolume& volume, const Sprite* halo) const;
};

}  // namespace boo
