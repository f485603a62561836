// The renderer's picture work on plain buffers, as every backend gets it.
#include "platform/render/picture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace boo {
namespace {

// Colours are packed with alpha in the top byte, then red, green and blue.
constexpr std::uint32_t kClear = 0x00000000u;
constexpr std::uint32_t kRed = 0xffff0000u;
constexpr std::uint32_t kBlue = 0xff0000ffu;

Picture filled(int w, int h, std::uint32_t c) {
    Picture p;
    p.w = w;
    p.h = h;
    p.argb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), c);
    return p;
}

// Texels are stored row by row. Neither helper checks its coordinates, so callers must keep x and
// y inside the picture.
void put(Picture& p, int x, int y, std::uint32_t c) { p.argb[static_cast<std::size_t>(y * p.w + x)] = c; }
std::uint32_t at(const Picture& p, int x, int y) { return p.argb[static_cast<std::size_t>(y * p.w + x)]; }

// Whether texel centre (x, y) lies inside every plane in use.
bool inside(const Picture& p, float x, float y) {
    // Planes work on fractions of the picture's size, so the texel position is divided by width
    // and height first. A point is inside while a·u + b·v stays at or below c; the small allowance
    // absorbs float rounding for texels right on an edge.
    float u = x / static_cast<float>(p.w), v = y / static_cast<float>(p.h);
    for (int i = 0; i < p.planes; ++i)
        if (p.outline[static_cast<std::size_t>(i)].a * u + p.outline[static_cast<std::size_t>(i)].b * v >
            p.outline[static_cast<std::size_t>(i)].c + 1e-4f)
            return false;
    return true;
}

TEST(PictureBleed, HiddenNeighboursTakeTheVisibleColourAndStayHidden) {
    // Seven texels a side puts the corners three steps from the centre, so one picture shows the
    // first pass, the second pass and where the spreading stops.
    Picture p = filled(7, 7, kClear);
    put(p, 3, 3, kRed);
    bleedColour(p.argb.data(), p.w, p.h);
    EXPECT_EQ(at(p, 3, 3), kRed);
    EXPECT_EQ(at(p, 2, 2), 0x00ff0000u) << "next to the red texel: red, still transparent";
    EXPECT_EQ(at(p, 1, 3), 0x00ff0000u) << "two texels off: reached by the second pass";
    EXPECT_EQ(at(p, 0, 0), kClear) << "three texels off: left alone";
}

TEST(PictureBleed, MixesTheColoursAround) {
    Picture p = filled(3, 1, kClear);
    put(p, 0, 0, kRed);
    put(p, 2, 0, kBlue);
    bleedColour(p.argb.data(), p.w, p.h);
    // Each channel is the mean of the two neighbours, rounded down: 255 / 2 gives 127, which is
    // 7f, for both red and blue. Alpha stays 00.
    EXPECT_EQ(at(p, 1, 0), 0x007f007fu);
}

TEST(PictureBleed, OpaqueAndEmptyPicturesAreUnchanged) {
    // An opaque picture has no hidden texels to fill, and a clear one has no visible colour to
    // spread, so both must come back bit for bit.
    for (std::uint32_t c : {kRed, kClear}) {
        Picture p = filled(5, 4, c);
        bleedColour(p.argb.data(), p.w, p.h);
        EXPECT_EQ(p.argb, filled(5, 4, c).argb);
    }
    bleedColour(nullptr, 0, 0);  // nothing to do, nothing read
}

TEST(PictureHeldSize, ScalesDownOnlyAndNeverToNothing) {
    // Halves round up: 301 × 0.5 is 150.5 and is held at 151. A scale above one leaves 300 as it
    // is, and 3 × 0.1 would round to 0 but is raised to 1.
    struct Case {
        int side;
        float scale;
        int held;
    } cases[] = {{300, 1.0f, 300}, {300, 2.0f, 300}, {300, 0.5f, 150}, {301, 0.5f, 151}, {3, 0.1f, 1}, {1, 0.01f, 1}};
    for (const Case& c : cases) EXPECT_EQ(heldSize(c.side, c.scale), c.held) << c.side << " at " << c.scale;
}

