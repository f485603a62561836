// Placing areas on their own: points, orders, the parent's pose, sounds, and the
// instrument slot of a seated character.

#include <gtest/gtest.h>

#include "objects/placing_object_data_event_handler.hpp"
#include "platform/anim/animation_player.hpp"
#include "rooms.hpp"
#include "support/clips.hpp"

using namespace boo;
using test::Sandbox;

namespace {

using test::clipNamed;

// Stands in for a character that remembers the state to show again.
class PosingDoll : public Interactable {
public:
    // Names are kept in call order, so a test can check how often the character was told as well
    // as what it was told.
    std::vector<std::string> remembered;
    bool isCharacter() const override { return true; }
    void SetMyAnimationName(const AnimationClip& clip) override { remembered.push_back(clip.name); }
};

// Points are collected on activation and the old list is replaced. The children change while the
// area is inactive, and the new list must show up only through the reactivation.
TEST(PlacingArea, AutoPointsAreTheChildrenAtEachActivation) {
    Sandbox r;
    PlacingObjectData& a = r.area("Rack", {0, 0, 0}, {2, 1});
    a.isAutoGet = true;
    a.node().createChild("Hook1");
    a.node().createChild("Hook2");
    r.begin();
    ASSERT_EQ(a.arrayOfPoints.size(), 2u);
    EXPECT_EQ(a.point(0)->name(), "Hook1");
    a.node().setActive(false);
    a.node().child(0)->destroy();
    r.frames();
    a.node().createChild("Hook3");
    a.node().setActive(true);
    ASSERT_EQ(a.arrayOfPoints.size(), 2u);
    // Hook1 is gone, so Hook2 moves from index 1 to 0 and Hook3 follows it. Appending to the old
    // list would have given more than two entries.
    EXPECT_EQ(a.point(0)->name(), "Hook2");
    EXPECT_EQ(a.point(1)->name(), "Hook3");
}

// The area sits one order above its reference: 7 gives 8 and replaces the 3 set by hand, and a
// later 12 gives 13 without a new activation.
TEST(PlacingArea, TheOrderToPlaceFollowsTheReferenceUnlessManual) {
    Sandbox r;
    PlacingObjectData& a = r.area("Shelf", {0, 0, 0}, {2, 1});
    auto& ref = r.room->createChild("Picture").addComponent<SpriteView>();
    ref.sortingOrder = 7;
    a.objectForReference_SP = &ref;
    a.sortingOrderOfPlacingObject = 3;
    r.begin();
    EXPECT_EQ(a.sortingOrderOfPlacingObject, 8) << "set on activation";
    ref.sortingOrder = 12;
    EXPECT_EQ(a.getSortingOrderToPlace(), 13);
    a.isManualMode = true;
    // Set again because activation overwrote the first 3. In manual mode this value wins over the
    // 31 that the reference at 30 would give.
    a.sortingOrderOfPlacingObject = 3;
    ref.sortingOrder = 30;
    EXPECT_EQ(a.getSortingOrderToPlace(), 3);
}

// Follows one full cycle of the flag: true while the hand is empty, false while it holds the toy
// and drives the pose, true again once the pose is given back.
TEST(PlacingArea, AHandThatDrivesItsCarriersPoseGivesItBackWhenEmptied) {
    Sandbox r;
    SceneNode& dn = r.room->createChild("Doll");
    dn.setPosition({3, -2, 0});
    dn.addComponent<SpriteView>().sortingOrder = 5;
    dn.addComponent<CollisionShape>().size = {1, 3};
    auto& player = dn.addComponent<AnimationPlayer>();
    player.clips = {clipNamed("Stand"), clipNamed("Hold")};
    auto& doll = dn.addComponent<PosingDoll>();
    // The hand is a child of the doll, but its position is given in world units, half a unit right
    // of the doll's centre.
    PlacingObjectData& hand = r.area("Hand", {3.5f, -2, 0}, {0.6f, 0.6f}, {{0, 0, 0}}, &dn);
    hand.UseAnimattorOfParent = true;
    hand.MyParent = &player;
    hand.clipToPlay = clipNamed("Hold");
    hand.sortingOrderOfPlacingObject = 10;  // drawn over the doll, so a finger takes it back
    Interactable& toy = r.toy("Toy", {-6, -3, 0}, {0.4f, 0.4f});
    // The toy lists the collision shapes of the areas it may land in, so this has to be set before
    // the drop.
    r.accepts(toy, {&hand});
    r.begin();
    EXPECT_TRUE(hand.ForOnceTimeCalling);

    r.drop(toy.node(), {3.5f, -2, 0});
    ASSERT_EQ(toy.node().parent(), hand.point(0));
    EXPECT_EQ(player.currentState(), "Hold");
    EXPECT_FALSE(doll.isAllowToChangeAnimation);
    EXPECT_FALSE(hand.ForOnceTimeCalling);

    // Unlike drop(), carry() returns as soon as the drop has started, so the frame that follows is
    // there for the hand to notice it is empty.
    r.carry(toy.node(), {-3, -3, 0});
    r.frames();
    EXPECT_EQ(player.currentState(), "Stand");
    EXPECT_TRUE(doll.isAllowToChangeAnimation);
    EXPECT_TRUE(hand.ForOnceTimeCalling);
    EXPECT_EQ(doll.remembered, std::vector<std::string>{"Stand"});
    // An empty hand that reported on each frame would bring the count to four here.
    r.frames(3);
    EXPECT_EQ(doll.remembered.size(), 1u) << "once per emptying";
}

TEST(PlacingArea, AnAreaThatStartsHoldingSomethingPosesItsCarrierOnActivation) {
    Sandbox r;
    SceneNode& dn = r.room->createChild("Doll");
    auto& player = dn.addComponent<AnimationPlayer>();
    player.clips = {clipNamed("Stand"), clipNamed("Hold")};
    auto& doll = dn.addComponent<PosingDoll>();
    PlacingObjectData& hand = r.area("Hand", {0, 0, 0}, {0.6f, 0.6f}, {{0, 0, 0}}, &dn);
    hand.UseAnimattorOfParent = true;
    hand.MyParent = &player;
    hand.clipToPlay = clipNamed("Hold");
    // The rattle is parented to the hand's point before begin(), so the hand is already occupied
    // when it first becomes active and no drop takes place.
    Interactable& toy = r.toyOn("Rattle", hand, 0);
    r.begin();
    EXPECT_EQ(player.currentState(), "Hold");
    EXPECT_FALSE(doll.isAllowToChangeAnimation);
    // The first frame marks the pose as given back already, so taking the rattle
    // away leaves the doll holding nothing in its holding pose.
    EXPECT_TRUE(hand.ForOnceTimeCalling);
    // drop() lets a further 0.6 seconds of frames run after the release, so the pose checked next
    // is the settled one and not one about to change.
    r.drop(toy.node(), {-5, -3, 0});
    EXPECT_EQ(player.currentState(), "Hold");
    EXPECT_TRUE(doll.remembered.empty());
}

// Landing starts the sound and only StopLoopSound() ends it; the toy leaving has no effect on the
// channel.
TEST(PlacingArea, ALoopingLandingSoundPlaysUntilTheAreaIsToldToStop) {
    Sandbox r;
    PlacingObjectData& tub = r.area("Tub", {0, 0, 0}, {2, 1}, {{0, 0, 0}});
    tub.isLoopType = true;
    tub.ClipVolume = 0.25f;
    tub.arrayOfObjectPlacedSounds = {r.clip("sounds/fire")};
    Interactable& duck = r.toy("Duck", {-6, -3, 0}, {0.4f, 0.4f});
    r.accepts(duck, {&tub});
    r.begin();
    // The test assigns no channel, so the one found here after begin() was set up by the area
    // itself, with ClipVolume already applied and nothing playing yet.
    SoundChannel* ch = tub.myAudioSource.get();
    ASSERT_NE(ch, nullptr);
    EXPECT_FLOAT_EQ(ch->volume, 0.25f);
    EXPECT_FALSE(ch->isPlaying());
    r.drop(duck.node(), {0, 0, 0});
    EXPECT_TRUE(ch->isPlaying());
    r.drop(duck.node(), {-6, -3, 0});
    EXPECT_TRUE(ch->isPlaying()) << "taking the duck out does not stop it";
    tub.StopLoopSound();
    EXPECT_FALSE(ch->isPlaying());
    // Stopping also lets go of the clip, so the channel is left empty and not merely paused.
    EXPECT_EQ(ch->clip, nullptr);
}

// The handler sits on the holder and the instrument goes into a child slot below it. The object's
// name decides the pose: the spoon matches nothing, so it changes nothing either on arrival or on
// removal.
TEST(InstrumentSlot, ASeatedCharacterPlaysAGuitarOrABajaAndRestsWhenItIsTaken) {
    struct Case {
        const char* instrument;
        const char* playing;  // nullptr: no change
    } cases[] = {{"Guitar", "PlayGuitar"}, {"Baja", "PlayBaja"}, {"Spoon", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument);
        // A new room for each case, so no pose or handler state carries over from the previous
        // instrument.
        Sandbox r;
        SceneNode& kid = r.room->createChild("Kid");
        auto& player = kid.addComponent<AnimationPlayer>();
        player.clips = {clipNamed("Sit"), clipNamed("Ideal Position"), clipNamed("PlayGuitar"), clipNamed("PlayBaja")};
        SceneNode& holder = r.room->createChild("Holder");
        holder.addComponent<PlacingObjectDataEventHandler>().character = &kid;
        SceneNode& slot = holder.createChild("Slot");
        r.begin();
        r.frames();
        EXPECT_EQ(player.currentState(), "Sit") << "nothing before the first instrument";

        // Created in the running scene because begin() has already handed the pending one to the
        // engine.
        SceneNode& thing = r.engine.activeScene().createNode(c.instrument);
        thing.setParent(&slot, false);
        r.frames();
        EXPECT_EQ(player.currentState(), c.playing ? c.playing : "Sit");
        thing.setParent(nullptr, false);
        r.frames();
        // The rest pose follows only an instrument that was really played, so after the spoon the
        // kid is still in Sit.
        EXPECT_EQ(player.currentState(), c.playing ? "Ideal Position" : "Sit");
        // Puts another pose over the rest pose while the slot stays empty. A handler that asked
        // again on each frame would switch back to Ideal Position in the next one.
        player.play("Sit");
        r.frames();
        EXPECT_EQ(player.currentState(), "Sit") << "the rest pose is asked for once";
    }
}

}  // namespace
