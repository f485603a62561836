// A child tidying the real toy room and kitchen: toys picked up with a finger,
// dragged, and let go over shelves, mats and the floor.

#include <gtest/gtest.h>

#include "objects/interactable.hpp"
#include "platform/core/scene.hpp"
#include "platform/headless/session.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sorting_layers.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/camera_controller.hpp"
#include "room/game_manager.hpp"
#include "room/item_mover.hpp"
#include "shell/bg_sound_controller.hpp"
#include "support/world.hpp"

using namespace boo;

namespace {

// Plays finger drags on the loaded ToyandKitchenScene and checks where the carried toy ends up in
// the scene tree. Tests find nodes by path, turn world points into screen pixels through the main
// camera, and send press, drag and release at those pixels; frames then run until the toy has
// settled. Parent, position, sorting layer and the press lock shared through ItemMover give the
// verdict. Each test loads its own room, so a toy moved in one is back in place for the next. The
// last test feeds recorded input events instead of computed drags.
struct ToyRoom : test::World {
    ToyRoom() : test::World(sized()) {
        // EXPECT, because a fatal assertion returns from its function and so does not compile in a
        // constructor; after a failed load the test body still runs.
        EXPECT_TRUE(engine.loadNow("ToyandKitchenScene"));
        frames(2);
    }
    // Static because it is called while the base class is still being built, before any member of
    // ToyRoom exists.
    static RuntimeOptions sized() {
        RuntimeOptions o = defaultOptions();
        o.width = 1600;
        o.height = 720;
        return o;
    }
    // A missing path records a failure that names it and still returns null; it takes an ASSERT on
    // the result to end a test before the node is used.
    SceneNode* at(const char* path) {
        SceneNode* n = engine.activeScene().findPath(path);
        EXPECT_NE(n, nullptr) << path;
        return n;
    }
    Vec2 screenOf(Vec3 world) {
        Vec3 s = Camera::main()->worldToScreen(world);
        return {s.x, s.y};
    }
    Vec2 centreOf(SceneNode* n) {
        // The middle of the collision shape is preferred, since a node's own position may lie away
        // from the area a press must hit. Nodes without a shape fall back to their position.
        auto* shape = n->getComponent<CollisionShape>();
        return screenOf(shape ? shape->worldBounds().center : n->position());
    }
    /// Press on `thing`, drag in steps to `to` (screen pixels), let go, let it settle.
    void carry(SceneNode* thing, Vec2 to) {
        Vec2 from = centreOf(thing);
        press(from);
        // Ten equal steps, the last exactly on the target: from x 200 to 700 the finger visits
        // 250, 300 and so on up to 700. Without the cast, integer division would give 0 until the
        // tenth step.
        for (int i = 1; i <= 10; ++i) drag(from + (to - from) * (static_cast<float>(i) / 10));
        release(to);
        frames(45);  // the release step and the slide
    }
    static bool onDragLayer(SceneNode* n) {
        for (SpriteView* sv : n->getComponentsInChildren<SpriteView>(true))
            if (sv->sortingLayer == "Drag_Layer") return true;
        return false;
    }
};

TEST(RealToyRoom, AGlassFromTheTableLandsOnTheNearestFreePointOfTheMat) {
    ToyRoom r;
    SceneNode* glass = r.at("Room/Kitchen/KitchenTable/TableTop/Point1/Glass1");
    SceneNode* mat = r.at("Room/Kitchen/KitchenMat");
    ASSERT_TRUE(glass && mat);
    SceneNode* point0 = mat->child(0);
    // Let go slightly off the point, 0.1 to the side and 0.3 up, so that matching its x within
    // 0.001 proves the glass moved onto the point and did not stay where it was dropped.
    r.carry(glass, r.screenOf(point0->position() + Vec3{0.1f, 0.3f, 0}));
    EXPECT_EQ(glass->parent(), point0);
    EXPECT_NEAR(glass->position().x, point0->position().x, 1e-3);
    EXPECT_FALSE(ItemMover::pressLock().held()) << "the press lock clears once it has come to rest";
    EXPECT_FALSE(ItemMover::selectedItem());
    EXPECT_FALSE(ToyRoom::onDragLayer(glass));
    // The mat holds the glass: its own picture is what the glass must be drawn above.
    auto* sv = glass->getComponentInChildren<SpriteView>();
    auto* matArt = mat->getComponent<SpriteView>();
    ASSERT_NE(sv, nullptr);
    ASSERT_NE(matArt, nullptr) << "the mat that holds the glass has a picture";
    // Pairs compare the layer first and the order only on a tie, so (2, 0) ranks above (1, 50).
    auto drawKey = [](const SpriteView& v) { return std::pair{sorting::layerIndex(v.sortingLayer), v.sortingOrder}; };
    EXPECT_GT(drawKey(*sv), drawKey(*matArt)) << "drawn above what holds it";
}

TEST(RealToyRoom, OverAFullCounterTheGlassFallsToWhatIsBelow) {
    ToyRoom r;
    SceneNode* glass = r.at("Room/Kitchen/KitchenTable/TableTop/Point1/Glass1");
    SceneNode* counter = r.at("Room/Kitchen/Worktop/CounterTop");
    ASSERT_TRUE(glass && counter);
    // A point without a child would be a free place for the glass, and the test would no longer be
    // about a full counter.
    for (auto& p : counter->children()) ASSERT_GT(p->childCount(), 0u) << "the counter starts full";
    r.carry(glass, r.centreOf(counter));
    EXPECT_FALSE(glass->isDescendantOf(*counter));
    EXPECT_FALSE(ItemMover::pressLock().held());
    EXPECT_FALSE(ToyRoom::onDragLayer(glass));
    EXPECT_LT(glass->position().y, counter->position().y) << "it went down, not up";
}

TEST(RealToyRoom, APressWhileAToyStillSlidesPicksNothingUp) {
    ToyRoom r;
    SceneNode* glass = r.at("Room/Kitchen/KitchenTable/TableTop/Point1/Glass1");
    SceneNode* plate = r.at("Room/Kitchen/KitchenTable/TableTop/Point0/CutleryPlate");
    SceneNode* mat = r.at("Room/Kitchen/KitchenMat");
    ASSERT_TRUE(glass && plate && mat);
    Vec2 from = r.centreOf(glass), to = r.centreOf(mat->child(0));
    r.press(from);
    // The drag is written out because carry would run 45 frames after the release, and the slide
    // must still be going when the plate is pressed.
    for (int i = 1; i <= 10; ++i) r.drag(from + (to - from) * (static_cast<float>(i) / 10));
    r.release(to);
    r.frames(4);  // released, the slide under way
    // Were the slide already over, the lock would be free and the press on the plate would prove
    // nothing.
    ASSERT_TRUE(ItemMover::pressLock().held());
    r.press(r.centreOf(plate));
    EXPECT_FALSE(ItemMover::selectedItem()) << "the lock refuses a new pick-up";
    r.release(r.centreOf(plate));
    r.frames(45);
    EXPECT_EQ(glass->parent(), mat->child(0));
    EXPECT_TRUE(plate->isDescendantOf(*r.at("Room/Kitchen/KitchenTable/TableTop")));
}

TEST(RealToyRoom, AResetPutsAToyBackWhereTheRoomStartedIt) {
    ToyRoom r;
    SceneNode* glass = r.at("Room/Kitchen/KitchenTable/TableTop/Point1/Glass1");
    SceneNode* start = glass->parent();
    Vec3 startPos = glass->position();
    r.carry(glass, r.centreOf(r.at("Room/Kitchen/KitchenMat")->child(0)));
    // The glass must really have left, or the checks after the reset would hold without ResetMe
    // doing anything.
    ASSERT_NE(glass->parent(), start);
    glass->getComponent<Interactable>()->ResetMe();
    r.frames(45);
    EXPECT_EQ(glass->parent(), start);
    EXPECT_NEAR(glass->position().x, startPos.x, 1e-3);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

}  // namespace

namespace {

// The recorded session the README's replay example uses ends with the glass on
// the bookshelf's free place.
TEST(RealToyRoom, ARecordedDragReplaysToTheSamePlace) {
    ToyRoom r;
    std::string err;
    auto rec = loadRecording(std::string(BOO_FIXTURES_DIR) + "/sessions/glass_to_bookshelf.txt", err);
    ASSERT_TRUE(rec) << err;
    for (const RecordedFrame& f : rec->frames) {
        // A frame's events go in before the engine steps by that frame's recorded time, so each
        // input meets the same step as in the recording.
        for (const InputEvent& ev : f.events) r.input().push(ev);
        r.engine.frame(f.dt);
    }
    SceneNode* glass = r.engine.find("Glass1");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->parent(), r.at("Room/ToyRoom/Bookshelf/Shelf2/Point1"));
    EXPECT_FALSE(ToyRoom::onDragLayer(glass));
}

}  // namespace