TEST(PictureAnalysis, TellsOpaqueAndEmptyPictures) {
    Picture opaque = filled(16, 16, kRed);
    analysePicture(opaque);
    EXPECT_TRUE(opaque.opaque);
    EXPECT_FALSE(opaque.empty);
    EXPECT_EQ(opaque.planes, 0);

    Picture empty = filled(16, 16, kClear);
    analysePicture(empty);
    EXPECT_FALSE(empty.opaque);
    EXPECT_TRUE(empty.empty);
    EXPECT_EQ(empty.planes, 0);
}

TEST(PictureAnalysis, OutlinesADiamondAndKeepsEveryVisibleTexelInside) {
    // A diamond in a big clear margin: an octagon leaves the corners out.
    Picture p = filled(64, 64, kClear);
    // The diamond reaches twelve texels from (32, 32), so it spans 20 to 44 on both axes and
    // leaves wide clear corners.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (std::abs(x - 32) + std::abs(y - 32) <= 12) put(p, x, y, kRed);
    analysePicture(p);
    EXPECT_FALSE(p.opaque);
    EXPECT_FALSE(p.empty);
    // This has to stop the test on failure: with no planes inside() returns true for every point,
    // and the loop below would pass without checking anything.
    ASSERT_EQ(p.planes, 8);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (at(p, x, y) >> 24) {
                // Texel centres sit half a texel in from the corner, hence the 0.5.
                EXPECT_TRUE(inside(p, x + 0.5f, y + 0.5f)) << x << "," << y;
            }
    EXPECT_FALSE(inside(p, 1.5f, 1.5f)) << "a far corner is outside";
    EXPECT_FALSE(inside(p, 32.5f, 2.5f)) << "above the diamond is outside";
}

TEST(PictureAnalysis, KeepsNoOutlineWhenItSavesLittle) {
    // Visible nearly to the edges: the rectangle is the whole picture.
    Picture p = filled(32, 32, kRed);
    // One clear corner texel is enough to make the picture not opaque, yet cutting it off would
    // spare almost no area, so no planes are kept.
    put(p, 0, 0, kClear);
    analysePicture(p);
    EXPECT_FALSE(p.opaque);
    EXPECT_EQ(p.planes, 0);
}

TEST(PictureAnalysis, FindsTheOpaqueRectangleInsideAndStaysInIt) {
    // An opaque block with soft (half-transparent) edges round it.
    Picture p = filled(40, 40, kClear);
    // Texels 6 to 33 are fully opaque; the two-texel ring round them, 4..5 and 34..35, is half
    // transparent.
    for (int y = 4; y < 36; ++y)
        for (int x = 4; x < 36; ++x) put(p, x, y, (x < 6 || x > 33 || y < 6 || y > 33) ? 0x80ff0000u : kRed);
    analysePicture(p);
    ASSERT_TRUE(p.hasInner);
    // Every texel a bilinear sample inside the rectangle reads is fully opaque.
    float u0 = p.inner[0] * 40, v0 = p.inner[1] * 40, u1 = p.inner[2] * 40, v1 = p.inner[3] * 40;
    // A bilinear sample blends texels whose centres lie within one texel of it. At 7.0 it reads
    // texels 6 and 7, and at 33.0 texels 32 and 33, all opaque; further out than half a texel it
    // would touch the soft ring.
    EXPECT_GE(u0, 7.0f);
    EXPECT_GE(v0, 7.0f);
    EXPECT_LE(u1, 33.0f);
    EXPECT_LE(v1, 33.0f);
    // The rectangle must also be worth having: over a tenth of the picture, 160 of its 1600
    // texels. The bounds above allow at most 26 × 26 = 676.
    EXPECT_GT((u1 - u0) * (v1 - v0), 0.1f * 40 * 40);
}

}  // namespace
}  // namespace boo
