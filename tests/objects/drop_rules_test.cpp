// The drop rules case by case, in rooms built for each case.

#include <gtest/gtest.h>

#include "platform/anim/animation_player.hpp"
#include "rooms.hpp"
#include "support/clips.hpp"

using namespace boo;
using test::Sandbox;

namespace {

using test::clipNamed;

// Adds one clip per state name, in the order given. The first name is the state the player shows
// until something else plays, and the area clip test relies on that when it expects "Stand" or
// "Idle" to be untouched.
AnimationPlayer& playerWith(SceneNode& n, std::vector<std::string> states) {
    auto& p = n.addComponent<AnimationPlayer>();
    for (auto& s : states) p.clips.push_back(clipNamed(s));
    return p;
}

// A shelf (three points 1 unit apart) over the floor line, and a toy on the floor.
struct ShelfRoom : Sandbox {
    PlacingObjectData& shelf = area("Shelf", {0, 1, 0}, {4, 0.6f}, {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    // The member has the same name as the base's function and hides it, so the call must be
    // qualified. Members are set up in the order they are declared, so the toy must stay above the
    // reference to its node.
    Interactable& toy = Sandbox::toy("Toy", {-6, -3, 0}, {0.6f, 0.6f});
    SceneNode& n = toy.node();
    // Only the wiring is done here. Each test calls begin() itself, which leaves it room to change
    // flags, lists and sounds before the scripts start.
    ShelfRoom() { accepts(toy, {&shelf}); }
    SceneNode& point(int i) { return *shelf.arrayOfPoints[static_cast<std::size_t>(i)]; }
};

// Each row is a full drop in a fresh room. The shelf's points lie at x -1, 0 and 1 on height 1, so
// a drop at x 0.5 is 0.5 away from both index 1 and index 2 and must take 1. At x -0.9 and height
// 3 the shelf is not touched, but it is found below and point 0 is nearest.
TEST(DropRules, WhereAToyLandsFromWhereItIsLetGo) {
    struct Case {
        const char* what;
        Vec3 at;
        bool listed;        // the shelf is one of the toy's areas
        bool shelfEnabled;  // the shelf's script is on
        int point;          // expected point, -1 for the floor
        float endY;
    } cases[] = {
        {"over the shelf", {0.2f, 1, 0}, true, true, 1, 1},
        {"above the shelf: found below", {-0.9f, 3, 0}, true, true, 0, 1},
        {"equal distances: the lower index", {0.5f, 1, 0}, true, true, 1, 1},
        {"a shelf it does not accept", {0.2f, 1, 0}, false, true, -1, -3},
        {"a shelf whose script is off", {0.2f, 1, 0}, true, false, -1, -3},
        {"on the floor line: stays there", {3, -3.05f, 0}, true, true, -1, -3.05f},
        {"above the floor: slides down", {3, 0, 0}, true, true, -1, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShelfRoom r;
        // Both switches are set before begin(), so the toy starts with an empty list or the shelf
        // starts with its script off.
        if (!c.listed) r.toy.arrayOfAreasToCollideWith.clear();
        r.shelf.setEnabled(c.shelfEnabled);
        r.begin();
        r.drop(r.n, c.at);
        if (c.point >= 0) {
            EXPECT_EQ(r.n.parent(), &r.point(c.point));
            EXPECT_TRUE(r.toy.ChildOfPAO);
        } else {
            EXPECT_EQ(r.n.parent(), r.room);
            EXPECT_FALSE(r.toy.ChildOfPAO);
        }
        EXPECT_NEAR(r.n.position().y, c.endY, 1e-4);
        EXPECT_FALSE(ItemMover::pressLock().held());
        // The toy wears Drag_Layer while it is carried, so "Default" shows that the landing took
        // it off that layer.
        EXPECT_EQ(r.layering(r.n)[0].first, "Default");
    }
}

// The drop height is the floor line itself, so the floor would also do. The area reaches from x -1
// to 1 and the toy is 0.6 wide: at x 0.3 it touches the area, at x 2 it starts at 1.7 and is clear
// of it.
TEST(DropRules, HalfOverTheShelfAndHalfOverTheFloorTheShelfWins) {
    Sandbox r;
    // A low shelf whose trigger reaches down over the floor line.
    PlacingObjectData& low = r.area("Low", {0, -2.8f, 0}, {2, 0.6f}, {{0, 0, 0}});
    Interactable& toy = r.toy("Toy", {-6, -3, 0}, {0.6f, 0.6f});
    r.accepts(toy, {&low});
    r.begin();
    r.drop(toy.node(), {0.3f, -3, 0});
    EXPECT_EQ(toy.node().parent(), low.arrayOfPoints[0].get());
    r.drop(toy.node(), {2, -3, 0});  // beside it only floor is under the toy
    EXPECT_EQ(toy.node().parent(), r.room);
}

// The pick-up takes the toy out of the tree. The straight slide to the floor moves it without
// giving it a new parent, so the parent stays null here, whereas a floor landing found by looking
// downwards ends under the room.
TEST(DropRules, AToyThatNeverLooksDownwardsSlidesStraightOntoTheFloor) {
    ShelfRoom r;
    r.toy.isCheckDownwards = false;
    r.begin();
    r.drop(r.n, {0, 3, 0});  // the shelf is below, but it is not looked for
    EXPECT_EQ(r.n.parent(), nullptr) << "it settles where the finger left it in the tree";
    EXPECT_NEAR(r.n.position().y, -3, 1e-4);
    EXPECT_FALSE(ItemMover::pressLock().held());
    r.drop(r.n, {0.1f, 1, 0});  // right over an accepting area it still lands there
    EXPECT_EQ(r.n.parent(), &r.point(1));
}

// No finger is involved: the toy is put into point 2 by hand and InteractedWith() is called
// directly. Point 0 is only 0.1 away and point 2 is 1.9 away, yet the toy slides back to x 1,
// because the point it is already a child of comes before distance.
TEST(DropRules, ADropByCodeFromItsOwnPointStaysThereEvenWhenAnotherIsNearer) {
    ShelfRoom r;
    r.begin();
    r.n.setParent(&r.point(2), false);
    r.n.setLocalPosition({0, 0, 0});
    r.toy.ChildOfPAO = true;
    r.n.setPosition({-0.9f, 1, 0});  // nearly over point 0, still the child of point 2
    r.toy.InteractedWith();
    EXPECT_EQ(r.n.parent(), &r.point(2));
    r.seconds(0.3f);
    EXPECT_NEAR(r.n.position().x, 1, 1e-4);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

// All three points hold a book, so the shelf is touched and accepted but has no free point. The
// search must then go on to the floor instead of sharing a point or sending the toy home.
TEST(DropRules, AFullShelfIsPassedOverForTheFloorBelow) {
    ShelfRoom r;
    for (std::size_t i = 0; i < 3; ++i) {
        std::string book = "Book";
        book += std::to_string(i);
        r.toyOn(book, r.shelf, i);
    }
    r.begin();
    r.drop(r.n, {0, 1, 0});
    EXPECT_EQ(r.n.parent(), r.room);
    EXPECT_NEAR(r.n.position().y, -3, 1e-4);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

// The toy first lands as usual and becomes a child of the nearest point. Only then does it shrink
// and go home, so the test looks once in the middle of the shrinking and once after it. At the end
// the scale must be whole again and the point empty, or the next toy could not use it.
TEST(DropRules, AnAreaThatResetsWhatTouchesItSendsTheToyHome) {
    ShelfRoom r;
    r.shelf.isTouchedObjectReset = true;
    r.begin();
    r.carry(r.n, {0, 1, 0});
    EXPECT_EQ(r.n.parent(), &r.point(1));
    r.seconds(0.1f);
    EXPECT_LT(r.n.localScale().x, 1) << "shrinking";
    r.seconds(0.25f);
    EXPECT_EQ(r.n.parent(), r.room);
    EXPECT_NEAR(r.n.position().x, -6, 1e-4);
    EXPECT_EQ(r.n.localScale(), Vec3(1, 1, 1));
    EXPECT_FALSE(r.toy.ChildOfPAO);
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_EQ(r.point(1).childCount(), 0u);
}

TEST(DropRules, FoundBelowTheToyMovesIntoThePointAndTheLockHoldsUntilItArrives) {
    ShelfRoom r;
    std::vector<SceneNode*> placed;
    r.shelf.OnObjectPlaced.subscribe(
        PlacingObjectData::ObjectPlacedTo([&](SceneNode* p) { placed.push_back(p); }, &placed));
    r.begin();
    // The drop is well above the shelf, and x 1.2 is nearest to the point at x 1, which is index
    // 2. The parent changes at once, while the placed event and the release of the lock wait for
    // the end of the slide.
    r.carry(r.n, {1.2f, 3.5f, 0});
    EXPECT_EQ(r.n.parent(), &r.point(2));
    EXPECT_TRUE(ItemMover::pressLock().held());
    EXPECT_TRUE(placed.empty());
    r.seconds(0.25f);
    EXPECT_EQ(r.n.localPosition(), Vec3(0, 0, 0));
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_EQ(placed, std::vector<SceneNode*>{&r.point(2)});
}

// With no points to snap to, the bed itself becomes the parent and the toy keeps the x where it
// was let go. Let go inside the bed, it is placed at once. Let go above, it gets its parent and
// animation straight away, but ChildOfPAO only when the slide ends.
TEST(DropRules, AnAreaWithoutPointsTakesTheToyAtOnceOrAfterASlideFromAbove) {
    Sandbox r;
    PlacingObjectData& bed = r.area("Bed", {0, -1, 0}, {4, 1});
    // The area's order is given to the toy's lowest picture and the others keep their distance
    // from it, so orders 0 and 1 become 30 and 31.
    bed.sortingOrderOfPlacingObject = 30;
    bed.isManualMode = true;
    Interactable& toy = r.toy("Toy", {-6, -3, 0}, {0.6f, 0.6f}, {0, 1});
    toy.animationToTrigger = clipNamed("Sleep");
    AnimationPlayer& own = playerWith(toy.node(), {"Stand", "Sleep"});
    r.accepts(toy, {&bed});
    r.begin();

    r.carry(toy.node(), {1, -1, 0});
    EXPECT_EQ(toy.node().parent(), &bed.node());
    EXPECT_TRUE(toy.ChildOfPAO);
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_EQ(r.layering(toy.node()), r.onDefault({30, 31}));
    EXPECT_EQ(own.currentState(), "Sleep");
    EXPECT_EQ(toy.lastInteractedWithObject.get(), &bed.node());
    EXPECT_NEAR(toy.node().position().y, -1, 1e-4) << "where it was let go";

    // Sets the state back, so that the next "Sleep" can only come from the second landing.
    own.play("Stand");
    r.carry(toy.node(), {-1, 3, 0});
    EXPECT_EQ(toy.node().parent(), &bed.node());
    EXPECT_FALSE(toy.ChildOfPAO) << "only once the slide has ended";
    EXPECT_EQ(own.currentState(), "Sleep");
    r.seconds(0.5f);
    EXPECT_NEAR(toy.node().position().y, -1, 1e-4) << "slid to the bed's own height";
    EXPECT_TRUE(toy.ChildOfPAO);

    // That slide does not hold the press lock: a finger may take the toy on the way.
    r.carry(toy.node(), {-1, 3, 0});
    // This stops partway through the slide. The wait of 0.6 seconds after the second carry is
    // longer than the old slide needed, so a leftover step or end callback would have shown itself
    // by then.
    r.seconds(0.2f);
    ASSERT_FALSE(ItemMover::pressLock().held());
    r.carry(toy.node(), {6, -3, 0});
    r.seconds(0.6f);
    EXPECT_EQ(toy.node().parent(), r.room);
    EXPECT_NEAR(toy.node().position().x, 6, 1e-4) << "the old slide does not pull it back";
    EXPECT_NEAR(toy.node().position().y, -3, 1e-4);
    EXPECT_FALSE(toy.ChildOfPAO) << "nor put it back into the bed when it would have ended";
}

// Each other way out is closed: the floor is off, the hat sits on the coat's start point and the
// coat accepts no area. The reset then has to put the coat on its start point next to the hat, and
// still set ChildOfPAO and free the lock.
TEST(DropRules, AResetWithItsStartTakenAndNowhereElseToGoSitsAtItsStartAnyway) {
    Sandbox r;
    r.floor->setActive(false);
    PlacingObjectData& hook = r.area("Hook", {0, 2, 0}, {1, 1}, {{0, 0, 0}});
    Interactable& coat = r.toyOn("Coat", hook, 0);  // it accepts no area at all
    r.begin();
    // The hat is made after begin(), so it needs the following frames to start before it is moved.
    Interactable& hat = r.toy("Hat", {5, 0, 0});
    r.frames();
    hat.node().setParent(hook.arrayOfPoints[0].get(), true);
    coat.node().setParent(r.room, true);
    coat.node().setPosition({-5, 0, 0});
    ItemMover::pressLock().take(coat.node());
    coat.ResetMe();
    EXPECT_EQ(coat.node().parent(), hook.arrayOfPoints[0].get());
    EXPECT_EQ(coat.node().localPosition(), Vec3(0, 0, 0));
    EXPECT_TRUE(coat.ChildOfPAO);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

// The toy starts in the air at height 2, so the expected height can't come from a floor landing.
// The checks follow the carry with no waiting, which means that this way home is a jump and not a
// slide.
TEST(DropRules, WithNoFloorInReachTheToyGoesBackToItsStart) {
    Sandbox r;
    r.floor->setPosition({0, -150, 0});  // further below than any floor is looked for
    Interactable& toy = r.toy("Toy", {-6, 2, 0}, {0.6f, 0.6f}, {4});
    toy.isCheckDownwards = false;
    r.begin();
    r.carry(toy.node(), {3, 0, 0});
    EXPECT_NEAR(toy.node().position().x, -6, 1e-4);
    EXPECT_NEAR(toy.node().position().y, 2, 1e-4);
    EXPECT_EQ(r.layering(toy.node()), r.onDefault({4}));
    EXPECT_FALSE(ItemMover::pressLock().held());
}

TEST(DropRules, APointLandingThatPlaysTheAreasAnimationStillEndsTheDrop) {
    // The move to the point is held by the area's animation and never completes:
    // the landing must still leave the drag layer, raise the placed event and
    // free the press lock.
    for (bool lateLayering : {false, true}) {
        SCOPED_TRACE(lateLayering ? "layered after placing" : "layered at once");
        Sandbox r;
        PlacingObjectData& swing = r.area("Swing", {0, 1, 0}, {2, 0.6f}, {{0, 0, 0}});
        swing.SetMeAfterPlacing = lateLayering;
        swing.sortingOrderOfPlacingObject = 12;
        swing.isManualMode = true;
        AnimationPlayer& swingPlayer = playerWith(swing.node(), {"Still", "Swing"});
        // This toy script sits on the swing's own node. Once the swing plays its animation, the
        // carrier may no longer change it, which the flag check below shows.
        Interactable& carrier = swing.node().addComponent<Interactable>();
        Interactable& toy = r.toy("Toy", {-6, -3, 0}, {0.6f, 0.6f}, {0, 2});
        toy.animationToTrigger = clipNamed("Swing");
        r.accepts(toy, {&swing});
        int placedCount = 0;
        swing.OnObjectPlaced.subscribe(
            PlacingObjectData::ObjectPlacedTo([&](SceneNode*) { ++placedCount; }, &placedCount));
        r.begin();
        r.carry(toy.node(), {0.4f, 1.1f, 0});
        EXPECT_EQ(toy.node().localPosition(), Vec3(0, 0, 0));
        EXPECT_EQ(swingPlayer.currentState(), "Swing");
        EXPECT_FALSE(carrier.isAllowToChangeAnimation);
        // The lowest order, 0, becomes the area's 12, and the gap of two up to the second picture
        // is kept, giving 14.
        EXPECT_EQ(r.layering(toy.node()), r.onDefault({12, 14}));
        EXPECT_FALSE(ItemMover::pressLock().held());
        EXPECT_EQ(placedCount, 1);
        // Waits longer than a normal slide, to show that no late completion raises the placed
        // event a second time.
        r.seconds(0.5f);
        EXPECT_EQ(toy.node().localPosition(), Vec3(0, 0, 0));
        EXPECT_EQ(placedCount, 1);
    }
}

// Doll and toy both have a "Hug" state, and MyParent is set in both rounds, so the flag alone
// decides who plays it. The doll is locked against other animations only when it is the one that
// plays.
TEST(DropRules, AnAreaClipPlaysOnTheToyOrOnTheAreasParent) {
    for (bool onParent : {false, true}) {
        SCOPED_TRACE(onParent ? "on the parent" : "on the toy");
        Sandbox r;
        Interactable& doll = r.toy("Doll", {5, -3, 0}, {1, 2}, {0});
        AnimationPlayer& dollPlayer = playerWith(doll.node(), {"Stand", "Hug"});
        PlacingObjectData& hand = r.area("Hand", {5, -2, 0}, {0.6f, 0.6f}, {{0, 0, 0}}, &doll.node());
        hand.clipToPlay = clipNamed("Hug");
        hand.UseAnimattorOfParent = onParent;
        hand.MyParent = &dollPlayer;
        Interactable& toy = r.toy("Toy", {-6, -3, 0}, {0.4f, 0.4f});
        AnimationPlayer& toyPlayer = playerWith(toy.node(), {"Idle", "Hug"});
        r.accepts(toy, {&hand});
        r.begin();
        r.drop(toy.node(), {5, -2, 0});
        ASSERT_EQ(toy.node().parent(), hand.arrayOfPoints[0].get());
        EXPECT_EQ(dollPlayer.currentState(), onParent ? "Hug" : "Stand");
        EXPECT_EQ(toyPlayer.currentState(), onParent ? "Idle" : "Hug");
        EXPECT_EQ(doll.isAllowToChangeAnimation, !onParent);
        EXPECT_EQ(hand.ForOnceTimeCalling, !onParent);
    }
}

// The tray's top is an area on the tray itself. Its trigger goes off at the pick-up and has to
// come back on however the carry ends. The first case slides to the floor. The second is let go at
// -4.8, below the floor line at -3, and goes home.
TEST(DropRules, ACarriedToysOwnAreasAreShutAndOpenAgainWhereverItComesToRest) {
    struct Case {
        const char* what;
        Vec3 to;
    } cases[] = {
        {"on the floor", {3, 0, 0}},
        {"back home over nothing", {3, -4.8f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox r;
        Interactable& tray = r.toy("Tray", {-5, -3, 0}, {2, 0.4f});
        PlacingObjectData& top = r.area("TrayTop", {-5, -2.8f, 0}, {2, 0.4f}, {{0, 0, 0}}, &tray.node());
        r.begin();
        // The pointer is kept so that the same shape is looked at before, during and after the
        // carry.
        CollisionShape* shape = top.myCollider2D.get();
        ASSERT_NE(shape, nullptr);
        EXPECT_TRUE(shape->isTrigger);
        r.pressAt(tray.node().position());
        EXPECT_FALSE(shape->enabled()) << "nothing can be put into a tray in the finger";
        r.dragTo(c.to);
        r.liftAt(c.to);
        r.untilReleased();
        r.seconds(0.5f);
        EXPECT_TRUE(shape->enabled());
        EXPECT_FALSE(ItemMover::pressLock().held());
    }
}

// If the area has a sound, it is the one heard, and the area's own loop flag decides between a
// one-shot and a loop. The toy's loop flag counts only when the area has none and the toy's sound
// is used.
TEST(DropRules, LandingSoundsComeFromTheAreaElseFromTheToy) {
    struct Case {
        const char* what;
        std::vector<const char*> areaSounds;
        bool areaLoops;
        bool toyLoops;
        std::vector<std::string> effects;  // one-shots heard
        const char* areaChannel;           // what the area's own channel loops
        const char* toyChannel;            // what the toy's own channel loops
    } cases[] = {
        {"the area's sound", {"sounds/drop"}, false, false, {"sounds/drop"}, nullptr, nullptr},
        {"the area's sound, even for a looping toy", {"sounds/drop"}, false, true, {"sounds/drop"}, nullptr, nullptr},
        {"the area's loop", {"sounds/fire"}, true, false, {}, "sounds/fire", nullptr},
        {"no area sound: the toy's own", {}, false, false, {"sounds/hit"}, nullptr, nullptr},
        {"no area sound: the toy's own loop", {}, false, true, {}, nullptr, "sounds/hit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShelfRoom r;
        for (const char* s : c.areaSounds) r.shelf.arrayOfObjectPlacedSounds.push_back(r.clip(s));
        r.shelf.isLoopType = c.areaLoops;
        r.toy.arrayOfObjectPlacedSounds = {r.clip("sounds/hit")};
        r.toy.isLoopType = c.toyLoops;
        r.begin();
        r.audio().clearCalls();
        r.drop(r.n, {0, 1, 0});
        std::vector<std::string> heard;
        // Loops are left out here because they are checked on the channels below.
        for (auto& call : r.audio().calls())
            if (call.what == "play" && !call.loop) heard.push_back(call.clip);
        EXPECT_EQ(heard, c.effects);
        SoundChannel* areaCh = r.shelf.myAudioSource.get();
        SoundChannel* toyCh = r.toy.myAudioSource.get();
        // A side that never loops may have no channel at all, so a missing or silent channel
        // counts as an empty path and is compared with the empty string for a null expectation.
        EXPECT_EQ(areaCh && areaCh->isPlaying() ? areaCh->clip->path : "", c.areaChannel ? c.areaChannel : "");
        EXPECT_EQ(toyCh && toyCh->isPlaying() ? toyCh->clip->path : "", c.toyChannel ? c.toyChannel : "");
        if (toyCh) {
            r.pressAt(r.n.position());  // a looping toy falls silent in the finger
            EXPECT_FALSE(toyCh->isPlaying());
            EXPECT_EQ(toyCh->clip, nullptr);
        }
    }
}

// The reset comes while the slide to point 1 is still running. Waiting past the time that slide
// needed shows that it was stopped: otherwise it would pull the toy back to the shelf or hold the
// lock again.
TEST(DropRules, AResetDuringASlideWins) {
    ShelfRoom r;
    r.begin();
    r.carry(r.n, {0, 1, 0});
    ASSERT_TRUE(ItemMover::pressLock().held());
    r.toy.ResetMe();
    EXPECT_FALSE(ItemMover::pressLock().held());
    r.seconds(0.3f);
    EXPECT_EQ(r.n.parent(), r.room);
    EXPECT_NEAR(r.n.position().x, -6, 1e-4);
    EXPECT_NEAR(r.n.position().y, -3, 1e-4);
    EXPECT_EQ(r.point(1).childCount(), 0u);
}

}  // namespace
