// Every scene, through a short session (frames, then a finger sweeping props across
// the room), draws the same pixels whether hidden pictures are left out or not, with
// whole and trimmed fill; the kitchen's backdrop, always behind its walls, is left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/io/scene_loader.hpp"
#include "platform/render/draw_context.hpp"
#include "platform/sdl/offscreen.hpp"
#include "support/every_scene.hpp"
#include "support/world.hpp"

namespace boo::test {
namespace {

using Fill = RenderOptions::Fill;

class ScenesHidden : public ::testing::TestWithParam<std::string> {};

TEST_P(ScenesHidden, TheFrameIsTheSameWithHiddenPicturesLeftOut) {
    const std::string scene = GetParam();
    World w;
    std::string err;
    ASSERT_TRUE(w.engine.loadNow(scene, &err)) << err;
    Renderer& r = w.engine.system<Renderer>();
    // Canvases kept across the session, as a window keeps its renderer.
    struct Way {
        Fill fill;
        bool cull;
        std::unique_ptr<SdlOffscreen> canvas;
    };
    std::vector<Way> ways;
    for (Fill fill : {Fill::Whole, Fill::Trimmed})
        for (bool cull : {false, true})
            ways.push_back(
                {fill, cull,
                 std::make_unique<SdlOffscreen>(1600, 720, RenderOptions{.fill = fill, .cullHidden = cull})});
    long long culledAtRest[2] = {0, 0};  // pixels left out, whole and trimmed
    auto compare = [&](const char* when) {
        std::vector<std::uint8_t> px[2];
        for (std::size_t k = 0; k < ways.size(); ++k) {
            Way& way = ways[k];
            ASSERT_TRUE(way.canvas->ok()) << way.canvas->error();
            ASSERT_TRUE(way.canvas->render(r));
            std::vector<std::uint8_t>& mine = px[k % 2];
            ASSERT_TRUE(way.canvas->readPixels(mine));
            if (k % 2 == 0) continue;
            long long& culled = culledAtRest[way.fill == Fill::Whole ? 0 : 1];
            if (culled == 0) culled = way.canvas->backend().culledPixels();
            std::size_t differ = 0;
            for (std::size_t i = 0; i < mine.size(); ++i) differ += mine[i] != px[0][i];
            EXPECT_EQ(differ, 0u) << scene << " " << when << (way.fill == Fill::Whole ? ", whole" : ", trimmed")
                                  << ": bytes differ with hidden pictures left out";
        }
    };
    compare("at load");
    w.frames(30);
    compare("after 30 frames");
    for (float x : {400.0f, 800.0f, 1200.0f}) {
        w.press({x, 300});
        for (int i = 1; i <= 12; ++i) w.drag({x + static_cast<float>(i) * 15, 300 + static_cast<float>(i) * 8});
        compare("while dragging");
        w.release({x + 180, 396});
        w.frames(10);
        compare("after a drop");
    }
    if (scene == "ToyandKitchenScene") {
        // The backdrop alone fills the screen.
        const long long screen = 1600LL * 720;
        EXPECT_GE(culledAtRest[0], screen) << "the backdrop behind the walls is drawn (whole pictures)";
        EXPECT_GE(culledAtRest[1], screen) << "the backdrop behind the walls is drawn (trimmed pictures)";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ScenesHidden, ::testing::ValuesIn(buildList()), sceneTestName);

}  // namespace
}  // namespace boo::test
