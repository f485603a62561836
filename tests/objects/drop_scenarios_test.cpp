// What a child does in the toy room, and where things end up.

#include <gtest/gtest.h>

#include "rooms.hpp"

using namespace boo;
using test::ToyRoom;

namespace {

// World positions of the points that the tests aim at: kP for the table top, kS for the shelf top,
// with neighbours 1.2 apart. They must match the toy room's layout, as the arrival checks compare
// against them.
constexpr Vec3 kP0{-5.2f, -0.6f, 0}, kP1{-4, -0.6f, 0};
constexpr Vec3 kS0{2.8f, 1.2f, 0}, kS1{4, 1.2f, 0}, kS2{5.2f, 1.2f, 0};

// Compares world x and y only, and leaves z out. The node's name is printed because several tests
// check more than one toy.
void expectAt(SceneNode& n, Vec3 p) {
    EXPECT_NEAR(n.position().x, p.x, 1e-4) << n.name();
    EXPECT_NEAR(n.position().y, p.y, 1e-4) << n.name();
}

// Each touching toy starts one above the highest order of the toy behind it and keeps its own
// gaps: block A ends at 22, so B gets 23 and 25. The teddy touches none of them and starts from
// the minimum again. The cup was placed on the table at the start and is not layered with the
// floor toys.
TEST(ToyRoomStart, FloorToysAreLayeredBackToFrontAndPlacedOnesKeepTheirOrders) {
    ToyRoom r;
    // Three touching blocks, each a body and eyes two above it; the scene's minimum is 20.
    EXPECT_EQ(r.layering(r.at("Room/BlockA")), r.onDefault({20, 22}));
    EXPECT_EQ(r.layering(r.at("Room/BlockB")), r.onDefault({23, 25}));
    EXPECT_EQ(r.layering(r.at("Room/BlockC")), r.onDefault({26, 28}));
    EXPECT_EQ(r.layering(r.at("Room/Teddy")), r.onDefault({20}));
    EXPECT_EQ(r.layering(r.at("Room/Table/TableTop/P1/Cup")), r.onDefault({11, 12}));
    EXPECT_EQ(r.at("Room/Table/TableTop/P1/Cup").layer(), layers::InteractableObject);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

TEST(ToyRoomDrop, ACupFromTheTableGoesToTheNearestFreePointOfTheShelf) {
    ToyRoom r;
    SceneNode& cup = r.at("Room/Table/TableTop/P1/Cup");
    SceneNode& s1 = r.at("Room/Shelf/ShelfTop/S1");
    SceneNode& p1 = r.at("Room/Table/TableTop/P1");
    PlacingObjectData& shelf = r.area("Room/Shelf/ShelfTop");
    std::vector<SceneNode*> placed;
    shelf.OnObjectPlaced.subscribe(
        PlacingObjectData::ObjectPlacedTo([&](SceneNode* p) { placed.push_back(p); }, &placed));

    r.pressAt(cup.position());
    EXPECT_EQ(ItemMover::selectedItem().get(), &cup);
    EXPECT_EQ(cup.parent(), nullptr);
    EXPECT_EQ(p1.childCount(), 0u) << "the point it came from is free again";
    // Picking up changes the layer only. The orders 11 and 12 stay, so the cup's pictures keep
    // their order among themselves.
    EXPECT_EQ(r.layering(cup), (std::vector<std::pair<std::string, int>>{{"Drag_Layer", 11}, {"Drag_Layer", 12}}));
    EXPECT_TRUE(CameraController::stop());

    // Let go nearer to S2, which the duck holds: S1 is the nearest free point (S0 has the bear).
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, 1, 0}, Vec3{4.9f, 1.2f, 0}}) r.dragTo(p);
    // From x 4.9 the duck's point at 5.2 is 0.3 away and S1 at 4 is 0.9 away, so S1 wins only
    // because taken points are skipped.
    r.liftAt({4.9f, 1.2f, 0});
    r.untilReleased();
    EXPECT_EQ(cup.parent(), &s1);
    EXPECT_TRUE(r.toyOf(cup).ChildOfPAO);
    EXPECT_EQ(r.layering(cup), r.onDefault({6, 7})) << "just above the shelf's picture, order 5";
    EXPECT_TRUE(ItemMover::pressLock().held()) << "locked while it slides";
    // The camera is free again as soon as the finger lets go, while the press lock holds on until
    // the cup has arrived.
    EXPECT_FALSE(CameraController::stop());
    EXPECT_TRUE(placed.empty());

    r.seconds(0.25f);
    expectAt(cup, kS1);
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_EQ(placed, std::vector<SceneNode*>{&s1});
    EXPECT_EQ(r.toyOf(cup).lastInteractedWithObject.get(), &shelf.node());
    EXPECT_EQ(cup.localScale(), Vec3(1, 1, 1)) << "back to its own scale in an area";
    EXPECT_EQ(r.sounds(), (std::vector<std::string>{"sounds/tap", "sounds/placement"}));
}

