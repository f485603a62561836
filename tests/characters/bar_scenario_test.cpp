// A child playing with the children of the real toy room and kitchen: the bar is
// opened, children are dragged to the floor, onto chairs and back, given a cup.

#include <algorithm>

#include "support/real_room.hpp"

using namespace boo;
using test::RealRoom;

namespace {

// The whole clip path must match, among the sounds started since the last clearCalls(). A test
// that asks about one action has to clear the list before it.
bool heard(RealRoom& r, std::string_view clip) {
    auto s = r.audio().started();
    return std::find(s.begin(), s.end(), clip) != s.end();
}

// One room goes from closed to open to closed, and each step is checked against values read before
// it, so the order matters.
TEST(CharacterBar, OpensWithItsSoundSlidesTheRoomUpAndClosesAgain) {
    RealRoom r;
    CharacterBarController& bar = r.bar();
    SceneNode& cam = Camera::main()->node();
    EXPECT_FALSE(r.at(test::kBar).activeSelf()) << "the room starts with the bar closed";
    EXPECT_FALSE(heard(r, "sounds/character_out")) << "the close at start is silent";
    EXPECT_NEAR(r.kid(0).localScale().x, 0.1f, 1e-4);
    // Read before opening. The bar hangs under the camera, so keeping this world height while the
    // camera goes down means the bar rose within the camera by the same amount.
    float barWorldY = r.at(test::kBar).position().y;

    auto* buttonImage = r.at("Main Camera/CharacterBar/Canvas/BarButton").getComponent<UiImage>();
    EXPECT_EQ(buttonImage->sprite, bar.def().buttonSpriteWithHiddenPanel);
    r.openBar();
    EXPECT_TRUE(heard(r, "sounds/character_in"));
    // Without this, a missing sprite on both sides would compare equal and the next check would
    // pass for nothing.
    ASSERT_NE(bar.def().buttonSpriteWithShowingPanel, nullptr);
    EXPECT_EQ(buttonImage->sprite, bar.def().buttonSpriteWithShowingPanel) << "its arrow now points down";
    EXPECT_NEAR(cam.position().y, -bar.panelHeight, 1e-3) << "the camera went down by the bar's height";
    EXPECT_NEAR(r.at(test::kBar).position().y, barWorldY, 1e-3) << "the bar stays at the bottom of the view";
    // The orthographic size is half the view's height, so this is the world y of the lower edge.
    float viewBottom = cam.position().y - Camera::main()->orthographicSize;
    EXPECT_NEAR(r.bar().myBarRenderer->bounds().min().y, viewBottom, 1e-2) << "the bar fills the bottom of the view";
    for (int i = 0; i < 7; ++i) {
        SceneNode& k = r.kid(i);
        EXPECT_NEAR(k.localScale().x, 0.7f, 1e-4) << k.name();
        EXPECT_TRUE(RealRoom::cm(k).isAllowToDrag) << k.name();
        EXPECT_TRUE(r.onLayer(k, "Character_Layer")) << k.name();
    }

    r.tapButton();
    r.seconds(0.9f);
    EXPECT_TRUE(heard(r, "sounds/character_out"));
    EXPECT_EQ(buttonImage->sprite, bar.def().buttonSpriteWithHiddenPanel);
    EXPECT_FALSE(r.at(test::kBar).activeSelf());
    EXPECT_NEAR(cam.position().y, 0, 1e-3);
    // The camera's stop must not outlast the slide, or the room could not be panned afterwards.
    EXPECT_FALSE(CameraController::stop());
    EXPECT_FALSE(RealRoom::cm(r.kid(3)).isAllowToDrag) << "closed: nobody can be taken out";
    EXPECT_FALSE(r.kid(3).getComponent<CharacterManager>()->hand(0)->activeSelf()) << "hands hidden";
}

// One child goes from the bar to the floor to a chair, and the chair is then hidden and shown.
// Each part starts from where the last one left the child.
TEST(CharacterBar, AChildTakenOutSaysAVoiceStandsOnTheFloorSitsOnAChairAndKeepsThePoseWhenHidden) {
    RealRoom r;
    r.openBar();
    SceneNode& boo = r.kid(0);
    CharacterManager& c = RealRoom::cm(boo);
    // Forgets the bar's opening sound, so that what is heard below comes from this carry alone.
    r.audio().clearCalls();
    r.carryBy(boo, {12, -3.4f, 0});
    // Any of the three voices will do: the test does not fix which one is picked.
    EXPECT_TRUE(heard(r, "sounds/voice_boo_1") || heard(r, "sounds/voice_boo_2") || heard(r, "sounds/voice_boo_3"));
    EXPECT_FALSE(heard(r, "sounds/thing_tap")) << "a child says something, it does not tap";
    EXPECT_EQ(boo.parent(), &r.at("Room/Kitchen")) << "stands with the kitchen's floor objects";
    EXPECT_FALSE(c.isInCharacterBar);
    EXPECT_TRUE(r.onLayer(boo, "Default"));
    EXPECT_FALSE(ItemMover::pressLock().held());
    // The hand's shape is what lets it take a toy: on for a standing child, off for one seated or
    // in the bar.
    EXPECT_TRUE(c.hand(0)->getComponent<CollisionShape>()->enabled()) << "hands open on the floor";

    SceneNode& seat = r.at("Room/Kitchen/ChairLeft/Seat/Point0");
    // Let go 0.05 off the point on purpose. The check below allows 0.001, so it passes only if the
    // seat pulled the child onto its point.
    r.carryBy(boo, seat.position() + Vec3{0.05f, 0.05f, 0});
    EXPECT_EQ(boo.parent(), &seat) << "sits on the chair";
    EXPECT_NEAR(boo.position().x, seat.position().x, 1e-3);
    EXPECT_EQ(RealRoom::pose(boo), "Sit");
    EXPECT_EQ(c.MyClipOnDisable, "Sit");
    EXPECT_FALSE(c.hand(0)->getComponent<CollisionShape>()->enabled()) << "a seated child takes nothing";
    int chairOrder = r.at("Room/Kitchen/ChairLeft").getComponent<SpriteView>()->sortingOrder;
    // If even the lowest of the child's pictures is above the chair's order, no part of the child
    // can slip behind the chair's own picture.
    EXPECT_GT(c.GetLowesetSortingOrder(), chairOrder) << "drawn on the chair";

    SceneNode& chair = r.at("Room/Kitchen/ChairLeft");
    chair.setActive(false);
    // A few frames pass each way, so a pose that was lost in the updates after the chair returns
    // would show at the check.
    r.frames(3);
    chair.setActive(true);
    r.frames(3);
    EXPECT_EQ(RealRoom::pose(boo), "Sit") << "shown again, it still sits";
}

// Follows who decides the pose: a full hand raises the arm and locks the pose, a seat overrides
// it, standing up brings it back, and emptying the hand frees it.
TEST(CharacterBar, ACupInTheLeftHandRaisesTheArmAndTheChildSitsHoldingIt) {
    RealRoom r;
    r.openBar();
    SceneNode& vlad = r.kid(1);
    CharacterManager& c = RealRoom::cm(vlad);
    r.carryBy(vlad, {10, -3.4f, 0});
    ASSERT_EQ(vlad.parent(), &r.at("Room/Kitchen"));

    SceneNode& glass = r.at("Room/Kitchen/KitchenTable/TableTop/Point1/Glass1");
    // The toy becomes a child of this point inside the hand, not of the hand itself, which is why
    // the parent checks compare with the palm.
    SceneNode& palm = *c.hand(0)->child(0);
    r.carryBy(glass, palm.position(), {0, 0.3f, 0});
    EXPECT_EQ(glass.parent(), &palm) << "the cup is in the left hand";
    EXPECT_EQ(RealRoom::pose(vlad), "HoldLeft");
    EXPECT_FALSE(c.isAllowToChangeAnimation);
    EXPECT_GT(glass.getComponent<SpriteView>()->sortingOrder, c.hand(0)->getComponent<SpriteView>()->sortingOrder);
    // The arm rises after the cup is given, so the palm has moved since the drop. The distance is
    // zero only if the cup moved along with it.
    EXPECT_NEAR(Vec3::distance(glass.position(), palm.position()), 0, 1e-3) << "in the raised hand";

    SceneNode& seat = r.at("Room/Kitchen/ChairRight/Seat/Point0");
    r.carryBy(vlad, seat.position() + Vec3{0, 0.05f, 0});
    EXPECT_EQ(vlad.parent(), &seat) << "holding the cup it sits";
    EXPECT_EQ(RealRoom::pose(vlad), "Sit") << "the seat's pose, not the raised arm";
    EXPECT_EQ(glass.parent(), &palm) << "and keeps the cup";
    EXPECT_NEAR(Vec3::distance(glass.position(), palm.position()), 0, 1e-3) << "in the hand on its lap";
    EXPECT_FALSE(ItemMover::pressLock().held());

    // Up from the chair (taken by the head: the cup lies on its lap) it raises the cup again.
    r.carryBy(vlad, {10, -3.4f, 0}, {0, 2.6f, 0});
    ASSERT_EQ(vlad.parent(), &r.at("Room/Kitchen"));
    // Lets the child's updates run after it stands up, before the pose is read.
    r.frames(2);
    EXPECT_EQ(RealRoom::pose(vlad), "HoldLeft");
    EXPECT_EQ(glass.parent(), &palm);

    // The cup goes back onto the table.
    Vec3 from = glass.position() + Vec3{0, 0.2f, 0};
    r.press(r.px(from));
    // The cup hangs in front of the child, so make sure that the finger took the cup and not its
    // holder.
    ASSERT_EQ(ItemMover::selectedItem().get(), &glass);
    r.drag(r.px({3.6f, -1.5f, 0}));
    r.release(r.px({3.6f, -1.5f, 0}));
    r.seconds(0.5f);
    // This is the same point the cup was first found on, free again since the cup left it.
    EXPECT_EQ(glass.parent(), &r.at("Room/Kitchen/KitchenTable/TableTop/Point1"));
    EXPECT_TRUE(c.isAllowToChangeAnimation) << "an empty hand gives the arm back";
    EXPECT_EQ(RealRoom::pose(vlad), "Idle");
    // A second sitting, now with empty hands, shows that the earlier hold left nothing behind that
    // keeps the seat from setting its pose.
    r.carryBy(vlad, seat.position() + Vec3{0, 0.05f, 0});
    EXPECT_EQ(vlad.parent(), &seat);
    EXPECT_EQ(RealRoom::pose(vlad), "Sit");
}

// A child let go over the bar must be fully reset: place, size, layer, hands and pose, with the
// toy in its hand sent home instead of into the bar.
TEST(CharacterBar, DroppedOverTheBarTakesTheNearestFreePointAndPutsBackWhatItHeld) {
    RealRoom r;
    r.openBar();
    SceneNode& wanda = r.kid(2);
    CharacterManager& c = RealRoom::cm(wanda);
    r.carryBy(wanda, {8, -3.4f, 0});
    SceneNode& glass = r.at("Room/Kitchen/KitchenTable/TableTop/Point1/Glass1");
    // Must be read before the cup is carried off, because afterwards its parent is the palm.
    SceneNode& tablePoint = *glass.parent();
    r.carryBy(glass, c.hand(1)->child(0)->position(), {0, 0.3f, 0});
    ASSERT_EQ(glass.parent(), c.hand(1)->child(0));
    ASSERT_EQ(RealRoom::pose(wanda), "HoldRight");

    // Dragged out along the bar, the free point followed the finger: find it.
    SceneNode* freePoint = nullptr;
    // Seven points and one child out leave a single empty point, so the first one found is the
    // right one.
    for (int i = 0; i < 7 && !freePoint; ++i)
        if (SceneNode& p = r.at(std::string(test::kBar) + "/Point" + std::to_string(i)); p.childCount() == 0)
            freePoint = &p;
    ASSERT_NE(freePoint, nullptr);
    SceneNode& point2 = *freePoint;
    // Dropped 0.4 to the side and 0.2 above, so the exact zero local position below proves that
    // the child was snapped to the point.
    r.carryBy(wanda, point2.position() + Vec3{0.4f, 0.2f, 0});
    EXPECT_EQ(wanda.parent(), &point2) << "the nearest free point";
    EXPECT_EQ(wanda.localPosition(), Vec3(0, 0, 0));
    EXPECT_NEAR(wanda.localScale().x, 0.7f, 1e-4);
    EXPECT_TRUE(c.isInCharacterBar);
    EXPECT_TRUE(r.onLayer(wanda, "Character_Layer"));
    EXPECT_EQ(glass.parent(), &tablePoint) << "the cup went back to its start";
    EXPECT_FALSE(c.hand(0)->getComponent<CollisionShape>()->enabled());
    EXPECT_FALSE(c.hand(1)->getComponent<CollisionShape>()->enabled());
    // Checked after two updates, so that a holding pose set again by a hand still counted as full
    // would be caught.
    r.frames(2);
    EXPECT_EQ(RealRoom::pose(wanda), "Idle");
    EXPECT_FALSE(ItemMover::pressLock().held());
    // Both the press lock and the selection have to be let go, since the next press depends on
    // them.
    EXPECT_FALSE(ItemMover::selectedItem());
}

// With the child of Point1 held over Point4, those from Points 2, 3 and 4 stand on Points 1, 2 and
// 3, and Point4 is empty.
TEST(CharacterBar, DraggedAlongTheBarTheOthersMoveOnePointToMakeRoom) {
    RealRoom r;
    r.openBar();
    SceneNode& vlad = r.kid(1);
    std::string names[7];
    // Names are copied up front because kid(i) looks up whoever stands on point i now, which
    // changes once the row shifts.
    for (int i = 0; i < 7; ++i) names[i] = r.kid(i).name();
    SceneNode& p4 = r.at(std::string(test::kBar) + "/Point4");
    Vec3 from = vlad.position() + Vec3{0, 0.4f, 0};
    r.press(r.px(from));
    ASSERT_EQ(ItemMover::selectedItem().get(), &vlad);
    // Twelve small steps carry the finger past Points 2 and 3 on its way. The last step has i / 12
    // = 1 and ends right over Point4.
    for (int i = 1; i <= 12; ++i) r.drag(r.px(lerp(from, p4.position() + Vec3{0, 0.4f, 0}, i / 12.0f)));
    // The finger stays down while the neighbours finish moving, so the row is checked before the
    // drop.
    r.seconds(0.4f);
    for (int i : {1, 2, 3}) {
        SceneNode* p = r.at(std::string(test::kBar) + "/Point" + std::to_string(i)).child(0);
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p->name(), names[i + 1]) << "moved one point left";
        EXPECT_NEAR(p->localPosition().x, 0, 1e-3);
    }
    EXPECT_EQ(p4.childCount(), 0u) << "the free point follows the finger";
    r.release(r.px(p4.position() + Vec3{0, 0.4f, 0}));
    r.seconds(0.3f);
    EXPECT_EQ(vlad.parent(), &p4);
}

