// Pictures wholly hidden behind opaque ones drawn after them are left out, and the
// frame is the one drawing everything gives; anything that might show stays.

#include "tests/platform/sdl/offscreen_fixture.hpp"

namespace boo::test {
namespace {

using Fill = RenderOptions::Fill;

// Draws one scene into a fresh canvas with culling on or off and hands back the pixels with the
// number of pictures left out, so the same scene can be compared with itself.
class HiddenPictures : public OffscreenTest {
protected:
    // A 60 × 40 px picture of one colour, with a transparent right half when `holed`.
    const Sprite* picture(Rgba c, bool holed = false) {
        const int w = 60, h = 40;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows lie one after another with four bytes a pixel: x = 2, y = 1 starts at byte
                // (60 + 2) * 4 = 248.
                std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 4;
                p[0] = static_cast<std::uint8_t>(c.r);
                p[1] = static_cast<std::uint8_t>(c.g);
                p[2] = static_cast<std::uint8_t>(c.b);
                // With a hole, columns 30 to 59 get alpha 0, so whatever lies under the right half
                // must still be drawn.
                p[3] = holed && x >= w / 2 ? 0 : 255;
            }
        // The counter gives each picture a name of its own in the library.
        return engine.system<SpriteLibrary>().fromPixels("p" + std::to_string(++made_), w, h, std::move(rgba));
    }
    struct Frame {
        std::vector<std::uint8_t> pixels;
        int culled = 0;
    };
    Frame frame(Fill fill, bool cull) {
        SdlOffscreen canvas(kW, kH, {.fill = fill, .cullHidden = cull});
        EXPECT_TRUE(canvas.ok());
        renderOn(canvas);
        // The pixels are copied out, so a second call cannot change the frame an earlier call
        // returned.
        return {pixels, canvas.backend().culledPictures()};
    }
    int made_ = 0;
};

TEST_F(HiddenPictures, LeftOutOnlyWhenSurelyHiddenAndTheFrameIsTheSame) {
    // The hidden one is 12 × 8 px on screen (0.6 × 0.4 units) at the centre; a cover at
    // scale 4 is 48 × 32 px.
    struct Cover {
        Vec3 at;
        Vec3 scale;
        Color tint;
        bool holed;
        float turn;  // degrees about z
        int order;   // below 0: drawn before the hidden one
    };
    struct Case {
        const char* what;
        std::vector<Cover> covers;
        int culled;
    };
    const Color white{1, 1, 1, 1};
    // At 20 px a unit the hidden picture spans x -6 to 6. The cover moved by 1.0 spans -4 to 44
    // and leaves 2 px bare. The two halves span -25.2 to 1.2 and -1.2 to 25.2, so only together do
    // they hide it. The cover turned by 30 degrees does reach over all of it, yet 0 is expected: a
    // turned picture is not counted as a cover.
    const Case cases[] = {
        {"nothing over it", {}, 0},
        {"an opaque picture over all of it", {{{0, 0, 0}, {4, 4, 1}, white, false, 0, 1}}, 1},
        {"the same picture drawn before it", {{{0, 0, 0}, {4, 4, 1}, white, false, 0, -1}}, 0},
        {"an opaque picture over all but its edge", {{{1.0f, 0, 0}, {4, 4, 1}, white, false, 0, 1}}, 0},
        {"two opaque halves side by side",
         {{{-0.6f, 0, 0}, {2.2f, 4, 1}, white, false, 0, 1}, {{0.6f, 0, 0}, {2.2f, 4, 1}, white, false, 0, 2}},
         1},
        {"a faded picture over it", {{{0, 0, 0}, {4, 4, 1}, {1, 1, 1, 0.9f}, false, 0, 1}}, 0},
        {"a tinted opaque picture over it", {{{0, 0, 0}, {4, 4, 1}, {0.3f, 0.5f, 1, 1}, false, 0, 1}}, 1},
        {"a picture with a hole over it", {{{0, 0, 0}, {4, 4, 1}, white, true, 0, 1}}, 0},
        {"a turned opaque picture over it", {{{0, 0, 0}, {4, 4, 1}, white, false, 30, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SceneNode*> nodes;
        nodes.push_back(&spriteAt(picture({250, 40, 40, 255}), {0, 0, 0}, white, 0).node());
        int k = 0;
        for (const Cover& cov : c.covers) {
            SpriteView& v = spriteAt(picture({40, 60 + 40 * k++, 200, 255}, cov.holed), cov.at, cov.tint, cov.order);
            v.node().setLocalScale(cov.scale);
            v.node().setLocalEulerAngles({0, 0, cov.turn});
            nodes.push_back(&v.node());
        }
        for (Fill fill : {Fill::Whole, Fill::Trimmed}) {
            SCOPED_TRACE(fill == Fill::Whole ? "whole" : "trimmed");
            Frame all = frame(fill, false), culled = frame(fill, true);
            EXPECT_EQ(all.culled, 0);
            EXPECT_EQ(culled.culled, c.culled);
            // Compared as a bool, so a failure prints the message and not the bytes.
            EXPECT_TRUE(culled.pixels == all.pixels) << "the frame changed";
        }
        for (SceneNode* n : nodes) n->destroy();
        // Destroyed nodes stay in memory until a frame ends; running one here keeps them out of
        // the next case.
        engine.frame(1 / 60.f);
    }
}

}  // namespace
}  // namespace boo::test
