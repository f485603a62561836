// Wherever a garment of the real hall comes to rest on the floor (let go on it,
// over the bare wall, or taken off a child it was swapped with) it lies in the
// room, as a toy does, and not loose at the root of the scene where the finger
// left it. The first case is the one drag a random session shrank to; the recorded
// session plays it as a child does: slide the room to the coat hooks, take the
// striped dress off its hook and let it go in front of the wardrobe.

#include "characters/character_manager.hpp"
#include "clothes/hall.hpp"
#include "platform/headless/session.hpp"

using namespace boo;
using test::Hall;

namespace {

constexpr float kFloorBack = -3.2f;

struct Drop {
    const char* what;
    const char* garment;
    Vec3 at;            // where the finger lets go (world)
    const char* child;  // dressed by the drop, or nullptr
};

const Drop kDrops[] = {
    {"off the coat hook, let go in front of the wardrobe",
     "Room/CoatHooks/Point0/DressStripesHanging",
     {1.52f, -0.60f, 0},
     nullptr},
    {"off the coat hook, let go over the bare wall",
     "Room/CoatHooks/Point0/DressStripesHanging",
     {-8.0f, 1.5f, 0},
     nullptr},
    {"off the shelf, let go right on the floor",
     "Room/Wardrobe/DressShelf/Point1/DressStripes",
     {-10.0f, -3.0f, 0},
     nullptr},
    {"off the shelf, let go over Wanda", "Room/Wardrobe/DressShelf/Point1/DressStripes", {}, "Room/Wanda"},
    {"off the shoe shelf, let go over Vlad", "Room/Wardrobe/ShoeShelf/Point2/ShoesFrogs", {}, "Room/Vlad"},
};

TEST(GarmentOnTheFloor, LiesInTheRoomNotAtTheRootOfTheScene) {
    for (const Drop& d : kDrops) {
        Hall h;
        SceneNode& item = h.at(d.garment);
        SceneNode& room = h.at("Room");
        int holding = Hall::cloth(item).currentIndexHolding;
        Vec3 at = d.child ? h.chest(h.at(d.child)) : d.at;
        h.carryCloth(item, at);

        if (d.child) {
            EXPECT_NE(Hall::cloth(item).currentIndexHolding, holding) << d.what << ": swapped";
        }
        EXPECT_EQ(item.parent(), &room) << d.what << ": lies in the room";
        EXPECT_FALSE(Hall::cloth(item).ChildOfPAO) << d.what;
        EXPECT_NEAR(item.position().y, kFloorBack, 0.35f) << d.what << ": on the floor";
        EXPECT_EQ(Hall::look(item), Hall::foldedLook(item)) << d.what << ": folded";
        EXPECT_TRUE(h.onLayer(item, "Default")) << d.what;
        EXPECT_FALSE(ItemMover::pressLock().held()) << d.what;

        // And from the floor it goes back on a hook like any garment.
        SceneNode& hook = h.at("Room/CoatHooks/Point1");
        h.carryCloth(item, hook.position());
        EXPECT_EQ(item.parent(), &hook) << d.what << ": hung up again";
    }
}

TEST(GarmentOnTheFloor, RecordedOffTheHookAndDownInFrontOfTheWardrobe) {
    std::string err;
    auto rec =
        loadRecording(std::string(BOO_SOURCE_DIR) + "/tests/clothes/sessions/hanging_dress_to_the_floor.txt", err);
    ASSERT_TRUE(rec) << err;
    Hall h;
    SceneNode& item = h.at("Room/CoatHooks/Point0/DressStripesHanging");
    for (const RecordedFrame& f : rec->frames) {
        for (const InputEvent& ev : f.events) h.input().push(ev);
        h.engine.frame(f.dt);
    }
    EXPECT_EQ(item.parent(), &h.at("Room")) << "lies in the room";
    EXPECT_LT(item.position().x, h.at("Room/CoatHooks").position().x - 5) << "carried off to the wardrobe";
    EXPECT_NEAR(item.position().y, kFloorBack, 1e-3) << "on the floor";
    EXPECT_EQ(Hall::look(item), Hall::foldedLook(item));
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_FALSE(ItemMover::selectedItem());
}

}  // namespace
