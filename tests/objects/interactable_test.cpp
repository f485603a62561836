// The toy's start state, its reset, its own sounds and events, and the
// rotate-and-sprinkle effect that follows its pick-up and release.

#include <gtest/gtest.h>

#include "objects/interactable_event_handler.hpp"
#include "platform/anim/particle_effect.hpp"
#include "rooms.hpp"

using namespace boo;
using test::Sandbox;

namespace {

// A second script on the toy's node that takes part in its reset. It only counts the calls, so the
// test can tell one call from none or several.
class GlassState : public Script, public ResetsWithInteractable {
public:
    int resets = 0;
    void onInteractableReset() override { ++resets; }
};

// Everything is changed before begin(), because that is when the toy records its start state. With
// orders 7, 5 and 9 the recorded one is 5, the lowest and not the first. The channel is set to
// loop at the toy's volume but stays silent until something plays it.
TEST(InteractableStart, CapturesItsStartStateAndJoinsTheInteractableLayer) {
    Sandbox r;
    Interactable& t = r.toy("Toy", {2, -3, 0}, {1, 1}, {7, 5, 9});
    t.node().setLocalScale({2, 2, 1});
    t.node().setLocalEulerAngles({0, 0, 30});
    t.isLoopType = true;
    t.ClipVolume = 0.3f;
    r.begin();
    EXPECT_EQ(t.node().layer(), layers::InteractableObject);
    EXPECT_EQ(t.originalScale, Vec3(2, 2, 1));
    EXPECT_EQ(t.originalPosition, Vec3(2, -3, 0));
    // Rotations are compared by the angle between them, which allows for rounding in the
    // conversion.
    EXPECT_NEAR(Quat::angle(t.originalRotation, Quat::euler(0, 0, 30)), 0, 1e-3);
    EXPECT_EQ(t.initialSortingOrder(), 5);
    EXPECT_EQ(t.initialParent(), r.room);
    SoundChannel* ch = t.myAudioSource.get();
    ASSERT_NE(ch, nullptr);
    EXPECT_TRUE(ch->loop);
    EXPECT_FLOAT_EQ(ch->volume, 0.3f);
    EXPECT_FALSE(ch->isPlaying());
}

// The toy is moved after begin() while still hidden. The start position must be the 3 it has when
// shown, not the 2 it was built with.
TEST(InteractableStart, AToyHiddenAtTheStartTakesItsStartStateWhenFirstShown) {
    Sandbox r;
    Interactable& t = r.toy("Toy", {2, -3, 0});
    t.node().setActive(false);
    r.begin();
    t.node().setPosition({3, -3, 0});
    t.node().setActive(true);
    r.frames();
    EXPECT_EQ(t.originalPosition, Vec3(3, -3, 0));
    EXPECT_EQ(t.initialParent(), r.room);
}

// All that a reset restores is first spoiled by hand, without a drop, so each check depends on
// ResetMe() alone. The start point is free, so the toy is back at once with no frames run in
// between.
TEST(InteractableReset, PutsBackPlaceFlagsSpriteAndShapeAndFreesTheLock) {
    Sandbox r;
    PlacingObjectData& shelf = r.area("Shelf", {0, 1, 0}, {3, 0.6f}, {{-1, 0, 0}, {1, 0, 0}});
    Interactable& t = r.toyOn("Jar", shelf, 1, {0.6f, 0.6f}, {6});
    t.isAllowToDrag = false;  // a closed cupboard holds it
    t.setMySpriteOnReset = true;
    const Sprite* own = r.engine.system<SpriteLibrary>().fromPixels("jar", 2, 2, {});
    const Sprite* other = r.engine.system<SpriteLibrary>().fromPixels("jam", 2, 2, {});
    t.node().getComponent<SpriteView>()->sprite = own;
    auto& glass = t.node().addComponent<GlassState>();
    r.begin();
    SceneNode& n = t.node();
    n.setParent(r.room, true);
    n.setPosition({5, -3, 0});
    n.setLocalScale({0.5f, 0.5f, 0.5f});
    t.ChildOfPAO = false;
    t.isAllowToDrag = true;
    n.getComponent<SpriteView>()->sprite = other;
    n.getComponent<SpriteView>()->sortingOrder = 40;
    n.getComponent<CollisionShape>()->setEnabled(false);
    ItemMover::pressLock().take(n);

    t.ResetMe();
    EXPECT_EQ(n.parent(), shelf.arrayOfPoints[1].get());
    EXPECT_EQ(n.localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(n.localScale(), Vec3(1, 1, 1));
    EXPECT_TRUE(t.ChildOfPAO);
    EXPECT_FALSE(t.isAllowToDrag);
    EXPECT_EQ(n.getComponent<SpriteView>()->sprite, own);
    EXPECT_TRUE(n.getComponent<CollisionShape>()->enabled());
    EXPECT_EQ(r.layering(n), r.onDefault({6}));
    EXPECT_EQ(glass.resets, 1);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

// The ball and the block overlap, and the block at y -3.4 is in front of the ball at -3. From the
// minimum of 10 the ball gets 10 and 11, and the block one more, 12.
TEST(InteractableReset, AToyThatStartsOnTheFloorIsLayeredAmongTheFloorToys) {
    Sandbox r(10);
    Interactable& t = r.toy("Ball", {0, -3, 0}, {1, 1}, {0, 1});
    Interactable& near = r.toy("Block", {0.7f, -3.4f, 0}, {1, 1}, {0});
    t.isAlreadyOnGround = true;
    r.begin();
    EXPECT_EQ(r.layering(t.node()), r.onDefault({10, 11}));
    EXPECT_EQ(r.layering(near.node()), r.onDefault({12}));
    r.drop(t.node(), {-6, -3, 0});
    // Layers the block again without the ball beside it, so the last check looks at what the
    // ball's reset makes of both.
    near.ChangeMySortingOrderAccordingToGround(0);
    t.ResetMe();
    EXPECT_EQ(t.node().position(), Vec3(0, -3, 0));
    EXPECT_EQ(r.layering(t.node()), r.onDefault({10, 11}));
    EXPECT_EQ(r.layering(near.node()), r.onDefault({12}));
}

// The bean sits on the cup's saucer and the cup on the tray, so one reset has to work through two
// levels of carried toys. Each goes to its own start point on the table, not along with the tray.
// All three areas have a sound, so a toy that was dropped again on the way would be heard.
TEST(InteractableReset, ToysCarriedOnAToyGoBackToTheirOwnStartPlacesOnce) {
    Sandbox r;
    PlacingObjectData& table = r.area("Table", {-4, -1, 0}, {3, 0.6f}, {{-1, 0, 0}, {1, 0, 0}});
    Interactable& tray = r.toy("Tray", {4, -3, 0}, {2, 0.4f});
    PlacingObjectData& trayTop = r.area("TrayTop", {4, -2.7f, 0}, {2, 0.4f}, {{-0.5f, 0, 0}}, &tray.node());
    Interactable& cup = r.toyOn("Cup", table, 0, {0.6f, 0.6f}, {3});
    PlacingObjectData& saucer = r.area("Saucer", {-5, -1, 0}, {0.6f, 0.6f}, {{0, 0.2f, 0}}, &cup.node());
    Interactable& bean = r.toyOn("Bean", table, 1, {0.2f, 0.2f}, {4});
    table.arrayOfObjectPlacedSounds = {r.clip("sounds/drop")};
    trayTop.arrayOfObjectPlacedSounds = {r.clip("sounds/hit")};
    saucer.arrayOfObjectPlacedSounds = {r.clip("sounds/hit")};
    r.accepts(cup, {&trayTop});
    r.accepts(bean, {&saucer});
    r.begin();
    r.drop(cup.node(), {3.5f, -2.7f, 0});
    ASSERT_EQ(cup.node().parent(), trayTop.arrayOfPoints[0].get());
    // The saucer has moved along with the cup, so the spot is worked out from where the cup is
    // now. Its point lies 0.2 above the cup.
    r.drop(bean.node(), cup.node().position() + Vec3{0, 0.2f, 0});
    ASSERT_EQ(bean.node().parent(), saucer.arrayOfPoints[0].get());
    r.drop(tray.node(), {-7, 2, 0});  // the tray falls to the floor with all it carries
    r.audio().clearCalls();

    tray.ResetMe();
    EXPECT_NEAR(tray.node().position().x, 4, 1e-4);
    EXPECT_EQ(cup.node().parent(), table.arrayOfPoints[0].get());
    EXPECT_EQ(bean.node().parent(), table.arrayOfPoints[1].get());
    EXPECT_TRUE(cup.ChildOfPAO);
    EXPECT_TRUE(bean.ChildOfPAO);
    EXPECT_TRUE(r.sounds().empty()) << "every start place was free: no toy was dropped again";
    EXPECT_FALSE(ItemMover::pressLock().held());
}

// The reset destroys the node, so the toy must not be used after it. The reference turns empty and
// serves to check that it is gone. The frames at the end let any work still waiting for the toy
// run.
TEST(InteractableReset, AToyMadeToBeThrownAwayVanishesAndStillFreesTheLock) {
    Sandbox r;
    Interactable& t = r.toy("Cookie", {0, -3, 0});
    t.deleteOnReset = true;
    r.begin();
    Ref<SceneNode> n = &t.node();
    ItemMover::pressLock().take(t.node());
    t.ResetMe();
    EXPECT_FALSE(n);
    EXPECT_FALSE(ItemMover::pressLock().held());
    r.frames();
}

// The looping sound belongs to resting in an area: landing on the shelf starts it, the pick-up
// stops it, and a fall to the floor does not start it again. PlayLoopSound() can still start it by
// hand, and stopping also takes the clip off the channel.
TEST(InteractableSounds, PickUpTapAndLoopingToyInAnArea) {
    Sandbox r;
    PlacingObjectData& shelf = r.area("Shelf", {0, 1, 0}, {3, 0.6f}, {{0, 0, 0}});
    Interactable& radio = r.toy("Radio", {-6, -3, 0}, {0.6f, 0.6f});
    radio.tappingSound = r.clip("sounds/tap");
    radio.isLoopType = true;
    radio.arrayOfObjectPlacedSounds = {r.clip("sounds/sitar")};
    r.accepts(radio, {&shelf});
    r.begin();
    r.drop(radio.node(), {0, 1, 0});
    SoundChannel* ch = radio.myAudioSource.get();
    ASSERT_NE(ch, nullptr);
    EXPECT_TRUE(ch->isPlaying());
    EXPECT_EQ(r.sounds(), (std::vector<std::string>{"sounds/tap", "sounds/sitar"}));
    r.pressAt({0, 1, 0});
    EXPECT_FALSE(ch->isPlaying()) << "silent in the finger";
    r.dragTo({3, 0, 0});
    r.liftAt({3, 0, 0});
    r.untilReleased();
    r.seconds(0.6f);
    EXPECT_FALSE(ch->isPlaying()) << "only a landing in an area starts the loop";
    radio.PlayLoopSound();
    EXPECT_TRUE(ch->isPlaying());
    radio.StopLoopSound();
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_EQ(ch->clip, nullptr);
}

// The first pair of entries comes from calling the actions directly, the second from a real press
// and lift. Both ways must raise each event once, in the same order.
TEST(InteractableEvents, StartAndEndActionRaiseThePickUpAndReleaseEvents) {
    Sandbox r;
    Interactable& t = r.toy("Toy", {0, -3, 0});
    r.begin();
    t.StartAction();  // no subscriber: nothing happens
    std::vector<std::string> seen;
    t.OnTouchDown.subscribe(Interactable::OnTocuhStart([&] { seen.push_back("down"); }, &seen));
    t.OnTouchEnded.subscribe(Interactable::OnTocuhEnded([&] { seen.push_back("up"); }, &seen));
    t.StartAction();
    t.EndAction();
    r.pressAt({0, -3, 0});
    r.liftAt({0, -3, 0});
    r.untilReleased();
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "down", "up"}));
}

