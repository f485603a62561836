// Every scene, frame by frame through a short session (frames at rest, then a finger
// sweeping props across the room): a frame drawn again only where it changed, over
// the one kept from before, equals the frame drawn whole, pixel for pixel.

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

class DamageFrames : public ::testing::TestWithParam<std::string> {};

TEST_P(DamageFrames, ADamagedFrameEqualsTheWholeRedraw) {
    const std::string scene = GetParam();
    World w;
    std::string err;
    ASSERT_TRUE(w.engine.loadNow(scene, &err)) << err;
    Renderer& r = w.engine.system<Renderer>();
    SdlOffscreen whole(800, 360), damaged(800, 360, {.damage = true});
    ASSERT_TRUE(whole.ok() && damaged.ok());
    int frame = 0, notWhole = 0;
    std::vector<std::uint8_t> want, got;
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            if (frame > 0) w.frames();
            ++frame;
            ASSERT_TRUE(whole.render(r));
            ASSERT_TRUE(damaged.render(r));
            notWhole += damaged.backend().lastRedrawn() != SdlRenderBackend::Redrawn::Whole;
            ASSERT_TRUE(whole.readPixels(want));
            ASSERT_TRUE(damaged.readPixels(got));
            std::size_t differ = 0;
            for (std::size_t k = 0; k < want.size(); ++k) differ += want[k] != got[k];
            ASSERT_EQ(differ, 0u) << scene << ", frame " << frame << ": bytes differ";
        }
    };
    step(31);
    for (float x : {400.0f, 800.0f, 1200.0f}) {
        w.input().fingerDown(0, {x, 300});
        step(1);
        for (int i = 1; i <= 12; ++i) {
            w.input().fingerMove(0, {x + static_cast<float>(i) * 15, 300 + static_cast<float>(i) * 8});
            step(1);
        }
        w.input().fingerUp(0, {x + 180, 396});
        step(10);
    }
    RecordProperty("framesNotDrawnWhole", notWhole);
    // The session must reach the damaged path, or the comparison says nothing.
    EXPECT_GT(notWhole, 0) << scene << ": every frame was drawn whole";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, DamageFrames, ::testing::ValuesIn(buildList()), sceneTestName);

}  // namespace
}  // namespace boo::test
