/*
 * Drives the input system with finger and back-key events and checks what the game sees frame by
 * frame. Events are queued as they are reported and take effect when a frame runs, so tests report
 * first, step the world, then read touches and the pointer. The world's press and drag helpers
 * step a frame themselves, while raw finger calls need an explicit one. The last test checks which
 * links may be opened.
 */
#include <gtest/gtest.h>

#include "platform/services/device.hpp"
#include "support/world.hpp"

using namespace boo;

namespace {

TEST(Touches, PhasesFollowTheFingerAndAQuickTapSpansTwoFrames) {
    test::World w;
    Input& in = w.input();
    in.fingerDown(0, {10, 10});
    in.fingerUp(0, {10, 10});  // same frame: the end waits
    w.frames();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.pointerDown());
    w.frames();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
    // An ended touch is visible for one frame and gone in the next.
    w.frames();
    EXPECT_EQ(in.touchCount(), 0);

    w.press({5, 5});
    // The press already used up the Began frame, so one more frame without movement gives
    // Stationary.
    w.frames();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    w.drag({6, 5});
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.pointerPosition(), (Vec3{6, 5, 0}));
    in.fingerCancel(0);
    w.frames();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(in.pointerUp()) << "a cancel ends the primary pointer";
}

TEST(Touches, IndexZeroIsTheEarliestFingerAndASecondFingerLeavesThePointerAlone) {
    test::World w;
    Input& in = w.input();
    w.press({1, 1});
    in.fingerDown(1, {50, 50});
    w.frames();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).fingerId, 0);
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(in.pointerDown());
    EXPECT_EQ(in.pointerPosition(), (Vec3{1, 1, 0}));
    // Finger 1 is still down when multi-touch goes off and lifts before the next frame, so its end
    // must not show up as a pointer release.
    in.setMultiTouchEnabled(false);
    in.fingerUp(1, {50, 50});
    w.frames();
    EXPECT_EQ(in.touchCount(), 1) << "with multi-touch off only the first finger is seen";
    EXPECT_FALSE(in.pointerUp());
    w.release({1, 1});
    w.frames();
    in.setMultiTouchEnabled(true);
    in.fingerDown(1, {50, 50});  // the second finger is now the only one: it leads
    w.frames();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_EQ(in.touch(0).fingerId, 1);
}

TEST(Touches, ASecondDownForAFingerStillDownEndsTheOldTouchFirst) {
    test::World w;
    Input& in = w.input();
    w.press({10, 10});
    // This makes (20, 10) the last known position, which the forced end must report instead of the
    // new down's (300, 200).
    w.drag({20, 10});
    // The binding lost the lift: the same finger goes down again elsewhere.
    in.fingerDown(0, {300, 200});
    w.frames();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended) << "the old touch ends first";
    EXPECT_EQ(in.touch(0).position, (Vec2{20, 10})) << "where it was last seen";
    EXPECT_TRUE(in.pointerUp());
    w.frames();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.pointerDown());
    EXPECT_EQ(in.pointerPosition(), (Vec3{300, 200, 0}));

    // Two downs within one frame, then ordinary taps: every finger still answers.
    in.fingerUp(0, {300, 200});
    w.frames(2);
    in.fingerDown(0, {1, 1});
    in.fingerDown(0, {2, 2});
    // Three frames are needed: the touch at (1, 1) begins, then ends, then the one at (2, 2)
    // begins.
    w.frames(3);
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), (Vec3{2, 2, 0}));
    // Each repeated down needs an end and a begin, so 50 of them played one by one would take
    // about 100 frames. Far fewer run here, so the empty queue below shows that the backlog does
    // not grow with the mashing.
    for (int i = 0; i < 50; ++i) {
        in.fingerDown(0, {5, 5});  // a mashing binding that never reports a lift
        w.frames();
    }
    w.frames(2);
    in.fingerUp(0, {5, 5});
    w.frames(2);
    EXPECT_EQ(in.touchCount(), 0) << "nothing is left waiting";
    EXPECT_EQ(in.queuedEvents(), 0u);
    w.press({7, 7});
    EXPECT_TRUE(in.pointerDown());
    in.fingerDown(1, {70, 70});
    w.frames();
    EXPECT_EQ(in.touchCount(), 2);
}

TEST(Touches, BackKeyDownHeldUp) {
    test::World w;
    Input& in = w.input();
    in.backKey(true);
    in.backKey(false);  // in one frame: the release waits for the next
    w.frames();
    EXPECT_TRUE(in.backDown());
    EXPECT_TRUE(in.backHeld());
    w.frames();
    EXPECT_TRUE(in.backUp());
    EXPECT_FALSE(in.backHeld());
}

TEST(DeviceUrls, OnlyHttpsAndTheStoreLinkOpen) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true}, {"market://details?id=com.boohouse.toyhouse", true},
        {"http://example.org/", false},        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},        {"https://user@evil.example/", false},
        {"https://exa mple.org/", false},      {"market://details?id=com.x&referrer=y", false},
        {"market://details?id=", false},
    };
    for (auto& c : cases) EXPECT_EQ(isOpenableUrl(c.url), c.ok) << c.url;
    EXPECT_EQ(storeLink("com.boohouse.toyhouse"), "market://details?id=com.boohouse.toyhouse");
    // Escaping & and = keeps the whole text inside the id parameter. The check on the next line
    // still refuses the result, so building a link does not make it openable.
    EXPECT_EQ(storeLink("a&b=c"), "market://details?id=a%26b%3Dc");
    EXPECT_FALSE(isOpenableUrl(storeLink("a&b=c")));
}

}  // namespace