// The ball takes S1, the last free point of the shelf. From then on the cup finds no place there
// and the search goes on below: first to the basket, which has no points and so is never full,
// later from x 2.8 to the floor. In both falls x stays as it was let go.
TEST(ToyRoomDrop, OntoAFullShelfItFallsIntoTheBasketBelowOrOntoTheFloor) {
    ToyRoom r;
    SceneNode& cup = r.at("Room/Table/TableTop/P1/Cup");
    SceneNode& ball = r.at("Room/Ball");
    SceneNode& basket = r.at("Room/Basket");
    r.drop(ball, {4.2f, 1.2f, 0});
    ASSERT_EQ(ball.parent(), r.engine.activeScene().findPath("Room/Shelf/ShelfTop/S1"));

    // Over the duck, with the basket (an area without points) below.
    r.carry(cup, kS2);
    EXPECT_EQ(cup.parent(), &basket);
    EXPECT_EQ(r.layering(cup), r.onDefault({40, 41})) << "the basket's own order";
    EXPECT_FALSE(ItemMover::pressLock().held()) << "an area without points frees the lock at once";
    EXPECT_FALSE(r.toyOf(cup).ChildOfPAO) << "not in the basket before the slide ends";
    r.seconds(0.5f);
    expectAt(cup, {5.2f, -1.6f, 0});
    EXPECT_TRUE(r.toyOf(cup).ChildOfPAO);

    // Over the bear, where only the floor is below.
    r.carry(cup, kS0);
    EXPECT_EQ(cup.parent(), r.engine.activeScene().findPath("Room"));
    EXPECT_TRUE(ItemMover::pressLock().held());
    r.seconds(0.5f);
    expectAt(cup, {2.8f, -3, 0});
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_FALSE(r.toyOf(cup).ChildOfPAO);
    EXPECT_EQ(r.layering(cup), r.onDefault({20, 21})) << "alone on the floor: the scene's minimum";
}

// No time passes between the carry and the checks, so the return is immediate. It has to restore
// the parent point, the flag, the orders and the lock together.
TEST(ToyRoomDrop, DroppedOverNothingItGoesBackToWhereTheRoomStartedIt) {
    ToyRoom r;
    SceneNode& cup = r.at("Room/Table/TableTop/P1/Cup");
    SceneNode& p1 = r.at("Room/Table/TableTop/P1");
    r.carry(cup, {0, -4.8f, 0});  // below every floor line
    EXPECT_EQ(cup.parent(), &p1);
    expectAt(cup, kP1);
    EXPECT_TRUE(r.toyOf(cup).ChildOfPAO);
    EXPECT_EQ(r.layering(cup), r.onDefault({11, 12}));
    EXPECT_FALSE(ItemMover::pressLock().held());
}

// The group is numbered again as a whole. Block A ends at 22, the teddy takes 23, block B takes 24
// and 26, and block C takes 27 and 29.
TEST(ToyRoomDrop, AToyDroppedBesideTheBlocksJoinsTheirLayeringBackToFront) {
    ToyRoom r;
    SceneNode& teddy = r.at("Room/Teddy");
    r.drop(teddy, {9.2f, -2, 0});  // above block C; it slides down to the floor line
    expectAt(teddy, {9.2f, -3, 0});
    // A at y -2.4 stays at the back; the teddy and B share y -3, the one that
    // started the layering first; C at y -3.6 is in front of all.
    EXPECT_EQ(r.layering(r.at("Room/BlockA")), r.onDefault({20, 22}));
    EXPECT_EQ(r.layering(teddy), r.onDefault({23}));
    EXPECT_EQ(r.layering(r.at("Room/BlockB")), r.onDefault({24, 26}));
    EXPECT_EQ(r.layering(r.at("Room/BlockC")), r.onDefault({27, 29}));
    EXPECT_FALSE(ItemMover::pressLock().held());
}

TEST(ToyRoomPick, TheFingerTakesTheToyDrawnInFront) {
    struct Case {
        Vec3 at;
        const char* expected;
    } cases[] = {
        {{8.9f, -3.3f, 0}, "BlockC"},  // B and C overlap: C is in front
        {{8.3f, -2.7f, 0}, "BlockB"},  // A and B overlap: B is in front
        {{7.8f, -2.2f, 0}, "BlockA"},
    };
    // Each case needs a new room, since the press leaves a block in the finger.
    for (const Case& c : cases) {
        ToyRoom r;
        r.pressAt(c.at);
        ASSERT_TRUE(ItemMover::selectedItem()) << c.expected;
        EXPECT_EQ(ItemMover::selectedItem()->name(), c.expected);
        EXPECT_EQ(r.sounds().size(), 0u) << "blocks have no tapping sound";
    }
}