// The finger goes much farther than the bar may, first left and then right, and the bar has to
// stop at each limit.
TEST(CharacterBar, ScrollsSidewaysWithinItsLimits) {
    RealRoom r;
    r.openBar();
    CharacterBarController& bar = r.bar();
    SceneNode& n = r.at(test::kBar);
    // With equal limits the bar could not move, and the checks below would prove nothing about
    // scrolling.
    ASSERT_LT(bar.minimum_CameraX, bar.maximum_CameraX) << "a bar wider than the view";
    Vec3 start = n.position() + Vec3{1.2f, -1.75f, 0};  // on the strip's floor, between two children
    r.press(r.px(start));
    // Ten steps of 2 units take the finger 20 units left of where it pressed.
    for (int i = 1; i <= 10; ++i) r.drag(r.px(start + Vec3{-2.0f * i, 0, 0}));
    EXPECT_NEAR(n.localPosition().x, bar.minimum_CameraX, 1e-3);
    // Goes on from there without letting go: -20 + 2 * 20 puts the finger 20 units right of the
    // start.
    for (int i = 1; i <= 20; ++i) r.drag(r.px(start + Vec3{-20 + 2.0f * i, 0, 0}));
    EXPECT_NEAR(n.localPosition().x, bar.maximum_CameraX, 1e-3);
    EXPECT_NEAR(Camera::main()->node().position().x, 0, 1e-3) << "the room did not pan meanwhile";
    r.release(r.px(start));
    EXPECT_FALSE(CameraController::stop());
}

