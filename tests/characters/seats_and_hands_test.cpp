// Seats and hands as a child's rough finger meets them, on the real rooms: a child
// let go anywhere over a seat sits on it, a toy given to a hand is drawn in that
// hand whatever the pose, and a child holding a toy still sits, holding it.

#include <algorithm>
#include <cmath>
#include <string>

#include "objects/placing_object_data.hpp"
#include "support/real_room.hpp"

using namespace boo;
using test::RealRoom;

namespace {

struct SeatCase {
    const char* scene;
    const char* point;
    const char* pose;
    const char* toy;  // a toy of that room that the children's hands take
    Vec3 floor;       // a free spot on that room's floor, no seat near
};

const SeatCase kSeats[] = {
    {"ToyandKitchenScene",
     "Room/Kitchen/ChairLeft/Seat/Point0",
     "Sit",
     "Room/Kitchen/KitchenTable/TableTop/Point1/Glass1",
     {10, -3.4f, 0}},
    {"ToyandKitchenScene",
     "Room/Kitchen/ChairRight/Seat/Point0",
     "Sit",
     "Room/Kitchen/KitchenTable/TableTop/Point1/Glass1",
     {10, -3.4f, 0}},
    {"ToyandKitchenScene",
     "Room/ToyRoom/Bed/BedSeat/SeatPoint",
     "Sleep",
     "Room/Kitchen/KitchenTable/TableTop/Point1/Glass1",
     {10, -3.4f, 0}},
    {"ToyandKitchenScene",
     "Room/ToyRoom/DrumHolder/DrumPoint",
     "Sit",
     "Room/Kitchen/KitchenTable/TableTop/Point1/Glass1",
     {10, -3.4f, 0}},
    {"PlayGroundScene", "Room/RockingHorse/Horse/HorseSeat/Point0", "Ride", "Room/IceCream", {0, -3.3f, 0}},
    {"PlayGroundScene", "Room/Swing/SwingSeatLeft/SeatArea/Point0", "Sit", "Room/IceCream", {0, -3.3f, 0}},
    {"PlayGroundScene", "Room/Swing/SwingSeatRight/SeatArea/Point0", "Sit", "Room/IceCream", {0, -3.3f, 0}},
    {"PlayGroundScene", "Room/SeeSaw/Plank/SeatLeft/Point0", "Sit", "Room/IceCream", {0, -3.3f, 0}},
    {"PlayGroundScene", "Room/SeeSaw/Plank/SeatRight/Point0", "Sit", "Room/IceCream", {0, -3.3f, 0}},
    {"HouseOutDoor", "Room/Bench/Seat/Point1", "Sit", "Room/Mushroom", {-3.4f, -3.2f, 0}},  // Point0 holds a hedgehog
    {"WashroomScene", "Room/BathTub/TubSeat/Point0", "Sit", "Room/DuckOnFloor", {-10, -3.2f, 0}},
};

/// Where the finger holds a child in the bar, and where it takes one standing in
/// the room by the head (its lap may hold a toy).
constexpr Vec3 kBarGrip{0, 0.7f, 0};
constexpr float kHeadGrip = 2.6f;
/// The palm's radius at the children's size in the room.
constexpr float kPalm = 0.21f * 0.7f;

SceneNode& bones(RealRoom& r) { return r.kid(4); }

/// Takes the child out of the bar, lifts it clear of the bar and lets go with its
/// feet at `feet`.
void fromBarLetGoAt(RealRoom& r, SceneNode& kid, Vec3 feet) {
    Vec3 from = kid.position() + kBarGrip;
    r.press(r.px(from));
    ASSERT_EQ(ItemMover::selectedItem().get(), &kid) << kid.name() << " was not picked up";
    for (int i = 1; i <= 6; ++i) r.drag(r.px(from + Vec3{0, 0.6f * i, 0}));
    Vec3 up = from + Vec3{0, 3.6f, 0};
    Vec3 to = feet + kBarGrip;
    for (int i = 1; i <= 10; ++i) r.drag(r.px(lerp(up, to, i / 10.0f)));
    r.release(r.px(to));
    r.seconds(0.7f);
}

/// The pictures of a toy, as drawn.
Bounds drawn(SceneNode& toy) {
    std::vector<Vec3> corners;
    for (SpriteView* sv : toy.getComponentsInChildren<SpriteView>(false)) {
        if (!sv->visible()) continue;
        Bounds b = sv->bounds();
        corners.push_back(b.min());
        corners.push_back(b.max());
    }
    if (corners.empty()) return {toy.position(), {0, 0, 0}};
    return Bounds::around(corners.begin(), corners.end());
}

/// Distance from a point to a box, 0 inside it.
float outside(const Bounds& b, Vec3 p) {
    float dx = std::max(std::abs(p.x - b.center.x) - b.extents.x, 0.0f);
    float dy = std::max(std::abs(p.y - b.center.y) - b.extents.y, 0.0f);
    return std::hypot(dx, dy);
}

/// The toy sits on the palm of `slot`, drawn upright to the child where the palm is, over a
/// second of whatever the pose does.
void expectInGrip(RealRoom& r, CharacterManager& c, std::size_t slot, SceneNode& toy, const std::string& what) {
    SceneNode& palm = *c.hand(slot)->child(0);
    for (int sample = 0; sample < 5; ++sample) {
        EXPECT_EQ(toy.parent(), &palm) << what << ": in the hand";
        EXPECT_NEAR(Vec3::distance(toy.position(), palm.position()), 0, 0.01f) << what << ": on the palm";
        EXPECT_LE(outside(drawn(toy), palm.position()), kPalm) << what << ": the palm holds the picture";
        float lean = std::remainder(toy.eulerAngles().z - c.node().eulerAngles().z, 360.0f);
        EXPECT_NEAR(lean, 0, 0.5f) << what << ": held upright to the child";
        r.seconds(0.2f);
    }
}

bool giveToHand(RealRoom& r, CharacterManager& c, std::size_t slot, SceneNode& toy) {
    r.carryBy(toy, c.hand(slot)->child(0)->position(), {0, 0.3f, 0});
    EXPECT_EQ(c.heldIn(slot), &toy) << toy.name() << " in hand " << slot;
    return c.heldIn(slot) == &toy;
}

/// Seats that lay a child down under a blanket have it put its toys down.
bool seatPutsToysDown(RealRoom& r, const SeatCase& s) {
    return r.at(s.point).parent()->getComponent<PlacingObjectData>()->ResetHandItemsOnPlace;
}

/// The toy left the hands, came to rest by the seat and is drawn where it can be seen.
void expectSetDownBeside(RealRoom& r, CharacterManager& c, SceneNode& toy, const SeatCase& s, const std::string& what) {
    r.seconds(0.6f);
    EXPECT_FALSE(c.heldIn(0) == &toy || c.heldIn(1) == &toy) << what << ": put down";
    EXPECT_FALSE(toy.isDescendantOf(c.node())) << what;
    // Where the room takes what is let go there: the floor, or the rug's nearest free spot.
    EXPECT_LT(std::abs(toy.position().x - r.at(s.point).position().x), 6.0f)
        << what << ": near the seat, not at " << toy.path();
    EXPECT_TRUE(r.onLayer(toy, "Default")) << what << ": at rest";
    EXPECT_FALSE(ItemMover::pressLock().held()) << what;
    // Nothing of the child's is drawn over the middle of the toy's picture.
    Bounds b = drawn(toy);
    int toyOrder = toy.getComponent<SpriteView>()->sortingOrder;
    for (SpriteView* sv : c.node().getComponentsInChildren<SpriteView>(false)) {
        if (sv->visible() && sv->bounds().contains2D(b.center)) {
            EXPECT_LT(sv->sortingOrder, toyOrder) << what << ": " << sv->node().path() << " covers it";
        }
    }
}

void expectSeated(RealRoom& r, SceneNode& kid, const SeatCase& s, const std::string& what) {
    EXPECT_EQ(kid.parent(), &r.at(s.point))
        << what << " sits at " << s.point << ", not at " << (kid.parent() ? kid.parent()->path() : "nothing");
    EXPECT_NEAR(Vec3::distance(kid.position(), r.at(s.point).position()), 0, 0.01f) << what;
    EXPECT_EQ(RealRoom::pose(kid), s.pose) << what;
    EXPECT_FALSE(ItemMover::pressLock().held()) << what;
    EXPECT_TRUE(r.onLayer(kid, "Default")) << what;
}

TEST(CharacterSeats, AChildLetGoWithItsBodyAnywhereOverASeatSitsOnIt) {
    // Feet above the seat (found below them), on it, and lower with the body over it.
    const float feetAboveSeat[] = {1.0f, 0.2f, -0.6f, -1.4f};
    for (const SeatCase& s : kSeats) {
        for (float dy : feetAboveSeat) {
            RealRoom r(s.scene);
            r.openBar();
            SceneNode& kid = bones(r);
            fromBarLetGoAt(r, kid, r.at(s.point).position() + Vec3{0.1f, dy, 0});
            expectSeated(r, kid, s, std::string(s.point) + " feet at " + std::to_string(dy));
        }
    }
}

TEST(CharacterSeats, ABodyBesideTheSeatOrATakenSeatLeavesTheChildOnTheFloor) {
    RealRoom r;
    r.openBar();
    SceneNode& kid = bones(r);
    SceneNode& chair = r.at("Room/Kitchen/ChairRight/Seat/Point0");
    // Well to the side of the chair: the body covers no seat.
    fromBarLetGoAt(r, kid, chair.position() + Vec3{2.6f, -1.0f, 0});
    EXPECT_EQ(kid.parent(), &r.at("Room/Kitchen")) << "stands on the kitchen floor";
    EXPECT_EQ(RealRoom::pose(kid), "Idle");

    SceneNode& other = r.kid(0);
    fromBarLetGoAt(r, other, chair.position() + Vec3{0, 0.2f, 0});
    ASSERT_EQ(other.parent(), &chair);
    // Onto the taken chair, body over it: the other chair is too far, so the floor.
    r.carryBy(kid, chair.position() + Vec3{0.2f, -0.8f, 0}, {0, kHeadGrip, 0});
    EXPECT_EQ(kid.parent(), &r.at("Room/Kitchen")) << "nobody sits on a taken chair";
    EXPECT_EQ(other.parent(), &chair);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

TEST(CharacterSeats, BetweenTwoFreeSeatsUnderItsBodyTheChildTakesTheNearer) {
    RealRoom r("HouseOutDoor");
    r.openBar();
    SceneNode& kid = bones(r);
    // The bench's Point1 and Point2 are a unit apart; let go nearer Point2, body low.
    SceneNode& p2 = r.at("Room/Bench/Seat/Point2");
    if (SceneNode* basket = p2.child(0)) basket->setParent(nullptr, true);  // the basket off its place
    fromBarLetGoAt(r, kid, p2.position() + Vec3{-0.3f, -1.0f, 0});
    EXPECT_EQ(kid.parent(), &p2);
}

TEST(CharacterHands, AToyInEitherHandIsDrawnInTheHandInEveryPose) {
    // Standing: the hand's own pose, and both hands full.
    {
        RealRoom r;
        r.openBar();
        SceneNode& kid = bones(r);
        CharacterManager& c = RealRoom::cm(kid);
        fromBarLetGoAt(r, kid, {10, -3.4f, 0});
        ASSERT_EQ(kid.parent(), &r.at("Room/Kitchen"));
        SceneNode& glass = r.at("Room/Kitchen/KitchenTable/TableTop/Point1/Glass1");
        SceneNode& other = r.at("Room/Kitchen/Worktop/CounterTop/Point2/Glass3");
        ASSERT_TRUE(giveToHand(r, c, 0, glass));
        EXPECT_EQ(RealRoom::pose(kid), "HoldLeft");
        expectInGrip(r, c, 0, glass, "HoldLeft, left hand");
        ASSERT_TRUE(giveToHand(r, c, 1, other));
        EXPECT_EQ(RealRoom::pose(kid), "HoldBoth");
        expectInGrip(r, c, 0, glass, "HoldBoth, left hand");
        expectInGrip(r, c, 1, other, "HoldBoth, right hand");
        r.carryBy(glass, {3.6f, -1.55f, 0}, {0, 0.2f, 0});  // back onto the table
        r.frames(2);
        EXPECT_EQ(RealRoom::pose(kid), "HoldRight");
        expectInGrip(r, c, 1, other, "HoldRight, right hand");
    }
    // Seated, riding and lying down, with the toy in either hand.
    for (const SeatCase& s : kSeats) {
        for (std::size_t slot : {std::size_t{0}, std::size_t{1}}) {
            std::string what = std::string(s.point) + (slot ? ", right hand" : ", left hand");
            RealRoom r(s.scene);
            r.openBar();
            SceneNode& kid = bones(r);
            CharacterManager& c = RealRoom::cm(kid);
            SceneNode& toy = r.at(s.toy);
            // Out onto the floor, the toy into a hand, onto the seat.
            fromBarLetGoAt(r, kid, s.floor);
            ASSERT_FALSE(c.isInCharacterBar) << what;
            ASSERT_FALSE(c.ChildOfPAO) << what << ": stands";
            ASSERT_TRUE(giveToHand(r, c, slot, toy)) << what;
            r.carryBy(kid, r.at(s.point).position() + Vec3{0.1f, -0.6f, 0}, {0, kHeadGrip, 0});
            expectSeated(r, kid, s, what + ": holding a toy it sits");
            if (seatPutsToysDown(r, s)) {
                expectSetDownBeside(r, c, toy, s, what);
            } else {
                expectInGrip(r, c, slot, toy, what);
            }
        }
    }
}

TEST(CharacterHands, ABedThatLaysTheChildDownHasItPutItsToyDownBesideTheBed) {
    const SeatCase& bed = kSeats[2];
    ASSERT_STREQ(bed.pose, "Sleep");
    for (std::size_t slot : {std::size_t{0}, std::size_t{1}}) {
        RealRoom r(bed.scene);
        // Under the blanket a cup would be lost to sight: the bed asks for it.
        r.at(bed.point).parent()->getComponent<PlacingObjectData>()->ResetHandItemsOnPlace = true;
        r.openBar();
        SceneNode& kid = bones(r);
        CharacterManager& c = RealRoom::cm(kid);
        SceneNode& toy = r.at(bed.toy);
        fromBarLetGoAt(r, kid, bed.floor);
        ASSERT_TRUE(giveToHand(r, c, slot, toy));
        r.carryBy(kid, r.at(bed.point).position() + Vec3{0.1f, -0.6f, 0}, {0, kHeadGrip, 0});
        expectSeated(r, kid, bed, "onto the bed");
        expectSetDownBeside(r, c, toy, bed, slot ? "right hand" : "left hand");
    }
}

TEST(CharacterHands, UpFromTheSeatTheArmRisesAgainAndATakenToyLeavesTheChildSeated) {
    RealRoom r;
    r.openBar();
    SceneNode& kid = bones(r);
    CharacterManager& c = RealRoom::cm(kid);
    fromBarLetGoAt(r, kid, {10, -3.4f, 0});
    SceneNode& glass = r.at("Room/Kitchen/KitchenTable/TableTop/Point1/Glass1");
    ASSERT_TRUE(giveToHand(r, c, 1, glass));
    SceneNode& seat = r.at("Room/Kitchen/ChairLeft/Seat/Point0");
    r.carryBy(kid, seat.position() + Vec3{0, -0.5f, 0}, {0, kHeadGrip, 0});
    ASSERT_EQ(kid.parent(), &seat);

    // The hidden and shown again chair does not raise the arm on it.
    r.at("Room/Kitchen/ChairLeft").setActive(false);
    r.frames(2);
    r.at("Room/Kitchen/ChairLeft").setActive(true);
    r.frames(2);
    EXPECT_EQ(RealRoom::pose(kid), "Sit");

    // The cup taken from its lap: it stays seated, in the seat's pose.
    r.carryBy(glass, {3.6f, -1.55f, 0}, {0, 0.1f, 0});
    EXPECT_EQ(glass.parent(), &r.at("Room/Kitchen/KitchenTable/TableTop/Point1"));
    r.frames(3);
    EXPECT_EQ(kid.parent(), &seat);
    EXPECT_EQ(RealRoom::pose(kid), "Sit") << "an emptied hand does not stand it up on the chair";
    EXPECT_TRUE(c.isAllowToChangeAnimation);

    // Given the cup back on the floor, up from the chair it holds it up again.
    r.carryBy(kid, {10, -3.4f, 0}, {0, kHeadGrip, 0});
    EXPECT_EQ(RealRoom::pose(kid), "Idle") << "empty-handed it stands plainly";
    ASSERT_TRUE(giveToHand(r, c, 1, glass));
    r.carryBy(kid, seat.position() + Vec3{0, -0.5f, 0}, {0, kHeadGrip, 0});
    ASSERT_EQ(kid.parent(), &seat);
    r.carryBy(kid, {10, -3.4f, 0}, {0, kHeadGrip, 0});
    r.frames(2);
    EXPECT_EQ(RealRoom::pose(kid), "HoldRight");
    expectInGrip(r, c, 1, glass, "after the chair");
    EXPECT_FALSE(c.isAllowToChangeAnimation);
}

}  // namespace
