// Offscreen frames: pixels land where the camera says, in draw order, tinted by
// their colour; bad sprites show a placeholder; screenshots read back as drawn.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/render/line_view.hpp"
#include "platform/ui/ui.hpp"
#include "tests/platform/sdl/offscreen_fixture.hpp"

namespace boo::test {
namespace {

// Draws small scenes into memory through the offscreen fixture and checks single pixels of the
// result, at positions worked out by hand from the camera's scale. On the 200 px frame the camera
// shows ten units, so a unit is 20 px, while a picture has 100 px to the unit. A test places its
// nodes, calls renderFrame or renderOn, then reads with at() and near(). Sample points sit a few
// pixels inside or outside an edge, so rounding there cannot decide the outcome. Tests of
// SpriteLibrary's files write those files with renderToPng first.
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr Rgba kMagenta{255, 0, 255, 255};

using SdlRender = OffscreenTest;

// A folder of the test's own under the temporary folder, gone when the test ends.
struct TempDir {
    std::filesystem::path path;
    // The process id keeps two runs of the suite at the same moment out of each other's folder;
    // within one process the names themselves must differ.
    explicit TempDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, and a throw from a destructor
        // would end the whole test program.
        std::filesystem::remove_all(path, ec);
    }
};

// Writes a w × h PNG of one colour: the camera's clear colour, drawn offscreen. The
// camera clears to black again afterwards.
bool writeSolidPicture(Camera& camera, const std::filesystem::path& file, int w, int h, Color c, std::string& error) {
    // The render takes in the whole scene, so the file is one flat colour only while nothing
    // visible stands in it: call this before placing sprites. The background goes back to black
    // even when the write fails.
    camera.background = c;
    bool ok = renderToPng(Engine::current().system<Renderer>(), w, h, file.string(), error);
    camera.background = {0, 0, 0, 1};
    return ok;
}

TEST_F(SdlRender, SpriteFollowsTheCamera) {
    // 100 px at 100 px per unit: one unit, 20 px on screen.
    spriteAt(solid(100, 100, kRed), {0, 0, 0});
    struct Case {
        Vec3 camera;
        int spriteX, spriteY;  // where the sprite's centre lands, from the top-left
    };
    // A camera 2 units to the right moves the sprite 2 × 20 = 40 px left, from 100 to 60. One 1.5
    // units up moves it 30 px down, to 130, since pixel rows count from the top.
    for (Case c : {Case{{0, 0, -10}, 100, 100}, Case{{2, 0, -10}, 60, 100}, Case{{0, 1.5f, -10}, 100, 130}}) {
        SCOPED_TRACE(testing::Message() << "camera at " << c.camera.x << ", " << c.camera.y);
        camera->node().setPosition(c.camera);
        renderFrame();
        EXPECT_TRUE(near(at(c.spriteX, c.spriteY), kRed));
        // The sprite reaches 10 px from its centre, so 8 px is still inside and 12 px is outside.
        EXPECT_TRUE(near(at(c.spriteX + 8, c.spriteY - 8), kRed));
        EXPECT_TRUE(near(at(c.spriteX + 12, c.spriteY), kBackground));
        EXPECT_TRUE(near(at(c.spriteX, c.spriteY + 12), kBackground));
    }
}

TEST_F(SdlRender, TurnAboutYNarrowsTheSprite) {
    SpriteView& v = spriteAt(solid(200, 100, kRed), {0, 0, 0});  // 40 × 20 px
    struct Case {
        float degrees;
        int width;
    };
    // The width shrinks with the cosine of the turn: 40 × cos 60° = 20 px, the same for either
    // direction.
    for (Case c : {Case{0, 40}, Case{60, 20}, Case{-60, 20}}) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
        v.node().setEulerAngles({0, c.degrees, 0});
        renderFrame();
        // Counts the red columns along the middle row and keeps the first. With no red at all,
        // first stays -1 and both checks fail.
        int red = 0, first = -1;
        for (int x = 0; x < kW; ++x)
            if (near(at(x, 100), kRed, 40)) {
                ++red;
                if (first < 0) first = x;
            }
        EXPECT_NEAR(red, c.width, 2);
        EXPECT_NEAR(first, 100 - c.width / 2, 2) << "the turn keeps the sprite centred";
    }
}

