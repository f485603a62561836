// What the child works for in the garden and by the tree house: the tap fills only
// the watering can, the grown flower is never hidden, and a toy put in the lift's
// basket rides down in it. On the real scenes.

#include <gtest/gtest.h>

#include "garden.hpp"
#include "platform/headless/session.hpp"
#include "playground.hpp"
#include "rooms/basket_lift.hpp"

namespace boo::test {
namespace {

// ---- the tap fills only its can ------------------------------------------------------

struct UnderTheTap {
    // Also used as the suffix of the test's name, where GoogleTest accepts just letters, digits
    // and underscores.
    const char* what;
    const char* thing;  // put under the running tap; null: nothing, the can: stays
    bool canFills;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const UnderTheTap& u, std::ostream* os) { *os << u.what; }

class TheRunningTap : public ::testing::TestWithParam<UnderTheTap> {};

// The water is measured by the heights of its two drawn layers added together, so the tests see
// what the child sees and not the levels the can reports.
float waterIn(SceneNode& can) {
    WaterCan& w = *can.getComponent<WaterCan>();
    return w.def().lowerLayer->size.y + w.def().upperLayer->size.y;
}

TEST_P(TheRunningTap, FillsTheCanOnlyWhenTheCanIsUnderIt) {
    const UnderTheTap& u = GetParam();
    Garden g;
    SceneNode& can = g.can();
    Vec3 spot = g.at(kCanPoint).position();
    // The null check has to come first, because a string_view must not be built from a null
    // pointer. The view then compares the text, not the addresses.
    bool canStays = u.thing && std::string_view(u.thing) == "WaterCan";
    if (!canStays) {
        g.panTo(-14);
        g.carry(can, spot + Vec3{4.5f, 0, 0});  // the can set down along the path
        // The can starts under the tap. If it were still there, or had snapped back, the cases
        // below would measure the wrong thing.
        ASSERT_NE(can.parent(), &g.at(kCanPoint));
        if (u.thing) {
            SceneNode& thing = *g.engine.find(u.thing);
            g.panTo(thing.position().x);
            g.carry(thing, spot + Vec3{0, 0.05f, 0});
            ASSERT_EQ(thing.parent(), &g.at(kCanPoint)) << u.thing << " stands under the tap";
        }
    }
    // Read after all the carrying, so that the difference covers just the time the tap runs.
    float before = waterIn(can);
    g.turnTap();
    ASSERT_TRUE(g.tapScript().isTurned);
    g.seconds(3);
    float after = waterIn(can);
    if (u.canFills) {
        EXPECT_GT(after, before + 0.2f) << "the can under the tap fills";
    } else {
        EXPECT_NEAR(after, before, 1e-4f) << "a can elsewhere stays as it was";
        EXPECT_FALSE(g.water().IsFilling);
        // The puddle reaches about 0.2 in 2 s of falling water, so after 3 s it must be past that.
        EXPECT_GT(g.at("Room/GardenTap/GroundSplash").localScale().x, 0.2f) << "the water runs to the ground";
    }
    g.turnTap();
}

INSTANTIATE_TEST_SUITE_P(Garden, TheRunningTap,
                         ::testing::Values(UnderTheTap{"the_can", "WaterCan", true},
                                           UnderTheTap{"a_seed_bag", "SeedBagSunflower", false},
                                           UnderTheTap{"nothing", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// The child's session: the can set down along the path, a seed bag under the tap,
// the tap on for 3 s.
TEST(TheRunningTapRecorded, ASeedBagUnderTheTapFillsNoCanElsewhere) {
    World w(RealRoom::sized());
    ASSERT_TRUE(w.engine.loadNow("HouseOutDoor"));
    w.frames();
    Ref<SceneNode> can = w.engine.find("WaterCan");
    ASSERT_TRUE(can);
    float before = waterIn(*can);
    std::string err;
    auto rec =
        loadRecording(std::string(BOO_SOURCE_DIR) + "/tests/rooms/sessions/seed_bag_under_the_running_tap.txt", err);
    ASSERT_TRUE(rec) << err;
    // Each frame's events are pushed before the frame is run with its recorded duration, so the
    // touches meet the same timing as in the session.
    for (const RecordedFrame& f : rec->frames) {
        for (const InputEvent& ev : f.events) w.input().push(ev);
        w.engine.frame(f.dt);
    }
    SceneNode* spot = w.engine.activeScene().findPath(kCanPoint);
    // The point's first child is asserted before its name is read, since an empty point has none.
    ASSERT_NE(spot->child(0), nullptr);
    EXPECT_EQ(spot->child(0)->name(), "SeedBagSunflower") << "the bag stands under the tap";
    EXPECT_TRUE(w.engine.activeScene().findPath("Room/GardenTap")->getComponent<WaterCanFill>()->isTurned);
    EXPECT_GT(Vec3::distance(can->position(), spot->position()), 4) << "the can is along the path";
    EXPECT_NEAR(waterIn(*can), before, 1e-4f) << "and no water went into it";
    EXPECT_GT(w.engine.activeScene().findPath("Room/GardenTap/GroundSplash")->localScale().x, 0.2f)
        << "the water runs to the ground";
}

// ---- nothing covers the grown flower -------------------------------------------------

bool overlap(const Bounds& a, const Bounds& b) {
    // The extents are half sizes, so two boxes overlap when their centres are closer than the sum
    // of them on both axes. Boxes that merely touch do not count: centres 3 apart with half widths
    // 1 and 2 give 3 < 3, which is false. Depth is ignored.
    return std::abs(a.center.x - b.center.x) < a.extents.x + b.extents.x &&
           std::abs(a.center.y - b.center.y) < a.extents.y + b.extents.y;
}

// The painted middle of the flower's picture.
Bounds painted(SceneNode& flowerNode) {
    Bounds fb = flowerNode.getComponent<SpriteView>()->bounds();
    // The centre stays and the half sizes are halved, so extents of (2, 3) become (1, 1.5), a
    // quarter of the picture's area. The bounds are a local copy, so the sprite itself is
    // untouched.
    fb.extents = fb.extents * 0.5f;
    return fb;
}

// The highest order, on the flower's layer, of a toy's picture drawn over the
// flower's painted middle; -1000 when none is.
int highestOver(World& w, SceneNode& flowerNode) {
    SpriteView& flower = *flowerNode.getComponent<SpriteView>();
    Bounds fb = painted(flowerNode);
    int best = -1000;
    for (SceneNode* n : w.engine.treeOrder()) {
        // A toy is any active node with an Interactable. The pictures of its children count too,
        // but one that is fully transparent or on another sorting layer is passed over, so the
        // result says nothing about other layers.
        if (!n->activeInHierarchy() || !n->getComponent<Interactable>()) continue;
        for (SpriteView* sv : n->getComponentsInChildren<SpriteView>(false))
            if (overlap(sv->bounds(), fb) && sv->color.a > 0 && sv->sortingLayer == flower.sortingLayer)
                best = std::max(best, sv->sortingOrder);
    }
    return best;
}

TEST(GardenPrize, TheGrownFlowerIsDrawnInFrontOfTheToolsThatGrewIt) {
    Replayed r("HouseOutDoor", "garden_flower_grown.txt");
    SceneNode& flower = *r.at("Room/GardenBed/Flower");
    ASSERT_TRUE(r.at(kBed)->getComponent<MudDigging>()->isReady);
    // A flower that has not grown would make the comparisons below meaningless.
    ASSERT_GE(flower.localScale().x, 1) << "the session grows it";
    EXPECT_GT(flower.getComponent<SpriteView>()->sortingOrder, highestOver(r, flower))
        << "the shovel and the bag that did the work lie behind it";
    SceneNode& shovel = *r.engine.find("Shovel");
    // The shovel's whole bounds are held against the flower's middle half, so it may still reach
    // over the outer edge of the picture.
    EXPECT_FALSE(overlap(shovel.getComponent<SpriteView>()->bounds(), painted(flower)))
        << "the shovel was laid down beside the flower";
}

TEST(GardenPrize, AShovelLetGoRightOnTheGrownFlowerIsDrawnBehindIt) {
    // The recorded session grows the flower, then carries the shovel back onto it.
    RuntimeOptions o = RealRoom::sized();
    World w(o);
    ASSERT_TRUE(w.engine.loadNow("HouseOutDoor"));
    std::string err;
    auto rec = loadRecording(
        std::string(BOO_SOURCE_DIR) + "/tests/rooms/sessions/flower_grown_then_the_shovel_dropped_on_it.txt", err);
    ASSERT_TRUE(rec) << err;
    for (const RecordedFrame& f : rec->frames) {
        for (const InputEvent& ev : f.events) w.input().push(ev);
        w.engine.frame(f.dt);
    }
    SceneNode& flower = *w.engine.activeScene().findPath("Room/GardenBed/Flower");
    SceneNode& shovel = *w.engine.find("Shovel");
    ASSERT_GE(flower.localScale().x, 1);
    // This is what gives the next check its meaning: with no toy over the flower, highestOver
    // returns -1000 and the comparison would pass by itself.
    ASSERT_TRUE(overlap(shovel.getComponent<SpriteView>()->bounds(), painted(flower))) << "the shovel lies on it";
    EXPECT_GT(flower.getComponent<SpriteView>()->sortingOrder, highestOver(w, flower)) << "and behind it";
    // The press lock is reached through the class, not through this world, so a session has to end
    // with it released.
    EXPECT_FALSE(ItemMover::pressLock().held());
}

// ---- the basket lift ------------------------------------------------------------------

TEST(BasketRide, TheToyLandsInTheBasketBeforeItRidesAndIsLetGoAtTheBottom) {
    Playground p;
    p.panTo(-12);
    SceneNode& basket = p.at("Room/BasketLift/LiftBasket");
    SceneNode& point = p.at("Room/BasketLift/LiftBasket/Point0");
    auto& lift = *basket.getComponent<BasketDone>();
    SceneNode& toy = p.at("Room/SoccerBall");
    // The resting height is the reference for whether the basket has moved. It is read before the
    // toy is dropped in.
    float top = basket.localPosition().y;
    // Let go a little above the basket, as a child drops it in.
    p.pickAndHold(toy, point.position() + Vec3{0, 0.6f, 0});
    p.letGo();

    bool rode = false, letGo = false;
    float worstGap = 0, lowestPoint = point.position().y, letGoAt = 0;
    // The ride gets at most 120 frames, two seconds, to reach its end; a toy that is never let go
    // fails the assert after the loop.
    for (int f = 0; f < 120 && !letGo; ++f) {
        p.step();
        bool moved = std::abs(basket.localPosition().y - top) > 1e-4f;
        rode = rode || moved;
        // Both conditions are needed. While the toy is still falling towards the basket it is not
        // a child of the point either, so the parent alone would report a release before the ride
        // began.
        if (rode && toy.parent() != &point) {
            letGo = true;
            letGoAt = toy.position().y;
            break;
        }
        // Reached just in frames where the toy has not yet been released, so the release height is
        // compared with the lowest point of the ride up to then.
        lowestPoint = std::min(lowestPoint, point.position().y);
        // The gap counts from the moment the basket has left its place. The toy begins about 0.6
        // above the point, so it must have closed that distance before the ride; setting off too
        // early would exceed the 0.05 allowed.
        if (moved) worstGap = std::max(worstGap, Vec3::distance(toy.position(), point.position()));
    }
    ASSERT_TRUE(rode) << "the basket went down";
    ASSERT_TRUE(letGo);
    EXPECT_LT(worstGap, 0.05f) << "the toy sits in the basket all the way down";
    EXPECT_NEAR(letGoAt, lowestPoint, 0.05f) << "it is let go in the basket at the bottom, not in mid-air";
    // Time for the toy to fall to the floor and for the basket to come to rest.
    p.seconds(2.5f);
    EXPECT_FALSE(lift.moving());
    EXPECT_LT(toy.position().y, -2.4f) << "it dropped to the floor";
    EXPECT_FALSE(ItemMover::pressLock().held());
}

// The child's session: the soccer ball dropped into the basket from a little above it.
// Frame by frame, the ball must ride in the basket and be let go at the bottom.
TEST(BasketRideRecorded, TheBallRidesInTheBasketAndIsLetGoAtTheBottom) {
    World w(RealRoom::sized());
    ASSERT_TRUE(w.engine.loadNow("PlayGroundScene"));
    std::string err;
    auto rec = loadRecording(std::string(BOO_SOURCE_DIR) + "/tests/rooms/sessions/ball_rides_the_basket_lift.txt", err);
    ASSERT_TRUE(rec) << err;
    SceneNode& point = *w.engine.activeScene().findPath("Room/BasketLift/LiftBasket/Point0");
    SceneNode& basket = *w.engine.activeScene().findPath("Room/BasketLift/LiftBasket");
    Ref<SceneNode> ball = w.engine.activeScene().findPath("Room/SoccerBall");
    float top = basket.localPosition().y;
    float worstGap = 0, letGoAt = 0, lowestPoint = point.position().y;
    bool rode = false, inBasket = false, letGo = false;
    for (const RecordedFrame& f : rec->frames) {
        for (const InputEvent& ev : f.events) w.input().push(ev);
        w.engine.frame(f.dt);
        // Unlike a break, this lets the rest of the recording play on. The ball's fall to the
        // floor and the basket's return to the top happen in those frames and are checked after
        // the loop.
        if (letGo) continue;
        // Once set it stays set, so the test can tell a ball that never got into the basket from
        // one that was released too early.
        inBasket = inBasket || ball->parent() == &point;
        bool moved = std::abs(basket.localPosition().y - top) > 1e-4f;
        rode = rode || moved;
        if (rode && ball->parent() != &point) {
            letGo = true;
            letGoAt = ball->position().y;
            continue;
        }
        lowestPoint = std::min(lowestPoint, point.position().y);
        if (moved) worstGap = std::max(worstGap, Vec3::distance(ball->position(), point.position()));
    }
    ASSERT_TRUE(inBasket) << "the ball went into the basket";
    // Without a release, letGoAt would still hold its initial 0 and the height check below would
    // compare nothing real.
    ASSERT_TRUE(rode && letGo) << "and rode down";
    EXPECT_LT(worstGap, 0.05f) << "sitting in the basket all the way";
    EXPECT_NEAR(letGoAt, lowestPoint, 0.05f) << "let go at the bottom, not in mid-air";
    EXPECT_LT(ball->position().y, -2.4f) << "it dropped to the floor";
    EXPECT_NEAR(basket.localPosition().y, top, 1e-4f) << "the basket is back at the top";
    EXPECT_FALSE(ItemMover::pressLock().held());
}

}  // namespace
}  // namespace boo::test
