// A touch the phone takes away (a call, the app sent to the background) while a
// finger holds a toy in the real toy room.

#include "support/real_room.hpp"

using namespace boo;

namespace {

TEST(CancelledTouch, TheToyInTheFingerIsLetGoAndTheNextTouchPicksUpAgain) {
    test::RealRoom r("ToyandKitchenScene");
    SceneNode* glass = r.named("Glass1");
    ASSERT_NE(glass, nullptr);
    Vec2 from = r.centreOf(glass);
    r.press(from);
    ASSERT_EQ(ItemMover::selectedItem().get(), glass);
    r.drag(from + Vec2{-40, -30});
    r.drag(from + Vec2{-80, -60});
    ASSERT_TRUE(test::RealRoom::onDragLayer(glass));
    r.input().fingerCancel(0);
    r.frames(45);  // the release step and the landing
    EXPECT_FALSE(ItemMover::selectedItem()) << "nothing hangs in a finger that is gone";
    EXPECT_FALSE(test::RealRoom::onDragLayer(glass));
    EXPECT_NE(glass->parent(), nullptr) << "it landed somewhere, by the drop rules";
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_FALSE(CameraController::stop()) << "the room can slide again";

    // The next touch is a fresh pick-up, not spent on dropping the old toy.
    r.press(r.centreOf(glass));
    EXPECT_EQ(ItemMover::selectedItem().get(), glass);
    r.release(r.centreOf(glass));
    r.frames(45);
    EXPECT_FALSE(ItemMover::selectedItem());
}

TEST(CancelledTouch, ACancelledPanOfTheRoomLeavesTheCameraFree) {
    test::RealRoom r("ToyandKitchenScene");
    CameraController::stop() = true;  // something took the press and the touch was taken away
    r.press({800, 600});
    r.input().fingerCancel(0);
    r.frames();
    EXPECT_FALSE(CameraController::stop());
    SceneNode* cam = Camera::main()->node().alive() ? &Camera::main()->node() : nullptr;
    ASSERT_NE(cam, nullptr);
    float x0 = cam->position().x;
    r.press({800, 600});
    r.drag({500, 600});
    r.release({500, 600});
    EXPECT_NE(cam->position().x, x0) << "a later drag of the room pans it";
}

}  // namespace
