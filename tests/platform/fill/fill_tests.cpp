// Trimmed fill: opaque pictures drawn unblended and others only inside the outline of
// their visible texels give the frame whole pictures give; the atlas frees what a
// released run-time sprite held and pages no frame draws from.

#include <cmath>

#include "platform/core/scene.hpp"
#include "tests/platform/sdl/offscreen_fixture.hpp"

namespace boo::test {
namespace {

using Fill = SdlRenderOptions::Fill;

class TrimmedFill : public OffscreenTest {
protected:
    // A disc of `c` with a soft rim in a w×h picture with wide empty margins.
    const Sprite* disc(int w, int h, Rgba c) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        float r = std::min(w, h) * 0.3f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float d = std::hypot(x + 0.5f - w * 0.45f, y + 0.5f - h * 0.55f);
                float a = std::clamp(r - d, 0.0f, 1.0f);
                if (a <= 0) continue;
                std::size_t i =
                    (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
                rgba[i] = static_cast<std::uint8_t>(c.r);
                rgba[i + 1] = static_cast<std::uint8_t>(c.g);
                rgba[i + 2] = static_cast<std::uint8_t>(c.b);
                rgba[i + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
            }
        return engine.system<SpriteLibrary>().fromPixels("disc" + std::to_string(++discs_), w, h, std::move(rgba));
    }
    std::vector<std::uint8_t> frameWith(Fill fill, int* calls = nullptr) {
        SdlOffscreen canvas(kW, kH, {.fill = fill});
        EXPECT_TRUE(canvas.ok());
        renderOn(canvas);
        if (calls) *calls = canvas.backend().drawCalls();
        return pixels;
    }
    int discs_ = 0;
};

TEST_F(TrimmedFill, DrawsTheFrameWholePicturesDraw) {
    spriteAt(solid(400, 400, {40, 90, 160, 255}), {0, 0, 0});  // opaque, under everything
    // Discs turned, scaled, tinted, half transparent, half off screen, nine-sliced.
    spriteAt(disc(120, 90, {250, 200, 30, 255}), {-2, 1, 0}).node().setLocalEulerAngles({0, 0, 33});
    spriteAt(disc(64, 64, {30, 220, 90, 255}), {2, -1, 0}, {1, 0.5f, 0.5f, 0.5f}, 1).node().setLocalScale({3, 2, 1});
    spriteAt(disc(200, 60, {220, 40, 200, 255}), {4.6f, 3.5f, 0}, {1, 1, 1, 1}, 2);
    SpriteView& door = spriteAt(disc(80, 80, {255, 255, 255, 255}), {-3, -3, 0}, {1, 1, 1, 1}, 3);
    door.node().setLocalEulerAngles({0, 50, 0});  // a turn about y narrows it
    SpriteView& sliced = spriteAt(solid(40, 40, {200, 30, 30, 255}), {0, -4, 0}, {1, 1, 1, 0.8f}, 4);
    sliced.setDrawMode(DrawMode::Sliced);
    sliced.size = {3, 1};
    spriteAt(disc(8, 8, {0, 0, 0, 0}), {0, 0, 0}, {1, 1, 1, 1}, 5);  // nothing visible at all

    auto whole = frameWith(Fill::Whole);
    int calls = 0;
    auto trimmed = frameWith(Fill::Trimmed, &calls);
    ASSERT_EQ(whole.size(), trimmed.size());
    // The software renderer samples the nearest texel from its own fixed-point steps,
    // which start at each triangle's corners: a few texels at sharp outlines fall the
    // other way. (On the GPU the frames agree within rounding: see the window
    // benchmark's --check-fill.)
    std::size_t differ = 0, pixelsIn = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        differ += std::abs(int(whole[i]) - int(trimmed[i])) > 2;
        pixelsIn += whole[i] > 0;
    }
    EXPECT_GT(pixelsIn, whole.size() / 4) << "the frame shows the pictures";
    EXPECT_LT(differ, whole.size() / 300) << "only texels at outlines may differ";
    // The opaque background is one unblended batch, the rest one more.
    EXPECT_LE(calls, 2);
}

TEST_F(TrimmedFill, AReleasedSpriteFreesItsSpaceAndAnEmptiedPage) {
    SdlOffscreen canvas(kW, kH, {.pageSize = 64, .fill = Fill::Trimmed});
    ASSERT_TRUE(canvas.ok());
    auto& lib = engine.system<SpriteLibrary>();
    const Sprite* big = solid(100, 30, {10, 200, 30, 255});    // its own page
    const Sprite* small1 = solid(20, 20, {200, 10, 30, 255});  // a shared page
    const Sprite* small2 = solid(20, 20, {20, 10, 230, 255});
    SpriteView& a = spriteAt(big, {0, 2, 0});
    SpriteView& b = spriteAt(small1, {-2, -2, 0});
    SpriteView& c = spriteAt(small2, {2, -2, 0});
    renderOn(canvas);
    EXPECT_EQ(canvas.backend().atlasPages(), 2);

    a.sprite = nullptr;
    lib.release(big);
    EXPECT_EQ(canvas.backend().atlasPages(), 1) << "the big sprite's own page went with it";
    b.sprite = nullptr;
    lib.release(small1);
    EXPECT_EQ(canvas.backend().atlasPages(), 1) << "its page still holds another sprite";
    c.sprite = nullptr;
    lib.release(small2);
    EXPECT_EQ(canvas.backend().atlasPages(), 0);

    // What comes next is placed afresh and drawn right.
    spriteAt(solid(20, 20, {250, 250, 0, 255}), {0, 0, 0});
    renderOn(canvas);
    EXPECT_TRUE(near(at(100, 100), {250, 250, 0, 255}));
    EXPECT_EQ(canvas.backend().atlasPages(), 1);
}

TEST_F(TrimmedFill, PagesNoFrameDrawsFromAreFreed) {
    SdlOffscreen canvas(kW, kH, {.pageSize = 64, .idlePageFrames = 3});
    ASSERT_TRUE(canvas.ok());
    SpriteView& first = spriteAt(solid(50, 50, {200, 10, 30, 255}), {-2, 0, 0});
    SpriteView& second = spriteAt(solid(50, 50, {20, 10, 230, 255}), {2, 0, 0});  // another page
    renderOn(canvas);
    EXPECT_EQ(canvas.backend().atlasPages(), 2);
    first.node().setActive(false);
    for (int i = 0; i < 5; ++i) renderOn(canvas);
    EXPECT_EQ(canvas.backend().atlasPages(), 1);
    first.node().setActive(true);  // comes back from its file or pixels when shown again
    renderOn(canvas);
    EXPECT_TRUE(near(at(60, 100), {200, 10, 30, 255}));
    EXPECT_TRUE(near(at(140, 100), {20, 10, 230, 255}));
    (void)second;
}

TEST_F(TrimmedFill, PicturesNotReadyInTheFramesTimeAppearInTheFramesAfter) {
    // Pictures big enough that none can be ready the moment its decode starts, however
    // quickly the workers are scheduled.
    for (int i = 0; i < 12; ++i)
        spriteAt(disc(900, 900, {20 * i, 255 - 20 * i, 90, 255}), {-4.5f + (i % 4) * 3.0f, -3 + (i / 4) * 3.0f, 0});
    auto whole = frameWith(Fill::Whole);

    SdlOffscreen canvas(kW, kH, {.fill = Fill::Whole, .loadBudgetMs = 0.0});
    ASSERT_TRUE(canvas.ok());
    Renderer& r = engine.system<Renderer>();
    int frames = 0;
    std::uint64_t last = 0;
    do {
        renderOn(canvas);
        r.prepare();
        if (canvas.backend().loading()) {
            EXPECT_NE(r.lastFingerprint(), last) << "a frame still loading is new";
        }
        last = r.lastFingerprint();
        ASSERT_LT(++frames, 10000);
    } while (canvas.backend().loading());
    EXPECT_GT(frames, 1) << "nothing waited for a later frame";
    renderOn(canvas);  // everything is in place now
    EXPECT_EQ(pixels, whole);
}

TEST_F(TrimmedFill, ANewSceneFreesThePagesOnlyTheLastOneDrewFrom) {
    SdlOffscreen canvas(kW, kH, {.pageSize = 64});
    ASSERT_TRUE(canvas.ok());
    const Sprite* shared = solid(40, 40, {220, 20, 20, 255});
    spriteAt(shared, {-2, 0, 0});
    spriteAt(solid(40, 40, {20, 220, 20, 255}), {0, 0, 0});
    spriteAt(solid(40, 40, {20, 20, 220, 255}), {2, 0, 0});
    renderOn(canvas);
    EXPECT_EQ(canvas.backend().atlasPages(), 3);

    engine.replaceScene(std::make_unique<Scene>("Next"));
    SceneNode& cam = engine.activeScene().createNode("Camera");
    cam.addComponent<Camera>().orthographicSize = 5;
    spriteAt(shared, {0, 2, 0});  // the one picture both scenes show stays where it is
    spriteAt(solid(40, 40, {200, 200, 20, 255}), {0, -2, 0});
    renderOn(canvas);
    EXPECT_EQ(canvas.backend().atlasPages(), 2);
    EXPECT_TRUE(near(at(100, 60), {220, 20, 20, 255}));
    EXPECT_TRUE(near(at(100, 140), {200, 200, 20, 255}));
}

TEST_F(TrimmedFill, PicturesOfAlternatingPagesShareCallsUnlessTheyOverlap) {
    // 40 px pictures on 64 px pages: one to a page, drawn in alternating page order.
    SdlOffscreen canvas(kW, kH, {.pageSize = 64});
    ASSERT_TRUE(canvas.ok());
    const Sprite* red = solid(40, 40, {220, 20, 20, 255});
    const Sprite* blue = solid(40, 40, {20, 20, 220, 255});
    for (int i = 0; i < 8; ++i)  // apart: red, blue, red, blue… (8 px each on screen)
        spriteAt(i % 2 ? blue : red, {-4 + i * 1.0f, 3, 0}, {1, 1, 1, 1}, i);
    renderOn(canvas);
    EXPECT_EQ(canvas.backend().atlasPages(), 2);
    EXPECT_EQ(canvas.backend().drawCalls(), 2) << "apart, each page is one call";

    // Overlapping ones keep their order: blue over red over blue.
    spriteAt(blue, {0, -2, 0}, {1, 1, 1, 1}, 10);
    spriteAt(red, {0.2f, -2, 0}, {1, 1, 1, 1}, 11);
    spriteAt(blue, {0.4f, -2, 0}, {1, 1, 1, 1}, 12);
    renderOn(canvas);
    EXPECT_EQ(canvas.backend().drawCalls(), 4);
    // 8 px each at pixel x 100 + 20·x: blue 96..104, red 100..108, blue 104..112.
    EXPECT_TRUE(near(at(108, 140), {20, 20, 220, 255}));
    EXPECT_TRUE(near(at(102, 140), {220, 20, 20, 255}));
    EXPECT_TRUE(near(at(97, 140), {20, 20, 220, 255}));
}

}  // namespace
}  // namespace boo::test