TEST_F(SdlRender, DrawOrderDecidesWhichColourWins) {
    struct Case {
        const char* redLayer;
        int redOrder;
        const char* greenLayer;
        int greenOrder;
        Rgba winner;
    };
    const Case cases[] = {
        {"Default", 0, "Default", 1, kGreen},   {"Default", 1, "Default", 0, kRed},
        {"Default", 0, "Default", 0, kGreen},    // a tie: later in the tree draws on top
        {"Foreground", 0, "Default", 10, kRed},  // the layer counts before the order
        {"Default", 5, "Background", 50, kRed},
    };
    // Red covers columns 90 to 110 and green, 0.25 units to the right, 95 to 115. Pixel 103 is in
    // both, 93 in red alone and 113 in green alone, so the last two show that both sprites were
    // drawn whoever wins. Red is created first, which is why green takes the tie.
    SpriteView& red = spriteAt(solid(100, 100, kRed), {0, 0, 0});
    SpriteView& green = spriteAt(solid(100, 100, kGreen), {0.25f, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "red " << c.redLayer << "/" << c.redOrder << ", green " << c.greenLayer
                                        << "/" << c.greenOrder);
        // The same two views are given new layers and orders between frames, so an order kept from
        // the frame before would fail the next case.
        red.sortingLayer = c.redLayer;
        red.sortingOrder = c.redOrder;
        green.sortingLayer = c.greenLayer;
        green.sortingOrder = c.greenOrder;
        renderFrame();
        EXPECT_TRUE(near(at(103, 100), c.winner));  // both cover it
        EXPECT_TRUE(near(at(93, 100), kRed));       // only red
        EXPECT_TRUE(near(at(113, 100), kGreen));    // only green
    }
}

TEST_F(SdlRender, ColourTintsAndFades) {
    SpriteView& v = spriteAt(solid(100, 100, kWhite), {0, 0, 0});
    struct Case {
        Color color;
        Rgba want;
    };
    // The picture is white, so the tint comes through unchanged: blue at alpha 0.5 over black
    // gives 255 × 0.5, about 128.
    const Case cases[] = {
        {{1, 0, 0, 1}, kRed},
        {{0, 0, 1, 0.5f}, {0, 0, 128, 255}},  // half over black
        {{1, 1, 1, 0}, kBackground},          // alpha 0 draws nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.color.a);
        v.color = c.color;
        renderFrame();
        EXPECT_TRUE(near(at(100, 100), c.want));
    }
}

TEST_F(SdlRender, TranslucentPixelsBlendOverWhatIsBehind) {
    spriteAt(solid(100, 100, kBlue), {0, 0, 0}, {1, 1, 1, 1}, 0);
    // Order 1 puts this one in front. The alpha is in its pixels, 128 / 255 or about 0.502, and
    // not in the view's colour: red comes to 128, and the blue behind keeps 255 × 0.498 = 127.
    spriteAt(solid(100, 100, {255, 0, 0, 128}), {0, 0, 0}, {1, 1, 1, 1}, 1);
    renderFrame();
    EXPECT_TRUE(near(at(100, 100), {128, 0, 127, 255}, 4));
}

TEST_F(SdlRender, FlatLineLandsOnItsPoints) {
    SceneNode& n = engine.activeScene().createNode("Thread");
    auto& line = n.addComponent<LineView>();
    // x from -3 to 3 is columns 40 to 160. Half of the 10 px width on each side of row 140 gives
    // rows 135 to 145, so row 143 is on the line while 132 and 148 are past its edges.
    line.points = {{-3, -2, 0}, {3, -2, 0}};
    line.startWidth = line.endWidth = 0.5f;  // 10 px
    line.startColor = line.endColor = {0, 0, 1, 1};
    renderFrame();
    // World y -2 is 40 px below the centre.
    EXPECT_TRUE(near(at(100, 140), kBlue));
    EXPECT_TRUE(near(at(50, 143), kBlue));
    EXPECT_TRUE(near(at(100, 148), kBackground));
    EXPECT_TRUE(near(at(100, 132), kBackground));
    EXPECT_TRUE(near(at(30, 140), kBackground));  // x -3.5: past the end
}

