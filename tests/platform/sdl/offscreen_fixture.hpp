#pragma once
// A live scene with a camera and an offscreen canvas to look at its pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_context.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/sdl/offscreen.hpp"

namespace boo::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgba& c);

/// Colours equal within `tol` per channel (filtering and rounding).
::testing::AssertionResult near(Rgba got, Rgba want, int tol = 3);

class OffscreenTest : public ::testing::Test {
protected:
    // orthographicSize 5 on a 200 px tall screen: 20 px per unit; world origin at pixel (100, 100).
    static constexpr int kW = 200, kH = 200;
    static constexpr Rgba kBackground{0, 0, 0, 255};

    void SetUp() override;

    /// A run-time sprite of one colour, w×h pixels at 100 px per unit.
    const Sprite* solid(int w, int h, Rgba c);
    SpriteView& spriteAt(const Sprite* s, Vec3 pos, Color color = {1, 1, 1, 1}, int order = 0);
    /// Renders one frame on a fresh canvas and keeps its pixels.
    void renderFrame(int w = kW, int h = kH);
    void renderOn(SdlOffscreen& canvas);
    /// The pixel at (x, y) counted from the top-left, as windows do.
    Rgba at(int x, int y) const;

    Engine engine;
    Camera* camera = nullptr;
    std::vector<std::uint8_t> pixels;
    int frameW = 0, frameH = 0;

private:
    int spriteCount_ = 0;
};

}  // namespace boo::test
