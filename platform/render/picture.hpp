#pragma once
// The renderer's work on a picture once it is decoded, on plain ARGB buffers and
// shared by every drawing backend: the colour bleed that keeps filtered outlines the
// picture's own colour, the size a picture is held at on a small screen, and what the
// GPU paths need to draw it cheaply (fully opaque or empty, the outline of its visible
// texels, a rectangle of opaque texels inside it).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace boo {

/// a·u + b·v ≤ c in the picture's uv (u to the right, v down the picture).
struct UvPlane {
    float a = 0, b = 0, c = 0;
};

/// A decoded picture: 0xAARRGGBB words, row after row from the top, and what
/// analysePicture() found of its texels.
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint32_t> argb;
    std::string reason;  // why it could not be decoded
    bool opaque = false, empty = false;
    int planes = 0;  // 0, 4 (a rectangle) or 8 (an octagon) planes of `outline` in use
    std::array<UvPlane, 8> outline{};
    bool hasInner = false;
    std::array<float, 4> inner{};  // u0, v0, u1, v1: every texel a sample there reads is opaque
};

/// Transparent texels next to visible ones (two texels deep) take their visible
/// neighbours' colour, so that linear filtering at an outline blends towards the
/// picture's own colour, not black. Alpha is left as it is.
void bleedColour(std::uint32_t* argb, int w, int h);

/// A side of a picture held at `scale` of its size (at least one texel; a scale of
/// 1 or more keeps it).
int heldSize(int side, float scale);

/// The picture resampled to w × h by bilinear filtering between texel centres (edges
/// clamped), in 16.16 fixed point with 7-bit weights: the very texels SDL's linear
/// stretch gives, which the pictures of every build were held at before.
Picture stretchLinear(const Picture& picture, int w, int h);

/// Finds whether the picture is fully opaque or fully transparent, and for the others
/// the outline around every visible texel (grown by what bilinear filtering reaches),
/// kept only where it leaves out much of the rectangle, and the biggest opaque
/// rectangle inside when it covers a tenth of the picture or more.
void analysePicture(Picture& picture);

}  // namespace boo
