// What may look different from the last frame: new, gone and reordered things are
// damage; things kept in their order are not.
#include "platform/render/damage.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace boo {
namespace {

// Builds one entry of a frame's draw list: the key tells one drawn thing from another, and the
// corners run from the first pixel to one past the last, so 30 to 40 is ten pixels wide.
DrawnItem item(std::uint64_t key, int x0, int y0, int x1, int y1) { return {key, {x0, y0, x1, y1}}; }

TEST(DamageTracker, DamageIsWhatIsNewGoneOrMovedInTheOrder) {
    const std::vector<DrawnItem> before = {item(1, 0, 0, 100, 100), item(2, 10, 10, 20, 20), item(3, 30, 30, 40, 40),
                                           item(4, 50, 50, 60, 60)};
    struct Case {
        const char* what;
        std::vector<DrawnItem> after;
        bool whole;
        PixelSpan rect;
    };
    // Expected rectangles enclose the areas of everything gone and everything new. In the moved
    // case key 3 disappears from x 30..40 and key 5 appears at 32..42, both within y 30..40, which
    // gives {30, 30, 42, 40}.
    const Case cases[] = {
        {"nothing changed", before, false, {}},
        {"one moved on screen",
         {item(1, 0, 0, 100, 100), item(2, 10, 10, 20, 20), item(5, 32, 30, 42, 40), item(4, 50, 50, 60, 60)},
         false,
         {30, 30, 42, 40}},
        {"one gone",
         {item(1, 0, 0, 100, 100), item(2, 10, 10, 20, 20), item(4, 50, 50, 60, 60)},
         false,
         {30, 30, 40, 40}},
        {"one new on top",
         [&] {
             auto v = before;
             v.push_back(item(6, 70, 70, 75, 80));
             return v;
         }(),
         false,
         {70, 70, 75, 80}},
        // One of the two keeps its place among the rest; the other is redrawn.
        {"two swapped in the order",
         {item(1, 0, 0, 100, 100), item(3, 30, 30, 40, 40), item(2, 10, 10, 20, 20), item(4, 50, 50, 60, 60)},
         false,
         {30, 30, 40, 40}},
        {"the same thing twice, one of them new",
         {item(1, 0, 0, 100, 100), item(2, 10, 10, 20, 20), item(2, 10, 10, 20, 20), item(3, 30, 30, 40, 40),
          item(4, 50, 50, 60, 60)},
         false,
         {10, 10, 20, 20}},
        {"the backdrop changed: most of the screen", {item(7, 0, 0, 100, 100), item(2, 10, 10, 20, 20)}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tracker for each case, so the first call has no earlier frame to compare with
        // and the second is compared with `before` alone.
        DamageTracker t;
        EXPECT_TRUE(t.next(before, 100, 100, 0).whole) << "the first frame is drawn whole";
        DamageTracker::Damage d = t.next(c.after, 100, 100, 0);
        ASSERT_EQ(d.whole, c.whole);
        // With a whole redraw the rectangle carries no expectation; the table leaves it at its
        // default.
        if (c.whole) continue;
        EXPECT_EQ(d.rect.x0, c.rect.x0);
        EXPECT_EQ(d.rect.y0, c.rect.y0);
        EXPECT_EQ(d.rect.x1, c.rect.x1);
        EXPECT_EQ(d.rect.y1, c.rect.y1);
    }
}

TEST(DamageTracker, ANewSizeClearColourOrLostFrameIsDrawnWhole) {
    const std::vector<DrawnItem> frame = {item(1, 0, 0, 10, 10)};
    DamageTracker t;
    // Only primes the tracker; the next call then differs in nothing.
    t.next(frame, 100, 100, 0);
    EXPECT_FALSE(t.next(frame, 100, 100, 0).whole);
    EXPECT_TRUE(t.next(frame, 120, 100, 0).whole) << "resized";
    EXPECT_TRUE(t.next(frame, 120, 100, 9).whole) << "another clear colour";
    // Repeating the last frame first shows that the new size and colour were remembered, so the
    // whole redraw below can come only from forget().
    EXPECT_FALSE(t.next(frame, 120, 100, 9).whole);
    t.forget();
    EXPECT_TRUE(t.next(frame, 120, 100, 9).whole) << "the kept frame is gone";
}

}  // namespace
}  // namespace boo
