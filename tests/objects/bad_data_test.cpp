// Scene data with pieces missing or gone: the scripts carry on with safe choices.

#include <gtest/gtest.h>

#include "objects/action_handler.hpp"
#include "objects/interactable_event_handler.hpp"
#include "objects/placing_object_data_event_handler.hpp"
#include "rooms.hpp"

using namespace boo;
using test::Sandbox;

namespace {

// The toy and scripts get no sprites, clips, points or particles, and each is then driven through
// calls that would normally use them. The test passes as long as nothing crashes, the lock ends up
// free and no toy is picked.
TEST(BadData, ScriptsOnBareNodesDoNothingHarmful) {
    Sandbox r;
    SceneNode& bare = r.room->createChild("Bare");
    auto& toy = bare.addComponent<Interactable>();
    toy.isAlreadyOnGround = true;
    toy.isLoopType = true;  // with no clips to loop
    r.room->createChild("Area").addComponent<PlacingObjectData>().UseAnimattorOfParent = true;
    r.room->createChild("Fx").addComponent<InteractableEventHandler>();
    r.room->createChild("Slot").addComponent<PlacingObjectDataEventHandler>();
    r.room->createChild("Action").addComponent<ActionHandler>();
    r.begin();
    r.frames(3);
    EXPECT_LT(toy.GetHighestSortingOrderTapping(), -100) << "nothing drawn: never picked";
    toy.PlayLoopSound();
    toy.DetectNearestGround(true);
    r.seconds(0.6f);
    // The lock is taken by hand because no finger carried the toy. The three calls after it must
    // free it, although the toy has no area to land in.
    ItemMover::pressLock().take(toy.node());
    toy.InteractedWith();
    toy.ChangeMySortingOrderAccordingToWorld();
    toy.ResetMe();
    EXPECT_FALSE(ItemMover::pressLock().held());
    r.pressAt({0, 0, 0});
    EXPECT_FALSE(ItemMover::selectedItem());
}

// Both areas cover the drop spot, and the one that is gone comes first in the toy's list. Without
// the shelf's middle point, the points at x -1 and 1 are equally far from the drop at x 0, so
// index 0 wins.
TEST(BadData, AnAreaOrPointThatIsGoneIsPassedOver) {
    Sandbox r;
    PlacingObjectData& gone = r.area("Gone", {0, 1, 0}, {3, 0.6f}, {{0, 0, 0}});
    PlacingObjectData& shelf = r.area("Shelf", {0, 1, 0}, {3, 0.6f}, {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    Interactable& t = r.toy("Toy", {-6, -3, 0}, {0.6f, 0.6f});
    r.accepts(t, {&gone, &shelf});
    r.begin();
    // Destroying comes after the lists were filled, so the toy still lists the area and the shelf
    // still has a slot for the point.
    gone.node().destroy();
    shelf.arrayOfPoints[1]->destroy();
    r.frames();
    r.drop(t.node(), {0, 1, 0});
    EXPECT_EQ(t.node().parent(), shelf.arrayOfPoints[0].get()) << "the nearer point left";
    EXPECT_FALSE(ItemMover::pressLock().held());
}

TEST(BadData, ACharacterTaggedToyWithoutVoicesIsPickedUpSilently) {
    Sandbox r;
    Interactable& t = r.toy("Kid", {0, -3, 0});
    t.node().setTag("Character");
    t.tappingSound = r.clip("sounds/tap");
    r.begin();
    r.pressAt({0, -3, 0});
    EXPECT_EQ(ItemMover::selectedItem().get(), &t.node());
    EXPECT_TRUE(r.sounds().empty());
}

TEST(BadData, AToyThatVanishesWhileItSlidesLeavesNoPressLockBehind) {
    Sandbox r;
    PlacingObjectData& shelf = r.area("Shelf", {0, 1, 0}, {3, 0.6f}, {{0, 0, 0}});
    Interactable& t = r.toy("Toy", {-6, -3, 0}, {0.6f, 0.6f});
    r.accepts(t, {&shelf});
    r.begin();
    r.carry(t.node(), {0, 1, 0});
    ASSERT_TRUE(ItemMover::pressLock().held());
    t.node().destroy();
    // Long enough for the slide to have ended, so nothing is left to free the lock later.
    r.seconds(0.3f);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

}  // namespace
