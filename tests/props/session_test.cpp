// A recorded session played back on the real kitchen, frame by frame, as the game's
// --replay plays it.

#include "platform/headless/session.hpp"

#include <gtest/gtest.h>

#include "props/filling_glass.hpp"
#include "props/jucier_machine.hpp"
#include "support/real_room.hpp"

using namespace boo;

// Feeds recorded input into a freshly loaded kitchen one frame at a time, then compares the room's
// final state with the expected outcome. Juicing and pouring are passing states, so two flags
// latch them inside the loop, while parents, fill levels and the finger are read after the last
// frame. Node references are taken before playback and still serve after the nodes have changed
// parents.
TEST(RecordedSession, AnAppleFromTheBasketBecomesAGlassOfJuiceOnTheTable) {
    std::string err;
    auto rec = loadRecording(std::string(BOO_FIXTURES_DIR) + "/sessions/apple_juice_to_table.txt", err);
    ASSERT_TRUE(rec) << err;
    test::World w;
    ASSERT_TRUE(w.engine.loadNow("ToyandKitchenScene", &err)) << err;
    Scene& s = w.engine.activeScene();
    SceneNode& glass = *s.findPath("Room/Kitchen/Worktop/CounterTop/Point2/Glass3");
    SceneNode& apple = *s.findPath("Room/Kitchen/KitchenTable/FruitBasket/Apple");
    SceneNode& jug = *s.findPath("Room/Kitchen/Juicer/JugArea/Point0/Jug");
    SceneNode& plate = *s.findPath("Room/Kitchen/KitchenTable/TableTop/Point0/CutleryPlate");
    auto& jm = *s.findPath("Room/Kitchen/Juicer")->getComponent<JucierMachine>();
    bool juiced = false, poured = false;
    for (const RecordedFrame& f : rec->frames) {
        // All events of the frame are queued before the engine steps, so that this step handles
        // them with the recorded dt.
        for (const InputEvent& ev : f.events) w.input().push(ev);
        w.engine.frame(f.dt);
        if (apple.parent() == s.findPath("Room/Kitchen/Juicer/FruitArea/Point0") && jm.juicing()) juiced = true;
        if (jm.isPouring()) poured = true;
    }
    EXPECT_TRUE(juiced) << "the apple went into the juicer and the tap started it";
    EXPECT_TRUE(poured);
    EXPECT_EQ(jm.setLayer, 0) << "apple juice";
    EXPECT_EQ(apple.parent(), s.findPath("Room/Kitchen/KitchenTable/FruitBasket")) << "the apple is back in the basket";
    EXPECT_EQ(glass.parent(), s.findPath("Room/Kitchen/KitchenTable/TableTop/Point0")) << "the glass is on the table";
    auto& fg = *glass.getComponent<FillingGlass>();
    EXPECT_TRUE(fg.isFilled);
    EXPECT_FLOAT_EQ(fg.level(), FillingGlass::kFull);
    EXPECT_EQ(fg.def().myFillingLayer->sprite, jm.def().glassLayerImages[0]);
    EXPECT_EQ(jug.parent(), s.findPath("Room/Kitchen/Juicer/JugArea/Point0")) << "the jug is back in its place";
    EXPECT_NEAR(jm.level(), JucierMachine::kFullJug - FillingGlass::kFull, 0.02f);
    // The plate started on TableTop/Point0, where the glass now stands, so it must have moved to a
    // child node of KitchenMat.
    EXPECT_EQ(plate.parent()->parent(), s.findPath("Room/Kitchen/KitchenMat"));
    EXPECT_FALSE(ItemMover::selectedItem());
    EXPECT_FALSE(ItemMover::pressLock().held());
}
