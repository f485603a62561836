// Pictures held smaller on small screens: the stretch keeps the very texels the
// game's pictures have always been held at (pinned from SDL's linear stretch).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/picture.hpp"

namespace boo {
namespace {

// 5 × 4 texels, every channel different, alpha included.
Picture source() {
    Picture p;
    p.w = 5;
    p.h = 4;
    p.argb = {0x1103c84du, 0x465ee5e4u, 0x7bb9027bu, 0xb0141f12u, 0xe56f3ca9u,  //
              0x1aca5940u, 0x4f2576d7u, 0x8480936eu, 0xb9dbb005u, 0xee36cd9cu,  //
              0x2391ea33u, 0x58ec07cau, 0x8d472461u, 0xc2a241f8u, 0xf7fd5e8fu,  //
              0x2c587b26u, 0x61b398bdu, 0x960eb554u, 0xcb69d2ebu, 0x00c4ef82u};
    return p;
}

TEST(PictureStretch, GivesThePinnedTexels) {
    struct Case {
        int w, h;
        std::vector<std::uint32_t> want;
    };
    const Case cases[] = {
        {3,
         3,
         {0x2333bf7cu, 0x7cae1b79u, 0xd4554a74u, 0x2fa1816bu, 0x88635b68u, 0xe0a58b8du, 0x3b7f8959u, 0x94199b57u,
          0x5fafcca7u}},
        {2, 3, {0x3a48cbbcu, 0xbe403e35u, 0x469157aau, 0xcab57f84u, 0x52a68299u, 0xa189c0d2u}},
        {4,
         2,
         {0x1c619459u, 0x5e6388b6u, 0xa0855c32u, 0xe257808fu, 0x2e7fa63fu, 0x70915a9cu, 0xb2637eb8u, 0x84d5a295u}},
        {1, 1, {0x88635b67u}},
        {5, 4, source().argb},  // the same size: every texel as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Picture out = stretchLinear(source(), c.w, c.h);
        ASSERT_EQ(out.w, c.w);
        ASSERT_EQ(out.h, c.h);
        EXPECT_EQ(out.argb, c.want);
    }
}

TEST(PictureStretch, RefusesWhatItCannotStretch) {
    Picture broken = source();
    broken.argb.pop_back();
    struct Case {
        const char* what;
        Picture from;
        int w, h;
    };
    const Case cases[] = {{"no texels", Picture{}, 2, 2},
                          {"a zero width", source(), 0, 2},
                          {"a negative height", source(), 2, -1},
                          {"texels short of its size", broken, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture out = stretchLinear(c.from, c.w, c.h);
        EXPECT_TRUE(out.argb.empty());
        EXPECT_FALSE(out.reason.empty());
    }
}

}  // namespace
}  // namespace boo
