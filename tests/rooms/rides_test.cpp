// The playground's rides with children on them (and without), the see-saw's press,
// the ball through the hoop and the basket lift.

#include "rooms/rides.hpp"

#include "objects/interactable.hpp"
#include "platform/physics/collision_shape.hpp"
#include "room/game_manager.hpp"
#include "rooms/basket_hoop.hpp"
#include "rooms/basket_lift.hpp"
#include "rooms/playground.hpp"
#include "rooms/see_saw_work.hpp"

using namespace boo;
using test::Playground;

namespace {

// Children are seated, or toys let go, by a simulated finger in a loaded room; after some frames
// the tests read the ride's script, its animation player and whether the rider or toy can be
// dragged. The bar has to be open before seat() can take a child out of it, and the camera is
// panned before far-off things are pressed. The waits matter as much as the presses, since many
// checks catch a drop, a roll or a lift at a given moment of its run.
constexpr const char* kHorseSeat = "Room/RockingHorse/Horse/HorseSeat/Point0";
constexpr const char* kSwingSeat = "Room/Swing/SwingSeatLeft/SeatArea/Point0";
constexpr const char* kSeeSawLeft = "Room/SeeSaw/Plank/SeatLeft/Point0";
constexpr const char* kSeeSawRight = "Room/SeeSaw/Plank/SeatRight/Point0";

TEST(Rides, TheHorseJumpsOnceWithARiderAndRestsWithout) {
    Playground p;
    SceneNode& horse = p.at("Room/RockingHorse");
    p.seconds(1);
    EXPECT_NE(Playground::state(horse), "Jumper Anim") << "no rider, no jumping";
    p.openBar();
    SceneNode& boo = p.seat("Boo", kHorseSeat);
    p.step();
    EXPECT_EQ(Playground::state(horse), "Jumper Anim");
    // Stop is true while the ride runs and false at rest, here as on the see-saw.
    EXPECT_TRUE(horse.getComponent<RedHorse>()->Stop);
    // seat() lets go 0.02 to the side of the point, so x near 0 shows that the child was drawn
    // onto it.
    EXPECT_NEAR(boo.localPosition().x, 0, 1e-5);
    EXPECT_EQ(Playground::state(boo), "Ride");
    // The play position has to move on from here; an animation restarted every frame would stay
    // near its beginning.
    float t = horse.getComponent<AnimationPlayer>()->time();
    p.seconds(0.5f);
    EXPECT_GT(horse.getComponent<AnimationPlayer>()->time(), t) << "started once, not restarted every frame";

    p.carry(boo, {0, -3.25f, 0}, {0, 0.6f * boo.lossyScale().y, 0});
    EXPECT_EQ(Playground::state(horse), "New State");
    EXPECT_FALSE(horse.getComponent<RedHorse>()->Stop);
}

TEST(Rides, TheSwingSwingsItsRiderAlongAndFreezesWhenLeft) {
    Playground p;
    SceneNode& seatNode = p.at("Room/Swing/SwingSeatLeft");
    auto* player = seatNode.getComponent<AnimationPlayer>();
    p.seconds(1);
    EXPECT_FALSE(player->enabled()) << "still without a rider";
    p.openBar();
    SceneNode& vlad = p.seat("Vlad", kSwingSeat);
    // Comes on top of the 0.7 seconds inside seat(), so the swing has had about 1.1 seconds to get
    // going.
    p.seconds(0.4f);
    EXPECT_TRUE(player->enabled());
    EXPECT_GT(std::abs(seatNode.localEulerAngles().z), 3) << "the seat swings";
    // The position is relative to the seat, so exactly zero means the rider moves only because the
    // seat carries it.
    EXPECT_EQ(vlad.localPosition(), (Vec3{0, 0, 0})) << "the rider stays on the seat";
    EXPECT_EQ(vlad.parent(), &p.at(kSwingSeat));
    EXPECT_TRUE(Playground::draggable(vlad)) << "and can be lifted off";

    p.carry(vlad, {-8, -3.25f, 0}, {0, 0.6f * vlad.lossyScale().y, 0});
    EXPECT_FALSE(player->enabled());
    // A disabled player writes no more angles, so the later comparison is exact and needs no
    // tolerance. The swing keeps its angle and does not return to a rest pose, unlike the horse.
    float frozen = seatNode.localEulerAngles().z;
    p.seconds(0.5f);
    EXPECT_EQ(seatNode.localEulerAngles().z, frozen);
}

// The script and the player sit on the see-saw's root, which plank() returns, while the press
// point is taken from the Plank node below it. pushPoint() reads the position at each call, so it
// follows a plank that has moved.
struct SeeSaw : Playground {
    SceneNode& plank() { return at("Room/SeeSaw"); }
    SeeSawWork& work() { return *plank().getComponent<SeeSawWork>(); }
    AnimationPlayer& player() { return *plank().getComponent<AnimationPlayer>(); }
    Vec3 pushPoint() { return at("Room/SeeSaw/Plank").position() + Vec3{0, -0.2f, 0}; }
};

TEST(Rides, TheSeeSawRocksOnlyWithTwoRidersAndEveryPressWhileRockingStopsIt) {
    SeeSaw s;
    s.openBar();
    SceneNode& left = s.seat("Boo", kSeeSawLeft);
    s.tap(s.pushPoint());
    EXPECT_FALSE(s.work().Stop) << "one seat empty: nothing";
    EXPECT_FALSE(s.player().enabled());

    SceneNode& right = s.seat("Wanda", kSeeSawRight);
    s.tap(s.pushPoint());
    EXPECT_TRUE(s.work().Stop);
    EXPECT_TRUE(s.player().enabled());
    EXPECT_FALSE(Playground::draggable(left));
    EXPECT_FALSE(Playground::draggable(right));

    s.seconds(0.5f);
    // The rider's position is read after the half second, because the rocking plank carries the
    // seat along.
    s.tap(left.position() + Vec3{0, 0.4f, 0});  // even on a rider, who cannot be lifted now
    EXPECT_FALSE(s.work().Stop);
    EXPECT_FALSE(s.player().enabled());
    EXPECT_TRUE(Playground::draggable(left));
    EXPECT_TRUE(Playground::draggable(right));
}

TEST(Rides, APressThatLiftsARiderDoesNotRockTheSeeSaw) {
    SeeSaw s;
    s.openBar();
    SceneNode& left = s.seat("Boo", kSeeSawLeft);
    s.seat("Wanda", kSeeSawRight);
    // Aims at the height where seat() grips a child, so the press lands on the rider. With the
    // see-saw at rest the rider can be dragged, and lifting takes precedence over rocking.
    s.down(left.position() + Vec3{0, 0.6f * left.lossyScale().y, 0});
    EXPECT_EQ(ItemMover::selectedItem().get(), &left) << "the child lifts the rider";
    EXPECT_FALSE(s.work().Stop);
    s.up(left.position());
    s.seconds(1);
    EXPECT_FALSE(s.work().Stop);
    ASSERT_EQ(left.parent(), &s.at(kSeeSawLeft)) << "put back on its seat";

    // Both seats are full again, which would let a tap start the rocking, so the flag alone has to
    // hold it back.
    GameManager::Instance().ForUI = true;
    s.tap(s.pushPoint());
    EXPECT_FALSE(s.work().Stop) << "the settings panel is open";
}

TEST(Rides, ASeatEmptiedWhileRockingStopsTheSeeSawAndFreesTheOtherRider) {
    SeeSaw s;
    s.openBar();
    SceneNode& left = s.seat("Boo", kSeeSawLeft);
    SceneNode& right = s.seat("Wanda", kSeeSawRight);
    s.tap(s.pushPoint());
    ASSERT_TRUE(s.work().Stop);
    left.setParent(&s.at("Room"), true);  // taken away by something other than a finger
    s.step();
    EXPECT_FALSE(s.work().Stop);
    EXPECT_FALSE(s.player().enabled());
    // Nobody touched this rider. Had the stop not given dragging back, no finger could lift it off
    // its seat.
    EXPECT_TRUE(Playground::draggable(right));
}

TEST(Hoop, ABallCarriedThroughTheRingOnlyPassesThrough) {
    Playground p;
    p.panTo(8);
    SceneNode& ball = p.at("Room/BasketBall");
    auto& hoop = p.script<BasketBallObj>("Room/BasketHoop/HoopTrigger");
    Vec3 ring = p.at("Room/BasketHoop/HoopTrigger").position();
    // The finger stays down after this, so the second that follows is spent holding the ball
    // inside the ring.
    p.pickAndHold(ball, ring);
    p.seconds(1);
    EXPECT_FALSE(hoop.busy());
    EXPECT_EQ(ItemMover::selectedItem().get(), &ball) << "still in the finger";
    p.move(ring + Vec3{-3, 0, 0});
    p.letGo();
    p.seconds(1);
    EXPECT_FALSE(hoop.busy());
    EXPECT_FALSE(ItemMover::pressLock().held());
}

// The waits follow one timetable. Counted from the first busy check, the ball is at its start
// after 2.2 seconds, still pausing at 4.2, at the far mark by 7.2 and done by 8.2. A change to the
// hoop's timing has to be matched here.
TEST(Hoop, ABallLetGoInTheRingDropsRollsAndIsBackAtItsStartAtItsOwnSize) {
    Playground p;
    p.panTo(8);
    SceneNode& ball = p.at("Room/BasketBall");
    auto& hoop = p.script<BasketBallObj>("Room/BasketHoop/HoopTrigger");
    Vec3 start = p.at("Room/HoopMarks/Empty1").position();
    Vec3 far = p.at("Room/HoopMarks/Empty2").position();
    // Read before the pick-up, since the ball may have another size in flight; that one is kept
    // apart as airScale and compared only during the pause.
    Vec3 ownScale = ball.localScale();
    p.pickAndHold(ball, p.at("Room/BasketHoop/HoopTrigger").position());
    p.letGo();
    // The item mover handles a release a few frames after the finger lifts, so the hoop is not
    // asked at once.
    p.step(8);
    ASSERT_TRUE(hoop.busy());
    EXPECT_FALSE(Playground::draggable(ball)) << "nobody snatches it on its way";
    EXPECT_FALSE(ItemMover::pressLock().held()) << "the room takes presses meanwhile";
    EXPECT_FALSE(ball.getComponent<CollisionShape>()->enabled());
    Vec3 airScale = ball.localScale();

    p.seconds(2.2f);
    EXPECT_NEAR(ball.position().x, start.x, 1e-3) << "dropped through to its start";
    EXPECT_NEAR(ball.position().y, start.y, 1e-3);
    p.seconds(2);
    EXPECT_EQ(ball.localScale(), airScale) << "the pause does not stretch it";
    p.seconds(3);
    EXPECT_NEAR(ball.position().x, far.x, 1e-3) << "rolled to the far mark";
    p.seconds(1);
    EXPECT_FALSE(hoop.busy());
    EXPECT_NEAR(ball.position().x, start.x, 1e-3);
    EXPECT_NEAR(ball.position().y, start.y, 1e-3);
    EXPECT_EQ(ball.localScale(), ownScale);
    EXPECT_TRUE(Playground::draggable(ball));
    EXPECT_TRUE(ball.getComponent<CollisionShape>()->enabled());
    EXPECT_EQ(ball.parent(), &p.at("Room"));
    // An offset left on the child would show it beside the ball even with the ball's own node back
    // in place.
    EXPECT_EQ(ball.child(0)->localPosition(), (Vec3{0, 0, 0}));

    // Picking it up once more shows that the run left the ball usable, beyond its flags reading
    // right.
    p.pickAndHold(ball, start + Vec3{2, 0, 0});
    EXPECT_EQ(ItemMover::selectedItem().get(), &ball) << "ready to throw again";
    p.letGo();
}

TEST(Lift, TheBasketCarriesAToyDownAndItDropsOntoTheFloor) {
    Playground p;
    p.panTo(-12);
    SceneNode& basket = p.at("Room/BasketLift/LiftBasket");
    auto& lift = *basket.getComponent<BasketDone>();
    SceneNode& car = p.at("Room/SoccerBall");  // (the racing car lies in the closed toy chest)
    // Taken before the basket moves, as the height it must come back to.
    float top = basket.localPosition().y;
    p.pickAndHold(car, p.at("Room/BasketLift/LiftBasket/Point0").position() + Vec3{0, 0.1f, 0});
    p.letGo();
    // Three moments of one trip: moving with the toy at 0.3 seconds, toy released by 0.8, basket
    // home by 2.0.
    p.seconds(0.3f);
    ASSERT_TRUE(lift.moving());
    EXPECT_FALSE(car.getComponent<CollisionShape>()->enabled()) << "it cannot be hit on the way";
    p.seconds(0.5f);
    EXPECT_NE(car.parent(), &p.at("Room/BasketLift/LiftBasket/Point0")) << "let go at the bottom";
    EXPECT_TRUE(car.getComponent<CollisionShape>()->enabled());
    p.seconds(1.2f);
    EXPECT_FALSE(lift.moving());
    EXPECT_NEAR(basket.localPosition().y, top, 1e-4) << "back at the top";
    EXPECT_TRUE(car.getComponent<Interactable>()->isAllowToDrag);
    EXPECT_EQ(car.parent(), &p.at("Room")) << "it stands on the floor with the room's things";
    // The parent alone would not tell a toy on the floor from one hanging in the air, so the
    // height is checked too.
    EXPECT_LT(car.position().y, -2.4f);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

}  // namespace

namespace {

// The whole session has run by the time the constructor returns, so no frames are stepped here and
// the checks see the state after its last frame. The path ends in Luna, so she is found only if
// she is a child of the seat point; otherwise the lookup gives null and the test stops there.
TEST(Rides, TheRecordedSessionPutsLunaOnTheSwing) {
    test::Replayed r("PlayGroundScene", "playground_luna_on_the_swing.txt");
    SceneNode* luna = r.at(std::string(kSwingSeat) + "/Luna");
    ASSERT_NE(luna, nullptr) << "Luna sits on the left swing";
    EXPECT_EQ(luna->getComponent<AnimationPlayer>()->currentState(), "Sit");
    EXPECT_TRUE(r.at("Room/Swing/SwingSeatLeft")->getComponent<SwingRoad>()->Stop);
    EXPECT_TRUE(r.at("Room/Swing/SwingSeatLeft")->getComponent<AnimationPlayer>()->enabled());
    EXPECT_FALSE(r.at("Main Camera/CharacterBar/Bar")->activeSelf()) << "the bar is closed again";
}

}  // namespace

namespace {

// The sheet's x scale tells the two poses apart: 0.49 folded, 1 pulled up. It is read along with
// the bed's animation state, so a state that changed without moving the sheet would still fail.
TEST(Rides, TheBedPullsUpItsSheetOverASleeperAndFoldsItBackWhenLeft) {
    Playground p("ToyandKitchenScene");
    SceneNode& bed = p.at("Room/ToyRoom/Bed");
    SceneNode& sheet = p.at("Room/ToyRoom/Bed/Sheet");
    p.seconds(1);
    EXPECT_FLOAT_EQ(sheet.localScale().x, 0.49f) << "folded at the foot of the empty bed";
    EXPECT_FALSE(bed.getComponent<SleepWork>()->Stop);
    // The bed must be in view before Boo is carried there, as world points are turned into screen
    // pixels at the moment of each press and move.
    p.panTo(-16);
    p.openBar();
    SceneNode& boo = p.seat("Boo", "Room/ToyRoom/Bed/BedSeat/SeatPoint");
    EXPECT_EQ(Playground::state(boo), "Sleep");
    EXPECT_EQ(Playground::state(bed), "Bed1Anim");
    EXPECT_FLOAT_EQ(sheet.localScale().x, 1) << "pulled up over the sleeper";
    EXPECT_EQ(boo.localPosition(), (Vec3{0, 0, 0}));
    // A sleeper is gripped a fixed 0.3 above the pivot, not at the scaled height used for seated
    // children.
    p.carry(boo, {-14.5f, -3.2f, 0}, {0, 0.3f, 0});
    EXPECT_NE(boo.parent(), &p.at("Room/ToyRoom/Bed/BedSeat/SeatPoint"));
    EXPECT_EQ(Playground::state(bed), "IDelPlaceBed10");
    EXPECT_FLOAT_EQ(sheet.localScale().x, 0.49f);
}

}  // namespace