TEST(CharacterBar, DroppedOverNothingAChildFromTheBarGoesBackToIt) {
    RealRoom r;
    r.openBar();
    // With both floors' shapes off, the drop finds nothing to stand on and the way back to the bar
    // is taken.
    for (const char* f : {"Room/ToyRoom/FloorToy", "Room/Kitchen/FloorKitchen"})
        r.at(f).getComponent<CollisionShape>()->setEnabled(false);
    SceneNode& mumu = r.kid(3);
    // Kept while the child is still in the bar, as its parent may change once it is picked up.
    SceneNode* home = mumu.parent();
    r.carryBy(mumu, {4, 2, 0});
    EXPECT_EQ(mumu.parent(), home) << "no floor anywhere: back to its free point";
    EXPECT_TRUE(RealRoom::cm(mumu).isInCharacterBar);
    EXPECT_NEAR(mumu.localScale().x, 0.7f, 1e-4);
    EXPECT_TRUE(r.onLayer(mumu, "Character_Layer"));
    EXPECT_FALSE(ItemMover::pressLock().held());
    // Through the bar's own take-in: hands closed, first pose.
    EXPECT_FALSE(RealRoom::cm(mumu).hand(0)->getComponent<CollisionShape>()->enabled());
    EXPECT_FALSE(RealRoom::cm(mumu).hand(1)->getComponent<CollisionShape>()->enabled());
    EXPECT_EQ(RealRoom::pose(mumu), "Idle");
}

