// The garden as a child plays it: dig, seed, cover, fill the can at the tap, water
// until the flower is grown; the steps in a wrong order do nothing; the tap's puddle.

#include "rooms/garden.hpp"

#include <functional>

#include "platform/anim/particle_effect.hpp"
#include "room/game_manager.hpp"
#include "room/sound_manager.hpp"

using namespace boo;
using test::Garden;

namespace {

// The bed is led from step to step by its areas: DigArea gives way to SeedArea, that to
// AfterDigArea, and after covering that one is off as well. Each helper waits a few seconds after
// letting go, so the checks see the step completed.
TEST(Garden, TheWholeFlowInOrderGrowsTheFlowerOfTheChosenBag) {
    Garden g;
    MudDigging& bed = g.bed();
    ASSERT_TRUE(g.areaOn("DigArea"));
    ASSERT_FALSE(g.areaOn("SeedArea"));

    g.dig();
    EXPECT_TRUE(bed.isDigged);
    EXPECT_TRUE(g.heard("sounds/garden_dig"));
    EXPECT_FALSE(g.at("Room/GardenBed/FlatSoil").activeSelf());
    EXPECT_TRUE(g.at("Room/GardenBed/DugHole").activeSelf());
    EXPECT_FALSE(g.areaOn("DigArea"));
    EXPECT_TRUE(g.areaOn("SeedArea"));
    EXPECT_TRUE(Garden::draggable(g.shovel()));
    EXPECT_FALSE(g.shovel().isDescendantOf(g.at(test::kBed))) << "the shovel lies down beside the bed again";

    g.seed("SeedBagSunflower");
    EXPECT_TRUE(g.heard("sounds/garden_seed"));
    // The bag picks the flower's picture: the sunflower bag gives sprite 1, the tulip bag sprite
    // 0.
    EXPECT_EQ(g.flower().getComponent<SpriteView>()->sprite, bed.def().flowerImage.sprites[1]);
    EXPECT_TRUE(g.at("Room/GardenBed/DugHole/SeedsInHole").activeSelf());
    EXPECT_FALSE(g.areaOn("SeedArea"));
    EXPECT_TRUE(g.areaOn("AfterDigArea"));
    EXPECT_TRUE(Garden::draggable(g.bag("SeedBagSunflower")));
    EXPECT_FALSE(g.bag("SeedBagSunflower").isDescendantOf(g.at(test::kBed)));

    // This is the same shovel movement as dig(). It covers the hole this time because AfterDigArea
    // is now the area that is on.
    g.fillHole();
    EXPECT_TRUE(bed.isReady);
    EXPECT_FALSE(g.at("Room/GardenBed/DugHole").activeSelf());
    EXPECT_TRUE(g.at("Room/GardenBed/CoveredSoil").activeSelf());
    EXPECT_FALSE(g.areaOn("AfterDigArea"));

    // Each round fills the can, pours it and carries it back under the tap. That last part is what
    // lets the next round's fillCan find it there.
    for (int can = 0; can < 2; ++can) {
        g.fillCan();
        EXPECT_NEAR(g.water().lowerLevel(), WaterCan::kLowerFull, 1e-5);
        EXPECT_NEAR(g.water().upperLevel(), WaterCan::kUpperFull, 1e-5);
        EXPECT_FALSE(g.water().IsFilling) << "full";
        // The overload that takes seconds does the pouring; the one without arguments returns the
        // can's component.
        g.water(8.5f);
        // IsEmpty is true while the can is pouring, not when it holds no water, so this says that
        // the pouring has ended.
        EXPECT_FALSE(g.water().IsEmpty);
        EXPECT_GE(g.water().lowerLevel(), 0);
    }
    EXPECT_GE(g.flower().localScale().x, 1) << "two cans grow the flower to full size";
    // Growth has to stop at full size, not run on with the water still left.
    EXPECT_LT(g.flower().localScale().x, 1.01f);
    EXPECT_EQ(g.can().parent(), &g.at(test::kCanPoint)) << "the can is back under the tap";
}

TEST(Garden, StepsInAWrongOrderDoNothing) {
    struct Case {
        const char* what;
        // Both functions get the same garden: the first plays the steps, the second looks at what
        // is left afterwards.
        std::function<void(Garden&)> play;
        std::function<void(Garden&)> check;
    };
    const Case cases[] = {
        {"a seed bag on the undug bed", [](Garden& g) { g.seed("SeedBagMoon"); },
         [](Garden& g) {
             EXPECT_FALSE(g.bed().isDigged);
             EXPECT_FALSE(g.bag("SeedBagMoon").isDescendantOf(g.at(test::kBed)));
             EXPECT_TRUE(Garden::draggable(g.bag("SeedBagMoon")));
             EXPECT_FALSE(g.at("Room/GardenBed/DugHole/SeedsInHole").activeSelf());
         }},
        {"the shovel again before seeding",
         [](Garden& g) {
             g.dig();
             // After seeding, this same movement would cover the hole. Without seeds it must not
             // count as that step.
             g.dig();
         },
         [](Garden& g) {
             EXPECT_TRUE(g.at("Room/GardenBed/DugHole").activeSelf()) << "the hole stays open";
             EXPECT_FALSE(g.at("Room/GardenBed/CoveredSoil").activeSelf());
             EXPECT_FALSE(g.bed().isReady);
             EXPECT_TRUE(Garden::draggable(g.shovel()));
         }},
        {"a second bag after seeding",
         [](Garden& g) {
             g.dig();
             g.seed("SeedBagTulip");
             // The bed has already taken the tulip's seeds, so the later bag may neither change
             // the picture nor stay on the bed.
             g.seed("SeedBagMoon");
         },
         [](Garden& g) {
             EXPECT_EQ(g.flower().getComponent<SpriteView>()->sprite, g.bed().def().flowerImage.sprites[0]);
             EXPECT_FALSE(g.bag("SeedBagMoon").isDescendantOf(g.at(test::kBed)));
         }},
        {"a frog on the bed",
         [](Garden& g) {
             g.panTo(-8);
             g.carry(*g.engine.find("Frog"), g.bedSpot());
         },
         [](Garden& g) {
             EXPECT_FALSE(g.engine.find("Frog")->isDescendantOf(g.at(test::kBed)));
             EXPECT_EQ(g.at("Room/GardenBed/DigArea/Point0").childCount(), 0u) << "the dig point stays free";
         }},
        {"watering before the hole is covered",
         [](Garden& g) {
             g.dig();
             g.seed("SeedBagTulip");
             g.fillCan();
             g.water(3);
         },
         [](Garden& g) {
             // A level below full shows that the can did tilt and pour, so the flower's scale of 0
             // is not simply the result of a can that gave no water.
             EXPECT_LT(g.water().lowerLevel(), WaterCan::kLowerFull) << "it poured";
             EXPECT_EQ(g.flower().localScale().x, 0) << "but nothing grew";
         }},
    };
    for (const Case& c : cases) {
        // Adds the case's name to the message of any failure inside the loop body.
        SCOPED_TRACE(c.what);
        // Each case gets a new garden, so nothing dug or seeded in one reaches the next.
        Garden g;
        c.play(g);
        c.check(g);
        EXPECT_FALSE(ItemMover::pressLock().held());
    }
}

TEST(Garden, TheCanPoursOnlyHeldOverTheBedUntilTheBedLeavesItsTrigger) {
    Garden g;
    WaterCan& can = g.water();
    g.fillCan();
    g.panTo(-14);
    g.pickAndHold(g.can(), g.overBed());
    // The can needs a moment over the bed to tilt before it pours.
    g.seconds(0.8f);
    ASSERT_TRUE(can.IsEmpty) << "tilted and pouring";
    EXPECT_TRUE(can.def().waterParticles->isPlaying());

    // Another shape leaving the trigger (a floor line, a prop) changes nothing.
    auto* trigger = g.can().findChild("WaterTrigger")->getComponent<CollisionForWater>();
    // The exit is reported by hand with a floor's shape. The can may stop for the bed's own shape
    // leaving, but not for this one.
    trigger->onTriggerExit(*g.at("Room/FloorBack").getComponent<CollisionShape>());
    g.step();
    EXPECT_TRUE(can.IsEmpty);

    // Let go and picked up again at once: the pending stop is dropped.
    g.letGo();
    g.step(5);
    g.pickAndHold(g.can(), g.overBed());
    // Long enough for a stop still pending from the release to have taken effect, had picking the
    // can up not dropped it.
    g.seconds(1.5f);
    EXPECT_TRUE(can.IsEmpty) << "still pouring in the finger";

    // Carried away from the bed: it stops and turns upright.
    g.move(g.overBed() + Vec3{6, 2, 0});
    g.seconds(0.7f);
    EXPECT_FALSE(can.IsEmpty);
    EXPECT_NEAR(can.def().canToRotate->localEulerAngles().z, 0, 0.5f);
    g.letGo();
    g.seconds(1);

    // Put down with its spout over the bed, it does not pour.
    float before = can.lowerLevel();
    g.pickAndHold(g.can(), g.overBed());
    // Let go straight after being picked up, so the can is held over the bed just briefly; the 0.1
    // allowed below covers what may run out in that time.
    g.letGo();
    g.seconds(2);
    EXPECT_FALSE(can.IsEmpty);
    g.seconds(1);
    EXPECT_NEAR(can.lowerLevel(), before, 0.1f) << "it poured no more than while it was held";
}

TEST(Garden, LevelsStayWithinTheCan) {
    Garden g;
    WaterCan& can = g.water();
    // Levels far above the can's capacity are cut to the two full marks.
    can.setLevels(5, 5);
    EXPECT_FLOAT_EQ(can.lowerLevel(), WaterCan::kLowerFull);
    EXPECT_FLOAT_EQ(can.upperLevel(), WaterCan::kUpperFull);
    // Pouring is started through the flag, with no finger and no bed, so the can has to end it by
    // itself once both layers reach 0.
    can.IsEmpty = true;
    g.seconds(12);
    EXPECT_FALSE(can.IsEmpty) << "an empty can stops pouring";
    EXPECT_EQ(can.lowerLevel(), 0);
    EXPECT_EQ(can.upperLevel(), 0);
}

TEST(Garden, TheTapSpreadsAPuddleOnlyWhileItsWaterFallsOnTheGround) {
    Garden g;
    SceneNode& puddle = g.at("Room/GardenTap/GroundSplash");
    SceneNode& falling = g.at("Room/GardenTap/TapToPress/FallingWater");
    // The can away from the tap: the water falls to the ground.
    g.panTo(-14);
    g.carry(g.can(), {-12.5f, -2.45f, 0});
    g.step();
    // The falling water is drawn at length 2 when it reaches the ground and at length 1 when the
    // can stands under it.
    EXPECT_FLOAT_EQ(falling.localScale().y, 2);
    g.turnTap();
    EXPECT_TRUE(g.tapScript().isTurned);
    EXPECT_TRUE(falling.activeSelf());
    g.seconds(2);
    float grown = puddle.localScale().x;
    EXPECT_NEAR(grown, 0.2f, 0.03f);

    // Under the running tap the can fills and the puddle stays as it is.
    g.carry(g.can(), g.at("Room/GardenTap/CanSpot").position() + Vec3{0, -0.5f, 0});
    EXPECT_TRUE(g.water().IsFilling);
    EXPECT_FLOAT_EQ(falling.localScale().y, 1);
    // Read after the carry, because the tap was already running while the can was on its way and
    // the puddle could still grow.
    float atArrival = puddle.localScale().x;
    g.seconds(2);
    EXPECT_FLOAT_EQ(puddle.localScale().x, atArrival);

    // Full, the can runs over and the puddle grows again.
    g.seconds(3);
    EXPECT_FALSE(g.water().IsFilling);
    EXPECT_GT(puddle.localScale().x, atArrival + 0.05f);

    // Taking the can away while it fills stops the filling.
    g.water().setLevels(0.2f, 0);
    g.water().IsFilling = true;
    g.carry(g.can(), {-12.5f, -2.45f, 0});
    EXPECT_FALSE(g.water().IsFilling);

    // Off, the puddle dries up and stays dry.
    g.turnTap();
    EXPECT_FALSE(g.tapScript().isTurned);
    g.seconds(12);
    EXPECT_EQ(puddle.localScale().x, 0);
    // The height must not shrink past 0, since a negative scale would show the puddle mirrored.
    EXPECT_GE(puddle.localScale().y, 0);
}

TEST(Garden, TheTapTakesOnlyPressesThePressRuleGivesIt) {
    Garden g;
    g.panTo(-16);
    // Set on the shared GameManager, so it has to be cleared again before the second tap can reach
    // the handle.
    GameManager::Instance().ForUI = true;  // the settings panel is open over the room
    g.tap(g.handle());
    EXPECT_FALSE(g.tapScript().isTurned);
    GameManager::Instance().ForUI = false;
    g.tap(g.handle());
    EXPECT_TRUE(g.tapScript().isTurned);
    // The tap is on at this point, so a press wrongly taken for the handle would turn it off and
    // show in the check.
    g.tap(g.handle() + Vec3{3, 0, 0});
    EXPECT_TRUE(g.tapScript().isTurned) << "a tap beside the handle leaves it";
}

TEST(Garden, TheRunningWaterFollowsTheEffectsSetting) {
    Garden g;
    auto* channel = g.at("Room/GardenTap").getComponent<SoundChannel>();
    float authored = channel->volume;
    g.turnTap();
    EXPECT_TRUE(channel->isPlaying());
    SoundManager::instance()->effectSource->setVolume(0);
    // The channel picks up the setting during a frame, so each change of volume needs a step
    // before it is checked.
    g.step();
    EXPECT_EQ(channel->volume, 0);
    SoundManager::instance()->effectSource->setVolume(1);
    g.step();
    // Back at full effects volume the channel returns to the volume it was authored with, not to a
    // plain 1.
    EXPECT_FLOAT_EQ(channel->volume, authored);
    g.turnTap();
    EXPECT_FALSE(channel->isPlaying());
}

}  // namespace

namespace {

TEST(Garden, TheRecordedSessionGrowsASunflower) {
    test::Replayed r("HouseOutDoor", "garden_flower_grown.txt");
    SceneNode* flower = r.at("Room/GardenBed/Flower");
    // This `at` returns a pointer, so the flower is checked before the lines below read from it.
    ASSERT_NE(flower, nullptr);
    auto* bed = r.at(test::kBed)->getComponent<MudDigging>();
    EXPECT_TRUE(bed->isReady);
    EXPECT_EQ(flower->getComponent<SpriteView>()->sprite, bed->def().flowerImage.sprites[1]);
    EXPECT_GE(flower->localScale().x, 1);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

}  // namespace
