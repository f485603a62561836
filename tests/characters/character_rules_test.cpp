// Where the character's and the bar's rules had to be mended: two full hands,
// rooms without a bar or without a free point, the bar's width and its zone.

#include "room/main_script.hpp"
#include "support/real_room.hpp"

using namespace boo;
using test::RealRoom;

namespace {

// The pose follows how many hands are full: two give HoldBoth, and taking the right cup away must
// fall back to HoldLeft, not to Idle.
TEST(CharacterHands, TwoFullHandsHoldBothAndEmptyingOneKeepsTheOthersPose) {
    RealRoom r;
    r.openBar();
    SceneNode& boo = r.kid(0);
    CharacterManager& c = RealRoom::cm(boo);
    r.carryBy(boo, {9, -3.4f, 0});
    SceneNode* glasses[2] = {nullptr, nullptr};
    glasses[0] = &r.at("Room/Kitchen/KitchenTable/TableTop/Point1/Glass1");
    glasses[1] = &r.at("Room/Kitchen/Worktop/CounterTop/Point2/Glass3");
    // Read while the cup still stands there. Once it is given to the child, its parent is the
    // palm.
    Vec3 homeOfRight = glasses[1]->parent()->position();
    r.carryBy(*glasses[0], c.hand(0)->child(0)->position(), {0, 0.3f, 0});
    r.carryBy(*glasses[1], c.hand(1)->child(0)->position(), {0, 0.3f, 0});
    // Both hands must really be full, or the pose below would be checked for the wrong case.
    ASSERT_EQ(c.heldIn(0), glasses[0]);
    ASSERT_EQ(c.heldIn(1), glasses[1]);
    r.frames(2);
    EXPECT_EQ(RealRoom::pose(boo), "HoldBoth") << "both arms up, not the right hand's pose alone";

    r.carryBy(*glasses[1], homeOfRight, {0, 0.3f, 0});
    r.frames(3);
    EXPECT_EQ(RealRoom::pose(boo), "HoldLeft") << "the hand still full keeps its arm up";
    // One full hand is enough to keep the pose locked.
    EXPECT_FALSE(c.isAllowToChangeAnimation);
    EXPECT_EQ(c.MyClipOnDisable, "HoldLeft");
}

// With neither a floor nor a bar to take the child, the only place left is the spot where it was
// picked up.
TEST(CharacterBack, WithoutABarInTheRoomAChildGoesBackToWhereItWasPickedUp) {
    RealRoom r("HallScene");
    SceneNode& vlad = r.at("Room/Vlad");  // stood up on the hall's floor on the first frame
    r.at("Main Camera/CharacterBar").destroy();
    // Lets the removal take effect, so that the check below finds the bar's instance gone.
    r.frames();
    ASSERT_FALSE(CharacterBarController::instance());
    for (const char* f : {"Room/FloorBack", "Room/FloorFront"})
        r.at(f).getComponent<CollisionShape>()->setEnabled(false);
    Vec3 start = vlad.position();
    r.carryBy(vlad, {-6, 3, 0});
    EXPECT_NEAR(Vec3::distance(vlad.position(), start), 0, 1e-3) << "back where the finger took it";
    // While dragged, pictures are drawn on a layer of their own. Going back has to undo that for
    // every one of them.
    for (SpriteView* sv : vlad.getComponentsInChildren<SpriteView>(false)) EXPECT_NE(sv->sortingLayer, "Drag_Layer");
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_FALSE(RealRoom::cm(vlad).stopRecursion);
}

TEST(CharacterBack, WithEveryStandingPointTakenAChildLetGoOverTheBarGoesBackToWhereItWasPickedUp) {
    RealRoom r;
    r.openBar();
    SceneNode& boo = r.kid(0);
    r.carryBy(boo, {12, -3.4f, 0});
    ASSERT_EQ(boo.parent(), &r.at("Room/Kitchen"));
    SceneNode* freePoint = nullptr;
    for (int i = 0; i < 7 && !freePoint; ++i)
        if (SceneNode& p = r.at(std::string(test::kBar) + "/Point" + std::to_string(i)); p.childCount() == 0)
            freePoint = &p;
    ASSERT_NE(freePoint, nullptr);
    SceneNode& point0 = *freePoint;
    point0.createChild("Someone");  // the free point is taken meanwhile
    // Read after the child has settled on the floor, as this is where it must return to.
    Vec3 floorSpot = boo.position();
    r.carryBy(boo, point0.position() + Vec3{0, 0.2f, 0});
    EXPECT_FALSE(RealRoom::cm(boo).isInCharacterBar) << "not stacked onto a taken point";
    // Still only the newcomer on the point: the child was not added to it.
    EXPECT_EQ(point0.childCount(), 1u);
    EXPECT_EQ(boo.parent(), &r.at("Room/Kitchen"));
    EXPECT_NEAR(boo.position().x, floorSpot.x, 1e-3);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

TEST(CharacterBar, WithScrollingOffItIsExactlyAsWideAsTheViewWhereverItHangs) {
    RealRoom r;
    CharacterBarController& bar = r.bar();
    SceneNode& n = r.at(test::kBar);
    // Moves the bar 1.5 sideways, so that a width worked out from its position would come out
    // wrong.
    n.setLocalPosition({1.5f, n.localPosition().y, n.localPosition().z});
    bar.isScrollingOff = true;
    bar.SetPanelRelatedSettings();
    float view = 2 * Camera::main()->halfWidth();
    EXPECT_NEAR(bar.myBarRenderer->bounds().size().x, view, 1e-3) << "not the bar's place counted in twice";
    // Equal limits leave no room to scroll, and the one value they share is the bar's own x of
    // 1.5.
    EXPECT_FLOAT_EQ(bar.minimum_CameraX, bar.maximum_CameraX);
    EXPECT_NEAR(bar.minimum_CameraX, 1.5f, 1e-4);
}

TEST(CharacterBar, ItsZoneEndsAtItsOwnTopEdge) {
    RealRoom r;
    CharacterBarController& bar = r.bar();
    float top = bar.myBarRenderer->bounds().max().y;
    EXPECT_NEAR(top, -MainScript::maxHeightFromCenter(), 1e-3) << "hung right below the room";
    // A hundredth of a unit either side of the edge pins the zone to the bar's top.
    EXPECT_TRUE(bar.inBarZone(top - 0.01f));
    EXPECT_FALSE(bar.inBarZone(top + 0.01f));
}

}  // namespace

namespace {

// The first tap starts the slide and those that follow arrive while it runs, so they must change
// nothing.
TEST(CharacterBar, TapsOnTheButtonWhileItSlidesAreIgnored) {
    RealRoom r;
    r.tapButton();
    r.tapButton();  // mashed while the bar comes up
    r.tapButton();
    r.seconds(0.9f);
    EXPECT_TRUE(r.bar().isCharacterPanelOpen);
    EXPECT_FALSE(r.bar().moving());
    EXPECT_FALSE(CameraController::stop());
    EXPECT_NEAR(Camera::main()->node().position().y, -r.bar().panelHeight, 1e-3);
    // An even number of taps: if both counted, the bar would end open again, so ending shut shows
    // that the second was dropped.
    r.tapButton();
    r.tapButton();
    r.seconds(0.9f);
    EXPECT_FALSE(r.bar().isCharacterPanelOpen);
    EXPECT_NEAR(Camera::main()->node().position().y, 0, 1e-3);
    EXPECT_FALSE(r.at(test::kBar).activeSelf());
}

}  // namespace