// Checks the set-up of all seven children, then picks each one up and lets it go in the same room,
// so each must be back in the bar before the next one's turn.
TEST(CharacterBar, EveryChildHasItsFacesClipsAndVoicesAndSaysOneWhenPickedUp) {
    RealRoom r;
    r.openBar();
    for (int i = 0; i < 7; ++i) {
        SceneNode& k = r.kid(i);
        CharacterManager& c = RealRoom::cm(k);
        EXPECT_TRUE(c.Smile && c.Sad && c.Surprize && c.Normal) << k.name();
        auto* p = k.getComponent<AnimationPlayer>();
        for (const char* s : {"Idle", "Sit", "HoldLeft", "HoldRight", "HoldBoth", "Sleep", "Ride"})
            EXPECT_NE(p->clip(s), nullptr) << k.name() << " " << s;
        ASSERT_EQ(c.def().characterVoices.size(), 3u) << k.name();
        ASSERT_TRUE(c.handArea(0) && c.handArea(1)) << k.name();
        EXPECT_EQ(c.hand(0)->name(), "HandLeft");
        EXPECT_EQ(c.currentDressNumber >= 0 && c.currentShoesNumber >= 0, true) << k.name();
        // Cleared for each child, so that the count of one below covers this pick-up only.
        r.audio().clearCalls();
        r.press(r.px(k.position() + Vec3{0, 1, 0}));
        ASSERT_EQ(ItemMover::selectedItem().get(), &k) << k.name();
        auto s = r.audio().started();
        ASSERT_EQ(s.size(), 1u) << k.name();
        std::string lower = k.name();
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        // rfind with position 0 tests the beginning of the string: for Boo the clip has to start
        // with "sounds/voice_boo_", so a child cannot speak with another's voice.
        EXPECT_EQ(s[0].rfind("sounds/voice_" + lower + "_", 0), 0u) << s[0];
        r.release(r.px(k.position() + Vec3{0, 1, 0}));
        // Gives the child time to settle in the bar before the next one is pressed.
        r.seconds(0.5f);
        EXPECT_TRUE(c.isInCharacterBar) << k.name() << " let go over the bar goes back in";
    }
}

}  // namespace