// The lock is shared by the whole room, so the cup's slide also blocks the teddy. The ignored
// press is lifted before the next one, and the same press works once the slide has ended.
TEST(ToyRoomPick, APressWhileADropStillSlidesPicksNothing) {
    ToyRoom r;
    SceneNode& cup = r.at("Room/Table/TableTop/P1/Cup");
    SceneNode& teddy = r.at("Room/Teddy");
    r.carry(cup, {4.1f, 1.2f, 0});
    ASSERT_TRUE(ItemMover::pressLock().held());
    r.pressAt(teddy.position());
    EXPECT_FALSE(ItemMover::selectedItem());
    r.liftAt(teddy.position());
    r.seconds(0.25f);
    EXPECT_FALSE(ItemMover::pressLock().held());
    r.pressAt(teddy.position());
    EXPECT_EQ(ItemMover::selectedItem().get(), &teddy);
}

// The cup's start point at x -4 now holds the ball, so its reset turns into a drop from there. P0
// lies 1.2 away and is free. As with any such drop, the lock is held for the slide and the area's
// sound plays.
TEST(ToyRoomReset, AResetOntoATakenStartPointLandsOnTheNearestFreePointInstead) {
    ToyRoom r;
    SceneNode& cup = r.at("Room/Table/TableTop/P1/Cup");
    SceneNode& ball = r.at("Room/Ball");
    SceneNode& p0 = r.at("Room/Table/TableTop/P0");
    SceneNode& p1 = r.at("Room/Table/TableTop/P1");
    r.drop(cup, kS1);
    r.drop(ball, kP1);
    ASSERT_EQ(ball.parent(), &p1);
    // Clears the sounds of the two drops, so that the list below holds only what the reset plays.
    r.audio().clearCalls();

    r.toyOf(cup).ResetMe();
    EXPECT_EQ(cup.parent(), &p0) << "P1 is taken; P0 is the nearest free point";
    EXPECT_TRUE(ItemMover::pressLock().held()) << "the lock holds until the cup has arrived";
    EXPECT_EQ(r.sounds(), std::vector<std::string>{"sounds/drop"});
    r.seconds(0.25f);
    expectAt(cup, kP0);
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_EQ(r.layering(cup), r.onDefault({11, 12}));
}

// The cup has not been moved at all, yet the reset still goes through a full landing, sound
// included, and the lock has to be free after it.
TEST(ToyRoomReset, AToyResetOnItsOwnStartPointLandsThereAgainWithTheAreaSound) {
    ToyRoom r;
    SceneNode& cup = r.at("Room/Table/TableTop/P1/Cup");
    r.toyOf(cup).ResetMe();
    EXPECT_EQ(cup.parent(), &r.at("Room/Table/TableTop/P1"));
    EXPECT_EQ(r.sounds(), std::vector<std::string>{"sounds/drop"});
    r.seconds(0.25f);
    expectAt(cup, kP1);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

// The order of the resets matters. The bear goes while the cup still holds S0, so it moves on to
// S1. The cup goes last and finds its own point P1 empty. Resetting the cup first would have freed
// S0 for the bear.
TEST(ToyRoomReset, ResettingTheRoomsToysAfterPlayPutsEachBackWhereItStarted) {
    ToyRoom r;
    SceneNode& cup = r.at("Room/Table/TableTop/P1/Cup");
    SceneNode& teddy = r.at("Room/Teddy");
    SceneNode& bear = r.at("Room/Shelf/ShelfTop/S0/Bear");
    r.drop(bear, {-2.8f, -0.6f, 0});   // the bear only goes on the shelf: it falls to the floor
    r.drop(cup, kS0);                  // now free: the cup takes the bear's place
    r.drop(teddy, {-2.8f, -0.6f, 0});  // onto the table
    ASSERT_EQ(cup.parent(), &r.at("Room/Shelf/ShelfTop/S0"));
    ASSERT_EQ(teddy.parent(), &r.at("Room/Table/TableTop/P2"));

    r.toyOf(teddy).ResetMe();
    r.toyOf(bear).ResetMe();  // its start point holds the cup now
    r.toyOf(cup).ResetMe();
    r.seconds(0.3f);
    EXPECT_EQ(teddy.parent(), &r.at("Room"));
    expectAt(teddy, {-7.5f, -3, 0});
    EXPECT_EQ(r.layering(teddy), r.onDefault({20}));
    EXPECT_EQ(bear.parent(), &r.at("Room/Shelf/ShelfTop/S1")) << "the nearest free point of its start area";
    EXPECT_EQ(cup.parent(), &r.at("Room/Table/TableTop/P1"));
    EXPECT_FALSE(ItemMover::pressLock().held());
    // No picture of any toy may stay behind on the drag layer, so every entry is checked and not
    // just the first.
    for (SceneNode* n : {&cup, &teddy, &bear})
        for (auto& [layer, order] : r.layering(*n)) EXPECT_EQ(layer, "Default") << n->name();
}

}  // namespace
