// Atlas pages: many sprites spread over several pages keep their own pixels, the
// frame stays a handful of draw calls, pages are no bigger than what they hold
// needs, and a full atlas starts afresh cleanly.

#include "platform/render/line_view.hpp"
#include "tests/platform/sdl/offscreen_fixture.hpp"

namespace boo::test {
namespace {

class SdlAtlas : public OffscreenTest {
protected:
    static Rgba colourOf(int i) { return {20 + i * 5, 250 - i * 5, (i * 37) % 256, 255}; }
    // Grid cell i's centre in pixels on a 400×400 frame (40 px per unit).
    static std::pair<int, int> cellPixel(int i) { return {40 + (i % 8) * 40, 40 + (i / 8) * 40}; }
};

TEST_F(SdlAtlas, ManySpritesOverSeveralPagesKeepTheirColours) {
    constexpr int kSprites = 40;
    // 30 px sprites (34 with padding): nine to a 128 px page at most.
    struct Case {
        int maxPages;
        bool pagesKept;  // the second frame finds everything in place
    };
    for (Case c : {Case{16, true}, Case{1, false}}) {
        SCOPED_TRACE(testing::Message() << "at most " << c.maxPages << " pages");
        SdlOffscreen canvas(400, 400, {.pageSize = 128, .padding = 2, .maxPages = c.maxPages});
        ASSERT_TRUE(canvas.ok()) << canvas.error();
        engine.setScreenSize(400, 400);
        std::vector<SceneNode*> nodes;
        for (int i = 0; i < kSprites; ++i) {
            auto [px, py] = cellPixel(i);
            // Pixel → world: 40 px per unit around (200, 200).
            SpriteView& v = spriteAt(solid(30, 30, colourOf(i)), {(px - 200) / 40.0f, (200 - py) / 40.0f, 0});
            v.node().setLocalScale({2, 2, 1});  // 24 px on screen
            nodes.push_back(&v.node());
        }
        int pagesAfterFirst = 0;
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            renderOn(canvas);
            for (int i = 0; i < kSprites; ++i) {
                auto [px, py] = cellPixel(i);
                EXPECT_TRUE(near(at(px, py), colourOf(i))) << "sprite " << i;
                EXPECT_TRUE(near(at(px + 16, py), kBackground)) << "sprite " << i;
            }
            EXPECT_GT(canvas.backend().atlasPages(), 1);
            EXPECT_LE(canvas.backend().drawCalls(), canvas.backend().atlasPages())
                << "one batch per page, not one call per sprite";
            if (frame == 0) pagesAfterFirst = canvas.backend().atlasPages();
        }
        if (c.pagesKept) {
            EXPECT_EQ(canvas.backend().atlasPages(), pagesAfterFirst);
        }
        for (SceneNode* n : nodes) n->destroy();
        engine.frame(1 / 60.f);
    }
}

TEST_F(SdlAtlas, PagesAreSizedToWhatTheyHold) {
    SdlOffscreen canvas(400, 400);  // pages of up to 2048 px, 16 MiB each
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    engine.setScreenSize(400, 400);
    auto place = [&](int from, int to, int side) {
        for (int i = from; i < to; ++i) {
            auto [px, py] = cellPixel(i);
            spriteAt(solid(side, side, colourOf(i)), {(px - 200) / 40.0f, (200 - py) / 40.0f, 0})
                .node()
                .setLocalScale({60.0f / static_cast<float>(side), 60.0f / static_cast<float>(side), 1});  // 24 px
        }
    };
    auto drawnRight = [&](int count) {
        for (int i = 0; i < count; ++i) {
            auto [px, py] = cellPixel(i);
            EXPECT_TRUE(near(at(px, py), colourOf(i))) << "sprite " << i;
            EXPECT_TRUE(near(at(px + 16, py), kBackground)) << "sprite " << i;
        }
    };
    place(0, 12, 30);
    renderOn(canvas);
    drawnRight(12);
    EXPECT_EQ(canvas.backend().atlasPages(), 1);
    EXPECT_LE(canvas.backend().atlasBytes(), std::size_t{512 * 512 * 4}) << "twelve small pictures, not a whole page";
    // More than the first page has room for, shown later: a second page, as small.
    place(12, 40, 120);
    renderOn(canvas);
    drawnRight(40);
    EXPECT_EQ(canvas.backend().atlasPages(), 2);
    EXPECT_LE(canvas.backend().atlasBytes(), std::size_t{6} << 20) << "two whole pages would be 32 MiB";
    EXPECT_LE(canvas.backend().drawCalls(), 2);
}

TEST_F(SdlAtlas, SpriteBiggerThanAPageGetsItsOwn) {
    SdlOffscreen canvas(kW, kH, {.pageSize = 64});
    ASSERT_TRUE(canvas.ok());
    spriteAt(solid(300, 100, {10, 200, 30, 255}), {0, 0, 0});  // 60 × 20 px
    spriteAt(solid(20, 20, {200, 10, 30, 255}), {0, 2, 0});
    renderOn(canvas);
    EXPECT_TRUE(near(at(100, 100), {10, 200, 30, 255}));
    EXPECT_TRUE(near(at(72, 100), {10, 200, 30, 255}));
    EXPECT_TRUE(near(at(100, 60), {200, 10, 30, 255}));
    EXPECT_GE(canvas.backend().atlasPages(), 2);
}

TEST_F(SdlAtlas, SpritesAndFlatLinesOnOnePageShareOneDrawCall) {
    SdlOffscreen canvas(kW, kH);
    ASSERT_TRUE(canvas.ok());
    spriteAt(solid(50, 50, {255, 0, 0, 255}), {-2, 0, 0});
    SceneNode& n = engine.activeScene().createNode("Thread");
    auto& line = n.addComponent<LineView>();
    line.points = {{-2, 0, 0}, {2, 0, 0}};
    line.startColor = line.endColor = {0, 1, 0, 1};
    line.startWidth = line.endWidth = 0.2f;  // 4 px
    spriteAt(solid(50, 50, {0, 0, 255, 255}), {2, 0, 0});
    renderOn(canvas);
    EXPECT_EQ(canvas.backend().drawCalls(), 1);
    EXPECT_TRUE(near(at(60, 100 - 4), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(100, 100), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(140, 100 - 4), {0, 0, 255, 255}));
}

}  // namespace
}  // namespace boo::test
