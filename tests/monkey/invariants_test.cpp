// The random-session tool's checks catch what they are there to catch, and a short
// session on a real room keeps them all.

#include <gtest/gtest.h>

#include "monkey.hpp"
#include "platform/io/scene_dump.hpp"
#include "room/item_mover.hpp"
#include "support/real_room.hpp"

using namespace boo;

namespace {

bool says(const std::vector<std::string>& lines, const std::string& what) {
    for (auto& l : lines)
        if (l.find(what) != std::string::npos) return true;
    return false;
}

TEST(MonkeyInvariants, AToyLeftInTheFingerBreaksThemAll) {
    test::RealRoom r("ToyandKitchenScene");
    Json start = dumpScene(r.engine);
    EXPECT_TRUE(monkey::checkDump(start, start).empty());
    EXPECT_EQ(monkey::checkPressLock(r.engine), "") << "a fresh press picks a toy up";

    SceneNode* glass = r.named("Glass1");
    ASSERT_NE(glass, nullptr);
    r.press(r.centreOf(glass));
    ASSERT_EQ(ItemMover::selectedItem().get(), glass);
    r.drag({-400, -400});  // far off the screen's corner: outside the stops, under the floor
    auto breaks = monkey::checkDump(start, dumpScene(r.engine));
    EXPECT_TRUE(says(breaks, "Glass1 is still drawn on Drag_Layer")) << ::testing::PrintToString(breaks);
    EXPECT_TRUE(says(breaks, "Glass1 was left at the root of the scene"));
    EXPECT_NE(monkey::checkPressLock(r.engine), "");
}

TEST(MonkeyInvariants, ASeededSessionOnTheToyRoomKeepsThemAndRepeatsItself) {
    auto once = [] {
        test::World w;
        return monkey::run(w.engine, "ToyandKitchenScene", {42, 300});
    };
    monkey::Result a = once(), b = once();
    EXPECT_EQ(a.actions, 300);
    EXPECT_TRUE(a.breaks.empty()) << ::testing::PrintToString(a.breaks);
    EXPECT_EQ(a.frames, b.frames) << "the same seed plays the same session";
    EXPECT_EQ(a.sceneChanges, b.sceneChanges);
}

TEST(MonkeyInvariants, PressesOnTheToyRoomsContainersThatThePhoneTakesAwayLeaveNoLock) {
    // The session presses the curtain, the pet house, the cupboards and the oven and
    // has the phone take the finger away; after each, the room must take a toy again.
    test::World w;
    monkey::Result r = monkey::run(w.engine, "ToyandKitchenScene", {4, 300});
    EXPECT_TRUE(r.breaks.empty()) << ::testing::PrintToString(r.breaks);
}

}  // namespace