TEST_F(SdlRender, UnreadableSpriteDrawsPlaceholder) {
    auto dir = std::filesystem::temp_directory_path() / ("boo-sdl-broken-" + std::to_string(::getpid()));
    // The braces around the stream below close it, so the file is written out before the renderer
    // reads it. Its text begins with the PNG signature, so a look at the first bytes alone would
    // take it for a picture.
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "broken.png") << "\x89PNG\r\n\x1a\nthis is no picture"; }
    auto sprite = [](std::uint64_t id) {
        Sprite s;
        s.width = s.height = 100;
        s.id = id;
        return s;
    };
    // Four ways to have no picture: a file that is not there, one that cannot be decoded, 7 bytes
    // of pixels where 100 × 100 × 4 = 40000 are due, and neither file nor pixels. The view is
    // given plain pointers, so these locals must outlive the frames that draw them.
    Sprite missing = sprite(900001), broken = sprite(900002), wrongSize = sprite(900003), empty = sprite(900004);
    missing.file = dir / "no-such-file.png";
    broken.file = dir / "broken.png";
    wrongSize.pixels = std::make_shared<const std::vector<std::uint8_t>>(7, 255);
    SpriteView& v = spriteAt(nullptr, {0, 0, 0});
    for (const Sprite* s : {&missing, &broken, &wrongSize, &empty}) {
        SCOPED_TRACE(testing::Message() << "sprite " << s->id);
        v.sprite = s;
        renderFrame();
        EXPECT_TRUE(near(at(100, 100), kMagenta));
        // 100 px of sprite are 20 px on screen, so 15 px below the centre is outside; a
        // placeholder of some larger fixed size would show here.
        EXPECT_TRUE(near(at(100, 115), kBackground)) << "the placeholder keeps the sprite's size";
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SdlRender, ScreenshotReadsBackAsASprite) {
    auto dir = std::filesystem::temp_directory_path() / ("boo-sdl-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Red top-left quadrant, green bottom-right, blue elsewhere.
    camera->background = {0, 0, 1, 1};
    // A picture of one unit scaled by 5 is 100 px on screen, so each sprite fills a quadrant: red
    // around pixel (50, 50), green around (150, 150).
    SpriteView& red = spriteAt(solid(100, 100, kRed), {-2.5f, 2.5f, 0});
    SpriteView& green = spriteAt(solid(100, 100, kGreen), {2.5f, -2.5f, 0});
    red.node().setLocalScale({5, 5, 1});
    green.node().setLocalScale({5, 5, 1});
    std::string error;
    ASSERT_TRUE(renderToPng(engine.system<Renderer>(), kW, kH, (dir / "shot.png").string(), error)) << error;

    // The shot is next drawn in this same scene. With these two still on, or the background still
    // blue, the colours checked below could come from them and not from the file.
    red.node().setActive(false);
    green.node().setActive(false);
    camera->background = {0, 0, 0, 1};
    auto& library = engine.system<SpriteLibrary>();
    library.setRoots({dir});
    const Sprite* shot = library.get("shot");
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->width, kW);
    spriteAt(shot, {0, 0, 0});  // 200 px: 40 px on screen, centred
    renderFrame();
    // The shot spans pixels 80 to 120 both ways, so these are the middles of its quadrants. Red
    // and green share one diagonal and blue has the other: a picture flipped along one axis would
    // put blue where red is expected.
    EXPECT_TRUE(near(at(90, 90), kRed, 8));
    EXPECT_TRUE(near(at(110, 110), kGreen, 8));
    EXPECT_TRUE(near(at(110, 90), kBlue, 8));
    EXPECT_TRUE(near(at(90, 110), kBlue, 8));
    EXPECT_TRUE(near(at(100, 125), kBackground));

    // Nothing has made the folder no-dir, so the file cannot be written, and the failure must come
    // back as false with a message.
    EXPECT_FALSE(renderToPng(engine.system<Renderer>(), kW, kH, (dir / "no-dir" / "x.png").string(), error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(dir);
}

// Big screens switch to the twice-as-large pictures; sprites handed out before keep
// drawing (nothing holding one is left with a freed sprite).
TEST_F(SdlRender, HighDensityKeepsEarlierSpritesValid) {
    TempDir dir("boo-sdl-hd");
    std::string error;
    ASSERT_TRUE(writeSolidPicture(*camera, dir.path / "pic.png", 40, 40, {1, 0, 0, 1}, error)) << error;
    ASSERT_TRUE(writeSolidPicture(*camera, dir.path / "pic@2x.png", 80, 80, {0, 1, 0, 1}, error)) << error;
    auto& library = engine.system<SpriteLibrary>();
    library.setRoots({dir.path});
    const Sprite* before = library.get("pic");
    ASSERT_NE(before, nullptr);
    // The first sprite has to be fetched before this call: the change of height must leave that
    // pointer readable, with its path and size as they were.
    library.setScreenHeight(2160);
    EXPECT_EQ(before->path, "pic");
    EXPECT_EQ(before->width, 40);
    SpriteView& old = spriteAt(before, {-3, 0, 0});
    const Sprite* after = library.get("pic");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->width, 40) << "sizes stay those of the small picture";
    SpriteView& now = spriteAt(after, {3, 0, 0});
    // 40 px at scale 2 is 0.8 units, 16 px on screen, centred 60 px to each side of the middle.
    // Red on the left shows the early sprite still drawing the small file, green on the right the
    // later one drawing the 80 px file.
    old.node().setLocalScale({2, 2, 1});
    now.node().setLocalScale({2, 2, 1});
    renderFrame();
    EXPECT_TRUE(near(at(kW / 2 - 60, kH / 2), kRed, 8));
    EXPECT_TRUE(near(at(kW / 2 + 60, kH / 2), kGreen, 8));
}

// A screen smaller than the art's holds each picture scaled down, in twelfths; the
// picture keeps its place, size and colour on screen.
TEST_F(SdlRender, SmallScreensHoldPicturesAtTheirDensity) {
    TempDir dir("boo-sdl-density");
    std::string error;
    ASSERT_TRUE(writeSolidPicture(*camera, dir.path / "pic.png", 300, 150, {1, 0, 0, 1}, error)) << error;
    auto& library = engine.system<SpriteLibrary>();
    library.setRoots({dir.path});
    struct Case {
        int height;
        float scale;
    };
    // The cases fit height / 1080 rounded up to a twelfth, kept between 4/12 and 1. For 480 that
    // is 5.33 twelfths, so 6; for 1000 it is 11.1, so the full 12; for 100 it is 1.1, raised to 4.
    for (Case c : {Case{2160, 1}, Case{1080, 1}, Case{1000, 1}, Case{900, 10 / 12.0f}, Case{720, 8 / 12.0f},
                   Case{480, 6 / 12.0f}, Case{100, 4 / 12.0f}}) {
        library.setScreenHeight(c.height);
        const Sprite* s = library.get("pic");
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->loadScale, c.scale) << c.height << " px";
        EXPECT_EQ(s->width, 300) << "sizes stay the file's";
    }
    std::size_t bytes[2] = {};
    for (int i = 0; i < 2; ++i) {
        library.setScreenHeight(i == 0 ? 1080 : 720);
        // Each round draws on a canvas of its own, so the second atlasBytes reading does not
        // include the first round's texels.
        SdlOffscreen canvas(kW, kH);
        ASSERT_TRUE(canvas.ok()) << canvas.error();
        SpriteView& v = spriteAt(library.get("pic"), {0, 0, 0});  // 60 × 30 px
        renderOn(canvas);
        SCOPED_TRACE(i == 0 ? "1080 px" : "720 px");
        // The picture ends 30 px to each side of the centre and 15 px above and below it. These
        // points are 2 px inside the edges and the next four 2 px outside, at both densities.
        for (auto [x, y] : {std::pair{-28, -13}, std::pair{28, 13}, std::pair{0, 0}})
            EXPECT_TRUE(near(at(kW / 2 + x, kH / 2 + y), kRed, 8)) << x << ", " << y;
        for (auto [x, y] : {std::pair{-32, 0}, std::pair{32, 0}, std::pair{0, -17}, std::pair{0, 17}})
            EXPECT_TRUE(near(at(kW / 2 + x, kH / 2 + y), kBackground, 8)) << x << ", " << y;
        bytes[i] = canvas.backend().atlasBytes();
        // Without this the first round's sprite would still be in the scene when the second canvas
        // is drawn. The reference v must not be used after it.
        v.node().destroy();
        engine.frame(1 / 60.f);
    }
    EXPECT_LT(bytes[1], bytes[0]) << "the small screen's atlas holds fewer texels";
}

