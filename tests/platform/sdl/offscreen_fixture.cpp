/*
 * Sets up a small scene, draws it offscreen and lets tests look at single pixels. SetUp must run
 * first, since it adds the camera and the sprite roots; tests then add sprites and render. Each
 * successful render replaces the shared pixel buffer and frame size, and at() reads from these, so
 * it always answers for the latest frame read back.
 */
#include "tests/platform/sdl/offscreen_fixture.hpp"

#include <cstdlib>
#include <ostream>

namespace boo::test {

std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

::testing::AssertionResult near(Rgba got, Rgba want, int tol) {
    // All four channels must be within the tolerance on their own; a large error in one is not
    // averaged away by the others.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " is not " << want;
}

void OffscreenTest::SetUp() {
    engine.setScreenSize(kW, kH);
    // Text is drawn with the fonts cooked into the game's assets.
    engine.system<SpriteLibrary>().setRoots({BOO_COOKED_DIR});
    SceneNode& n = engine.activeScene().createNode("Camera");
    camera = &n.addComponent<Camera>();
    camera->orthographicSize = 5;
    camera->background = {0, 0, 0, 1};
}

const Sprite* OffscreenTest::solid(int w, int h, Rgba c) {
    // Four bytes per pixel. Channels are narrowed to a byte below, so values should lie within
    // 0..255.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<std::uint8_t>(c.r);
        rgba[i + 1] = static_cast<std::uint8_t>(c.g);
        rgba[i + 2] = static_cast<std::uint8_t>(c.b);
        rgba[i + 3] = static_cast<std::uint8_t>(c.a);
    }
    // The running number gives every sprite its own name, even when size and colour are the same.
    return engine.system<SpriteLibrary>().fromPixels("solid" + std::to_string(spriteCount_++), w, h, std::move(rgba));
}

SpriteView& OffscreenTest::spriteAt(const Sprite* s, Vec3 pos, Color color, int order) {
    SceneNode& n = engine.activeScene().createNode("Sprite");
    n.setPosition(pos);
    auto& v = n.addComponent<SpriteView>();
    v.sprite = s;
    v.color = color;
    v.sortingOrder = order;
    return v;
}

// The canvas lives only for this call, but the pixels stay readable because they are held in the
// fixture.
void OffscreenTest::renderFrame(int w, int h) {
    SdlOffscreen canvas(w, h);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    renderOn(canvas);
}

void OffscreenTest::renderOn(SdlOffscreen& canvas) {
    // A failed assertion leaves only this function, not the calling test, and the frame size then
    // keeps its earlier value.
    ASSERT_TRUE(canvas.render(engine.system<Renderer>()));
    ASSERT_TRUE(canvas.readPixels(pixels));
    frameW = canvas.width();
    frameH = canvas.height();
}

Rgba OffscreenTest::at(int x, int y) const {
    // Before the first render the frame size is 0 × 0, so any pixel asked for then is reported
    // here instead of being read from an empty buffer.
    if (x < 0 || y < 0 || x >= frameW || y >= frameH) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is off the frame";
        return {};
    }
    // Rows follow each other from the top, four bytes a pixel: (100, 60) on a frame 200 wide
    // starts at (60 × 200 + 100) × 4 = 48400.
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(frameW) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

}  // namespace boo::test