TEST(InteractableEventHandlerTest, TheToyTipsAndSprinklesWhileHeldAndStandsUpWhenLetGo) {
    Sandbox r;
    Interactable& can = r.toy("Can", {0, -3, 0});
    can.node().setEulerAngles({0, 0, 10});
    auto& fx = can.node().addComponent<InteractableEventHandler>();
    fx.rotationAngle = -45;
    fx.soundToPlay = r.clip("sounds/fire");
    auto& drops = can.node().createChild("Drops").addComponent<ParticleEffect>();
    // The effect must not start by itself, or finding it playing after the press would prove
    // nothing.
    drops.playOnAwake = false;
    fx.grainPS = &drops;
    r.begin();
    EXPECT_NEAR(fx.initialAngle, 10, 1e-3);

    r.pressAt({0, -3, 0});
    EXPECT_TRUE(drops.isPlaying());
    // The sprinkling sound runs on the sound manager's loop channel and not on one of the toy's
    // own.
    SoundChannel* loop = r.soundManager->loopSource.get();
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(loop->clip, r.clip("sounds/fire"));
    // Gives the turn from 10 to -45 degrees time to finish. The turn back after the release is
    // checked after 0.2 seconds.
    r.seconds(0.5f);
    EXPECT_NEAR(can.node().eulerAngles().z, -45, 1e-2);

    r.liftAt({0, -3, 0});
    r.untilReleased();
    EXPECT_FALSE(drops.isPlaying());
    EXPECT_FALSE(loop->isPlaying());
    r.seconds(0.2f);
    EXPECT_NEAR(can.node().eulerAngles().z, 10, 1e-2);

    // Hiding the toy has to end its subscription. If it did not, the action below would tip the
    // toy towards -45 again instead of leaving it at 10.
    can.node().setActive(false);  // unsubscribed while hidden
    can.StartAction();
    r.seconds(0.5f);
    EXPECT_NEAR(can.node().eulerAngles().z, 10, 1e-2);
}

}  // namespace