TEST_F(SdlRender, OffscreenRejectsImpossibleSizes) {
    std::vector<std::uint8_t> px;
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{100000, 10}}) {
        // A bad size does not throw: the canvas is still an object, with ok() false and a message
        // in error(), and rendering on it must return false.
        SdlOffscreen canvas(w, h);
        EXPECT_FALSE(canvas.ok());
        EXPECT_FALSE(canvas.error().empty());
        EXPECT_FALSE(canvas.render(engine.system<Renderer>()));
        EXPECT_FALSE(renderToPixels(engine.system<Renderer>(), w, h, px));
    }
}

TEST_F(SdlRender, ScreenshotSizeRulesTheFrameAndIsPutBack) {
    spriteAt(solid(100, 100, kRed), {0, 0, 0});
    // 400 px tall: 40 px per unit, the sprite covers 40 px around the centre (200, 100).
    ASSERT_TRUE(renderToPixels(engine.system<Renderer>(), 400, 200, pixels));
    // The call above fills the fixture's pixels directly, so the frame size that goes with them is
    // set by hand before at() reads them.
    frameW = 400;
    frameH = 200;
    EXPECT_TRUE(near(at(200, 100), kRed));
    // The scale follows the height: 200 px over ten units is 20 px per unit, so the sprite ends 10
    // px from the centre and 15 px is past it.
    EXPECT_TRUE(near(at(215, 100), kBackground));
    EXPECT_EQ(engine.screenWidth(), kW);
    EXPECT_EQ(engine.screenHeight(), kH);
}

