// The renderer's own stretch against SDL's linear stretch, which held the pictures
// before: the same texels for any sizes, down and up, on noise.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/render/picture.hpp"

namespace boo {
namespace {

// Stretches noise with SDL_SoftStretchLinear and with stretchLinear and requires the same texels,
// bit for bit. bySdl wraps the source texels in a surface without copying them, stretches into a
// second surface, and copies that out row by row, because a surface's pitch may be wider than its
// texels. If a surface or the stretch fails it returns an empty vector, which the test reports
// with SDL's own message.
std::vector<std::uint32_t> bySdl(const Picture& src, int w, int h) {
    std::vector<std::uint32_t> out;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(src.argb.data()), src.w, src.h,
                                                           32, src.w * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) {
        out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y)
            SDL_memcpy(out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                       static_cast<const std::uint8_t*>(to->pixels) +
                           static_cast<std::size_t>(y) * static_cast<std::size_t>(to->pitch),
                       static_cast<std::size_t>(w) * 4);
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    return out;
}

TEST(PictureStretchMatch, SameTexelsAsSdlForAnySizes) {
    struct Case {
        int sw, sh, w, h;
    };
    // Two thirds (the 720 px screen), odd fractions, one texel, growing, and a
    // backdrop-sized picture.
    const Case cases[] = {{3, 3, 2, 2},         {4, 3, 3, 2},           {23, 1, 19, 2},   {1, 7, 3, 4},
                          {2, 73, 1, 40},       {37, 29, 25, 19},       {64, 64, 43, 43}, {97, 13, 5, 1},
                          {12, 15, 7, 71},      {300, 7, 200, 5},       {7, 5, 16, 11},   {1, 1, 3, 3},
                          {255, 257, 170, 171}, {1920, 1080, 1280, 720}};
    // The fixed seed gives the same noise on each run, so a mismatch can be repeated.
    std::mt19937 noise(22);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " to " << c.w << "x" << c.h);
        Picture src;
        src.w = c.sw;
        src.h = c.sh;
        src.argb.resize(static_cast<std::size_t>(c.sw) * static_cast<std::size_t>(c.sh));
        // All 32 bits are random, alpha included, so the four channels are each compared.
        for (auto& px : src.argb) px = static_cast<std::uint32_t>(noise());
        std::vector<std::uint32_t> want = bySdl(src, c.w, c.h);
        ASSERT_FALSE(want.empty()) << SDL_GetError();
        Picture got = stretchLinear(src, c.w, c.h);
        ASSERT_EQ(got.argb.size(), want.size());
        std::size_t differ = 0;
        // Adds one for each differing texel, so a bad case gives one failure with a count and not
        // up to 1280 × 720 of them.
        for (std::size_t i = 0; i < want.size(); ++i) differ += got.argb[i] != want[i];
        EXPECT_EQ(differ, 0u);
    }
}

}  // namespace
}  // namespace boo