namespace {

// One row of the table: the scene to load, the path of the point the child should end on, and the
// clip it should play there.
struct Seat {
    const char* scene;
    const char* point;
    const char* pose;
};

TEST(CharacterSeats, EverySeatTakesAChildWithItsPose) {
    const Seat seats[] = {
        {"ToyandKitchenScene", "Room/Kitchen/ChairRight/Seat/Point0", "Sit"},
        {"ToyandKitchenScene", "Room/ToyRoom/Bed/BedSeat/SeatPoint", "Sleep"},
        {"PlayGroundScene", "Room/RockingHorse/Horse/HorseSeat/Point0", "Ride"},
        {"PlayGroundScene", "Room/Swing/SwingSeatLeft/SeatArea/Point0", "Sit"},
        {"PlayGroundScene", "Room/Swing/SwingSeatRight/SeatArea/Point0", "Sit"},
        {"PlayGroundScene", "Room/SeeSaw/Plank/SeatLeft/Point0", "Sit"},
        {"PlayGroundScene", "Room/SeeSaw/Plank/SeatRight/Point0", "Sit"},
        {"HouseOutDoor", "Room/Bench/Seat/Point1", "Sit"},  // Point0 holds a hedgehog
        {"WashroomScene", "Room/BathTub/TubSeat/Point0", "Sit"},
    };
    for (const Seat& s : seats) {
        // A new room for each row, so that no child or toy moved for one seat is in the way of the
        // next.
        RealRoom r(s.scene);
        r.openBar();
        SceneNode& kid = r.kid(4);
        SceneNode& point = r.at(s.point);
        // Out of the bar first, then onto the seat, as a child would.
        Vec3 from = kid.position() + Vec3{0, 0.7f, 0};
        r.press(r.px(from));
        ASSERT_EQ(ItemMover::selectedItem().get(), &kid) << s.point;
        // Six steps of 0.6 lift the child 3.6 straight up, clear of the bar, before it heads for
        // the seat.
        for (int i = 1; i <= 6; ++i) r.drag(r.px(from + Vec3{0, 0.6f * i, 0}));
        Vec3 up = from + Vec3{0, 3.6f, 0};
        // Held 0.7 above its feet and let go 0.75 above the point, the child comes down about 0.05
        // over the seat.
        Vec3 to = point.position() + Vec3{0, 0.75f, 0};
        for (int i = 1; i <= 10; ++i) r.drag(r.px(lerp(up, to, i / 10.0f)));
        r.release(r.px(to));
        r.seconds(0.7f);
        EXPECT_EQ(kid.parent(), &point) << s.point << " " << (kid.parent() ? kid.parent()->path() : "");
        EXPECT_EQ(RealRoom::pose(kid), s.pose) << s.point;
        EXPECT_FALSE(ItemMover::pressLock().held()) << s.point;
        EXPECT_TRUE(r.onLayer(kid, "Default")) << s.point;
    }
}

}  // namespace