class SdlText : public OffscreenTest {
protected:
    struct Box {
        // Starts inside out, so the first pixel found sets all four edges through min and max. The
        // edges are inclusive, and x1 stays -1 when nothing was found.
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        bool empty() const { return x1 < 0; }
    };
    // The tolerance of 30 leaves out the faintest rim of smoothed letters, which would otherwise
    // widen the box.
    Box inked() const {
        Box b;
        for (int y = 0; y < frameH; ++y)
            for (int x = 0; x < frameW; ++x)
                if (!near(at(x, y), kBackground, 30)) {
                    b.x0 = std::min(b.x0, x);
                    b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x);
                    b.y1 = std::max(b.y1, y);
                }
        return b;
    }
};

TEST_F(SdlText, TextSitsInItsBoxByAlignment) {
    SdlOffscreen canvas(kW, kH);
    ASSERT_TRUE(canvas.ok());
    if (!canvas.backend().hasFont()) GTEST_SKIP() << "no font installed";
    TextAlign align = TextAlign::Left;
    Color color{1, 1, 1, 1};
    const ScreenRect box{20, 80, 160, 40};
    // The overlay is added once and captures by reference, so later changes to align and color
    // reach the next frame. It may run only while these locals are alive.
    engine.system<Renderer>().addOverlay(
        [&](DrawContext& ctx) { ctx.backend().drawText("Boo", box, 30, color, align); });

    struct Case {
        TextAlign align;
        int lo, hi;  // where the text's middle may be
    };
    // The box runs from x 20 to 180 with its middle at 100. Centred text must be within 5 px of
    // that; left and right text must have its middle at least 30 px to its own side.
    for (Case c : {Case{TextAlign::Left, 20, 70}, Case{TextAlign::Center, 95, 105}, Case{TextAlign::Right, 130, 180}}) {
        SCOPED_TRACE(testing::Message() << "align " << static_cast<int>(c.align));
        align = c.align;
        renderOn(canvas);
        Box b = inked();
        ASSERT_FALSE(b.empty());
        EXPECT_GE(b.x0, 20);
        EXPECT_LE(b.x1, 180);
        EXPECT_GE(b.y0, 80);
        EXPECT_LE(b.y1, 120);
        EXPECT_GE((b.x0 + b.x1) / 2, c.lo);
        EXPECT_LE((b.x0 + b.x1) / 2, c.hi);
        EXPECT_GT(b.x1 - b.x0, 20) << "30 px text is more than a speck";
    }

    color.a = 0;
    renderOn(canvas);
    EXPECT_TRUE(inked().empty()) << "alpha 0 draws nothing";
}

TEST_F(SdlText, LongTextShrinksIntoANarrowBox) {
    SdlOffscreen canvas(kW, kH);
    ASSERT_TRUE(canvas.ok());
    if (!canvas.backend().hasFont()) GTEST_SKIP() << "no font installed";
    const ScreenRect box{80, 90, 40, 20};
    engine.system<Renderer>().addOverlay([&](DrawContext& ctx) {
        // Twenty letters at 30 px are far wider than the 40 px box, and 30 px is also more than
        // its height of 20, so the text fits only if it is made smaller.
        ctx.backend().drawText("Supercalifragilistic", box, 30, {1, 1, 1, 1}, TextAlign::Center);
    });
    renderOn(canvas);
    Box b = inked();
    ASSERT_FALSE(b.empty());
    EXPECT_GE(b.x0, 80);
    EXPECT_LE(b.x1, 120);
    EXPECT_GE(b.y0, 90);
    EXPECT_LE(b.y1, 110);
}

}  // namespace
}  // namespace boo::test

