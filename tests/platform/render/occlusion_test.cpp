// Which pixels later opaque pictures are sure to fill, and whether a picture lies
// wholly inside them.
#include "platform/render/occlusion.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace boo {
namespace {

TEST(Occluders, HideOnlyWhatTheyWhollyCover) {
    struct Case {
        const char* what;
        std::vector<PixelSpan> front;
        PixelSpan asked;
        bool hidden;
    };
    const Case cases[] = {
        {"nothing in front", {}, {10, 10, 20, 20}, false},
        {"one big cover", {{0, 0, 100, 100}}, {10, 10, 20, 20}, true},
        {"a cover one pixel short", {{0, 0, 100, 100}}, {10, 10, 101, 20}, false},
        {"the same rectangle", {{10, 10, 20, 20}}, {10, 10, 20, 20}, true},
        {"four walls side by side",
         {{0, 0, 25, 50}, {25, 0, 50, 50}, {50, 0, 75, 50}, {75, 0, 100, 50}},
         {0, 0, 100, 50},
         true},
        {"four walls with a slit between two",
         {{0, 0, 25, 50}, {26, 0, 50, 50}, {50, 0, 75, 50}, {75, 0, 100, 50}},
         {0, 0, 100, 50},
         false},
        {"overlapping covers in a cross and its corners",
         {{0, 10, 30, 20}, {10, 0, 20, 30}, {0, 0, 10, 10}, {20, 0, 30, 10}, {0, 20, 10, 30}, {20, 20, 30, 30}},
         {0, 0, 30, 30},
         true},
        {"a cross alone leaves its corners", {{0, 10, 30, 20}, {10, 0, 20, 30}}, {0, 0, 30, 30}, false},
        {"a hole in a frame",
         {{0, 0, 30, 10}, {0, 20, 30, 30}, {0, 10, 10, 20}, {21, 10, 30, 20}},
         {0, 0, 30, 30},
         false},
        {"off the screen: touches nothing", {}, {0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Occluders o;
        for (const PixelSpan& s : c.front) o.add(s);
        EXPECT_EQ(o.hides(c.asked), c.hidden);
    }
}

TEST(Occluders, PixelsAreCountedSafelyInsideAndOutside) {
    // A shape reaching 10.5..20.5 may touch pixels 10..20; a filled rectangle there is
    // sure to write 11..19 only (the squares inside it), and nothing off screen.
    PixelSpan touched = touchedPixels(10.5f, 10.5f, 20.5f, 20.5f, 100, 100);
    EXPECT_EQ(touched.x0, 10);
    EXPECT_EQ(touched.x1, 21);
    PixelSpan filled = filledPixels(10.5f, 10.5f, 20.5f, 20.5f, 100, 100);
    EXPECT_EQ(filled.x0, 11);
    EXPECT_EQ(filled.x1, 20);
    // Two walls meeting with a sliver of overlap fill every column between them.
    PixelSpan left = filledPixels(0, 0, 640.96f, 720, 1280, 720),
              right = filledPixels(639.04f, 0, 1280, 720, 1280, 720);
    EXPECT_EQ(left.x1, right.x0);
    // An edge a hair past a pixel's border leaves that pixel out.
    EXPECT_EQ(filledPixels(10.05f, 0, 20, 10, 100, 100).x0, 11);
    PixelSpan clipped = filledPixels(-50, -50, 500, 500, 100, 80);
    EXPECT_EQ(clipped.x0, 0);
    EXPECT_EQ(clipped.x1, 100);
    EXPECT_EQ(clipped.y1, 80);
    // Edges on the screen's own need no margin: the edge pixels' centres are inside.
    PixelSpan edges = filledPixels(0, 0, 100, 80, 100, 80);
    EXPECT_EQ(edges.x0, 0);
    EXPECT_EQ(edges.y0, 0);
    EXPECT_EQ(edges.x1, 100);
    EXPECT_EQ(edges.y1, 80);
    EXPECT_TRUE(touchedPixels(-30, -30, -5, -5, 100, 100).empty());
    EXPECT_TRUE(filledPixels(10.5f, 10, 11.5f, 40, 100, 100).empty()) << "too thin to be sure of any pixel";
}

}  // namespace
}  // namespace boo