namespace boo::test {
namespace {

// A room background is far wider than the screen and reaches past its edges; every
// column must still show the part of the picture the camera looks at (big triangles
// overflow the software renderer's arithmetic unless they are clipped first).
TEST_F(SdlRender, AWidePictureReachingPastTheEdgesMapsEveryColumn) {
    // 4000×1200 px (40×12 units) in ten stripes of ten colours, on a 1600×720 canvas
    // (72 px per unit): the picture is 2880 px wide and taller than the screen.
    const int w = 4000, h = 1200;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    // For stripes 0 to 9 all three values stay within a byte. Red alone differs by 25 between
    // neighbours, well over the tolerance of 8, so a column showing the wrong neighbour fails.
    auto stripe = [](int i) { return Rgba{(i * 25) % 256, (i * 70) % 256, 255 - i * 20, 255}; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = stripe(x / 400);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            p[3] = 255;
        }
    const Sprite* wide = engine.system<SpriteLibrary>().fromPixels("wide", w, h, std::move(px));
    spriteAt(wide, {0, 0, 0});
    // The view reaches 11.1 units to each side. At 0 and 7.5 the picture, from -20 to 20, runs
    // past both screen edges; at -13 its left end is on screen.
    for (float camX : {0.0f, 7.5f, -13.0f}) {
        camera->node().setPosition({camX, 0, -10});
        renderFrame(1600, 720);
        for (int x = 5; x < 1600; x += 120) {
            // The world x of the pixel's centre, then its stripe, 4 units wide and counted from
            // -20. With the camera at 0, pixel 5 is at -11.03, which is 8.97 / 4 = 2.24, so stripe
            // 2.
            float world = camX + (static_cast<float>(x) + 0.5f - 800) / 72;
            int stripeIndex = static_cast<int>((world + 20) / 4);
            // The cast rounds toward zero, so a column left of the picture gets a fraction of zero
            // or less. The check below then skips it, and stripe() is not asked for a negative
            // index.
            float inStripe = (world + 20) / 4 - static_cast<float>(stripeIndex);
            if (inStripe < 0.05f || inStripe > 0.95f) continue;  // too near a seam to judge
            for (int y : {3, 360, 716})
                EXPECT_TRUE(near(at(x, y), stripe(stripeIndex), 8)) << "camera " << camX << ", pixel " << x << "," << y;
        }
    }
}

// On-screen pictures stand the right way up, and a filled image shows its left part.
TEST_F(SdlRender, ControlsDrawTheirPicturesUpright) {
    const int w = 20, h = 20;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            bool top = y < h / 2;  // the first rows of a picture are its top
            p[0] = top ? 255 : 0;
            p[1] = 0;
            p[2] = top ? 0 : 255;
            p[3] = 255;
        }
    const Sprite* pic = engine.system<SpriteLibrary>().fromPixels("updown", w, h, std::move(px));
    engine.system<Ui>();  // the controls draw as the renderer's overlay
    SceneNode& canvas = engine.activeScene().createNode("Canvas");
    // The reference resolution is the frame's own size, so the 200 × 200 image covers the whole
    // frame and the rows below can be read as picture halves.
    canvas.addComponent<UiCanvas>().referenceResolution = {200, 200};
    SceneNode& n = canvas.createChild("Picture");
    n.addComponent<UiRect>().size = {200, 200};
    auto& img = n.addComponent<UiImage>();
    img.sprite = pic;
    renderFrame();
    EXPECT_TRUE(near(at(100, 20), {255, 0, 0, 255}, 8)) << "top";
    EXPECT_TRUE(near(at(100, 180), {0, 0, 255, 255}, 8)) << "bottom";
    // Half filled, the image ends at column 100, so 50 still shows the picture and 150 does not.
    img.filled = true;
    img.setFillAmount(0.5f);
    renderFrame();
    EXPECT_TRUE(near(at(50, 20), {255, 0, 0, 255}, 8));
    EXPECT_TRUE(near(at(150, 20), kBackground, 8)) << "the unfilled right half shows what is behind";
}

}  // namespace
}  // namespace boo::test
